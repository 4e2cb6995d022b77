// The real LT_EDIT on a pseudo-terminal, as the sysop uses it: started by
// `LETRTIDE EDIT`, a quotation added and then played by the door to a perfect
// score, a caller deleted (the other records byte for byte as they were, the
// door's score board without the caller), and a delete refused while another
// process holds the player file.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/quote_layout.h"
#include "common/quote_record.h"
#include "platform/files/files.h"
#include "tests/e2e/door_directory.h"
#include "tests/e2e/perfect_play.h"
#include "tests/e2e/visit_harness.h"
#include "tests/e2e/visit_steps.h"
#include "tests/support/pty_harness.h"

namespace lt::e2e {
namespace {

constexpr double kTimeout = 30.0;
const std::string kEnter = "\r";
const std::string kEsc = "\x1B";
const std::string kDown = "\x1BOB";

std::string Padded(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

bool Has(const std::string& got, const std::string& text) {
  return got.find(text) != std::string::npos;
}

// The editor on a pseudo-terminal of 80 x 25, started as `program args...`
// in the door directory.
class EditorOnPty {
 public:
  EditorOnPty(const DoorDirectory& dir, const std::string& program, std::vector<std::string> args)
      : child_(test::Spawn({program,
                            std::move(args),
                            {"TERM=xterm", "ASAN_OPTIONS=detect_leaks=0"},
                            dir.path(),
                            pty_.slave,
                            true})) {}

  bool WaitFor(const std::string& text) {
    return test::ReadUntil(pty_.master, got, [&](const std::string& s) { return Has(s, text); },
                           kTimeout);
  }
  // Sends keys and reads what the program draws for them, until it waits for
  // its next key (so an Esc that follows reaches it alone).
  void Keys(const std::string& keys) {
    const long sleeps = test::SleepCount(child_.pid());
    test::Write(pty_.master, keys);
    EXPECT_TRUE(test::ReadUntilWaitingForKey(pty_.master, pty_.slave, child_.pid(), got, kTimeout, sleeps))
        << "no wait for a key after " << keys;
  }
  void Type(const std::string& text) { Keys(text); }
  int Leave() {
    Keys(kEsc);
    test::Write(pty_.master, kEsc);  // the editor ends
    pty_.CloseSlave();  // the editor's end is then the end of the terminal
    return child_.WaitDraining(kTimeout, pty_.master, got);
  }

  std::string got;

 private:
  test::Pty pty_;
  test::Child child_;
};

std::string EditorProgram() { return std::string(LT_BIN_DIR) + "/LT_EDIT"; }

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(HaveFaketime()) << "the end-to-end tests need faketime (scripts/install-deps.sh)";
    ASSERT_TRUE(dir.Has("LETRTIDE.SLB") && dir.Has("LETRTIDE.QTS"));
    // This month's files, the daily check done today: no roll-over, no shuffle.
    dir.WriteChampion(MakeChampion("03-01-2026", 15));
  }
  DoorDirectory dir;
};

TEST_F(EditorTest, EditWordOpensTheEditorAndAnAddedQuotationPlaysToAPerfectScore) {
  // Fourteen records: the added one is record 15, the puzzle of the 15th.
  const std::string shipped = dir.Read("LETRTIDE.QTS");
  const std::string first14 = shipped.substr(0, 14 * common::kQuoteRecordSize);
  WriteFileBytes(dir.File("LETRTIDE.QTS"), first14);

  {
    EditorOnPty edit(dir, DoorProgram(), {"EDIT"});
    ASSERT_TRUE(edit.WaitFor("Lettertide Data Editor")) << edit.got;
    edit.Keys("q");
    ASSERT_TRUE(edit.WaitFor("14 records")) << edit.got;
    edit.Keys("a");
    edit.Type("Well begun is half done, said the old sailor");
    edit.Keys(kEnter);
    edit.Type("to his crew at dawn");
    edit.Keys(kEnter);
    edit.Type("Aristotle");
    edit.Keys(kEnter);
    ASSERT_TRUE(edit.WaitFor("as record 15 of LETRTIDE.QTS?")) << edit.got;
    edit.Keys("y");
    ASSERT_TRUE(edit.WaitFor("Record 15 added.")) << edit.got;
    EXPECT_EQ(edit.Leave(), 0);
  }

  const std::string after = dir.Read("LETRTIDE.QTS");
  ASSERT_EQ(after.size(), 15 * common::kQuoteRecordSize);
  EXPECT_EQ(after.substr(0, first14.size()), first14);
  const common::QuoteRecord added = dir.Puzzle(15);
  EXPECT_EQ(added.text, Padded("Aristotle", 30));
  EXPECT_EQ(common::ReadBackQuotation(added.solution),
            "WELL BEGUN IS HALF DONE SAID THE OLD SAILOR TO HIS CREW AT DAWN");
  EXPECT_TRUE(common::CheckQuoteRecord(added).empty());

  dir.WriteDoorSys("Kim Tallow");
  DoorRun::Options options;
  options.faketime = kMidMonth;
  DoorRun run(dir.path(), options);
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(ToMenu(run));
  ASSERT_TRUE(ToBoard(run));
  ASSERT_TRUE(PlayPerfect(run, dir, 15, kCheckQuestion));
  const int letters = LetterCellCount(added);
  EXPECT_EQ(dir.Players().at(0).MonthScore, 100 * letters + 1000);
  EXPECT_EQ(dir.Players().at(0).PerfectGames, 1);
}

TEST_F(EditorTest, DeletingACallerKeepsTheOtherRecordsAndTheScoreBoardLosesOnlyThem) {
  const std::string map = "XXXXXXXXXXXXXXOOOOOOOOOOOOOOOOO";
  dir.WritePlayers({MakePlayer("ANN WHARF", 3000, 14, "03-14-2026", map),
                    MakePlayer("BO KEEL", 9000, 14, "03-14-2026", map),
                    MakePlayer("CY MAST", 5000, 14, "03-14-2026", map)});
  const std::string before = dir.Read("LETRTIDE.DAT");
  const std::size_t n = common::kPlayerRecordSize;

  {
    EditorOnPty edit(dir, EditorProgram(), {});
    ASSERT_TRUE(edit.WaitFor("Lettertide Data Editor")) << edit.got;
    edit.Keys("c");
    ASSERT_TRUE(edit.WaitFor("3 callers this month")) << edit.got;
    // Ranked: BO KEEL, CY MAST, ANN WHARF. The second is CY MAST.
    edit.Keys(kDown);
    edit.Keys("d");
    ASSERT_TRUE(edit.WaitFor("Delete the record of CY MAST (record 3)?")) << edit.got;
    edit.Keys("y");
    ASSERT_TRUE(edit.WaitFor("CY MAST deleted.")) << edit.got;
    EXPECT_EQ(edit.Leave(), 0);
  }
  EXPECT_EQ(dir.Read("LETRTIDE.DAT"), before.substr(0, 2 * n));

  dir.WriteDoorSys("Kim Tallow");
  DoorRun::Options options;
  options.faketime = kMidMonth;
  DoorRun run(dir.path(), options);
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(ToMenu(run));
  run.Send("2");
  ASSERT_TRUE(run.WaitForText(kScoreBoardEnd, 21)) << Screen(run);
  EXPECT_EQ(run.Caller().RowText(10).substr(1, 25), " 1. " + Padded("BO KEEL", 21));
  EXPECT_EQ(run.Caller().RowText(11).substr(1, 25), " 2. " + Padded("ANN WHARF", 21));
  EXPECT_EQ(Trim(run.Caller().RowText(12)), "");
}

TEST_F(EditorTest, ADeleteWhileAnotherProcessHoldsThePlayerFileIsRefusedAndChangesNothing) {
  const std::string map = "XXXXXXXXXXXXXXOOOOOOOOOOOOOOOOO";
  dir.WritePlayers({MakePlayer("ANN WHARF", 3000, 14, "03-14-2026", map),
                    MakePlayer("BO KEEL", 9000, 14, "03-14-2026", map)});
  const std::string before = dir.Read("LETRTIDE.DAT");

  EditorOnPty edit(dir, EditorProgram(), {});
  ASSERT_TRUE(edit.WaitFor("Lettertide Data Editor")) << edit.got;
  edit.Keys("c");
  ASSERT_TRUE(edit.WaitFor("2 callers this month")) << edit.got;
  {
    // A door reading the file: its read lock keeps every writer out.
    const platform::File held =
        platform::File::Open(dir.File("LETRTIDE.DAT"), platform::OpenMode::kRead, platform::Share::kRead);
    edit.Keys("d");
    ASSERT_TRUE(edit.WaitFor("Delete the record of BO KEEL (record 2)?")) << edit.got;
    edit.Keys("y");
    ASSERT_TRUE(edit.WaitFor("LETRTIDE.DAT is in use by another node: nothing was changed.")) << edit.got;
    EXPECT_EQ(dir.Read("LETRTIDE.DAT"), before);
  }
  edit.Keys(" ");
  EXPECT_EQ(edit.Leave(), 0);
  EXPECT_EQ(dir.Read("LETRTIDE.DAT"), before);
}

}  // namespace
}  // namespace lt::e2e
