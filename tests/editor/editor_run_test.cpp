// The whole data editor on a memory screen with scripted keys: damaged and
// missing files of each kind are reported and never end the program, a
// quotation the builder refuses is not saved, and a change made while another
// File holds the lock is refused.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/champion_record.h"
#include "common/player_record.h"
#include "editor/edit_screens.h"
#include "editor/editor_menu.h"
#include "platform/files/files.h"
#include "tests/support/full_screen_harness.h"
#include "tests/support/temp_dir.h"

namespace lt::editor {
namespace {

const std::string kEsc = "\x1B";
const std::string kEnter = "\r";

struct EditorRun {
  test::SetupRig rig;
  std::vector<std::string> seen;  // the screen text before every key
  EditorOutcome outcome;
  bool ended = false;

  void Go() {
    rig.keyboard.before_key = [this] { seen.push_back(rig.screen.DumpText()); };
    try {
      outcome = RunEditor(rig.machine);
      ended = true;
    } catch (const test::OutOfKeys&) {
    }
  }
  bool Saw(const std::string& text) const {
    for (const std::string& s : seen) {
      if (s.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

class EditorRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteBytes("LETRTIDE.SLB", test::ReadBytes(std::string(LT_DATA_DIR) + "/LETRTIDE.SLB"));
  }
  test::ScopedTempDir dir;
};

TEST_F(EditorRunTest, DamagedAndMissingFilesOfEachKindAreReported) {
  std::string bad_name = common::EncodePlayerRecord(common::PlayerRecord{});
  bad_name.replace(0, 4, "\x1B[2J");  // a control sequence in a damaged name
  struct Case {
    const char* name;
    const char* file;
    std::string bytes;  // empty: the file is missing
    const char* key;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"quotes missing", "LETRTIDE.QTS", "", "q", {"LETRTIDE.QTS not found"}},
      {"quotes damaged", "LETRTIDE.QTS", std::string(300, ' '), "q",
       {"1 unplayable (!)", "78 stray bytes", "!   1"}},
      {"callers missing", "LETRTIDE.DAT", "", "c", {"nobody has played this month yet"}},
      {"callers damaged", "LETRTIDE.DAT", bad_name + "xyz", "c", {"3 stray bytes", "?[2J"}},
      {"champions missing", "LETRTIDE.CHP", "", "h", {"LETRTIDE.CHP not found"}},
      {"champions damaged", "LETRTIDE.CHP", std::string(50, 'x'), "h",
       {"damaged: 50 bytes, a champion record has 90"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.bytes.empty()) test::WriteBytes(c.file, c.bytes);
    EditorRun run;
    // In, the section's keys on whatever it shows (view, check, reset), out.
    run.rig.keyboard.Press({c.key, kEnter, kEsc, "k", kEsc, "t", "y", kEsc, kEsc, kEsc});
    run.Go();
    EXPECT_TRUE(run.ended);
    for (const std::string& text : c.shown) EXPECT_TRUE(run.Saw(text)) << text << "\n" << run.seen.back();
    if (c.bytes.empty()) {
      EXPECT_FALSE(test::Exists(c.file));
    } else {
      EXPECT_EQ(test::ReadBytes(c.file), c.bytes);
      platform::RemoveFile(c.file);
    }
  }
}

TEST_F(EditorRunTest, AQuotationTheBuilderRefusesIsNotSaved) {
  const std::string qts = test::ReadBytes(std::string(LT_DATA_DIR) + "/LETRTIDE.QTS");
  test::WriteBytes("LETRTIDE.QTS", qts);
  for (const char* text : {"Room 101 waits for everyone", "Hello"}) {
    SCOPED_TRACE(text);
    EditorRun run;
    run.rig.keyboard.Press({"q", "a"});
    run.rig.keyboard.Type(text);
    run.rig.keyboard.Press({kEnter, kEnter});
    run.rig.keyboard.Type("Anon");
    // Enter lays it out; the refusal waits for a key, then Esc leaves.
    run.rig.keyboard.Press({kEnter, " ", "y", kEsc, kEsc, kEsc});
    run.Go();
    EXPECT_TRUE(run.ended);
    EXPECT_TRUE(run.Saw("Refused: ")) << run.seen.back();
    EXPECT_TRUE(run.Saw("nothing was saved"));
    EXPECT_EQ(test::ReadBytes("LETRTIDE.QTS"), qts);
  }
}

TEST_F(EditorRunTest, AChampionResetWhileTheFileIsLockedIsRefused) {
  common::ChampionRecord r;
  r.TopName = "ANN";
  r.TopName.resize(30, ' ');
  r.TopScore = 90000000;
  const std::string bytes = common::EncodeChampionRecord(r);
  test::WriteBytes("LETRTIDE.CHP", bytes);
  EditorRun run;
  run.rig.keyboard.Press({"h", "t", "y", " ", kEsc, kEsc});
  // Another node holds the file from the moment the reset is confirmed.
  platform::File held;
  int keys = 0;
  run.rig.keyboard.before_key = [&] {
    run.seen.push_back(run.rig.screen.DumpText());
    if (++keys == 3) held = platform::File::Open("LETRTIDE.CHP", platform::OpenMode::kRead, platform::Share::kWrite);
  };
  try {
    RunEditor(run.rig.machine);
  } catch (const test::OutOfKeys&) {
    FAIL() << run.seen.back();
  }
  EXPECT_TRUE(run.Saw("LETRTIDE.CHP is in use by another node: nothing was changed."));
  EXPECT_EQ(test::ReadBytes("LETRTIDE.CHP"), bytes);
}

// A caller's view shows the whole day map, day 31 included, under its ruler.
TEST_F(EditorRunTest, ACallersViewShowsEveryDayOfTheMap) {
  common::PlayerRecord r;
  r.PlayerName = "ZOE";
  r.PlayerName.resize(30, ' ');
  r.PlayMap = "XOOOOOOOOOOOOOOOOOOOOOOOXOOOOOX";  // days 1, 25 and 31 started
  test::WriteBytes("LETRTIDE.DAT", common::EncodePlayerRecord(r));
  EditorRun run;
  run.rig.keyboard.Press({"c", kEnter, kEsc, kEsc, kEsc});
  std::string ruler, map;
  run.rig.keyboard.before_key = [&] {
    if (run.rig.screen.RowText(1).find("One Caller") == std::string::npos) return;
    ruler = run.rig.Text(12, kValueColumn, 31);
    map = run.rig.Text(13, kValueColumn, 31);
  };
  EXPECT_NO_THROW(RunEditor(run.rig.machine));
  EXPECT_EQ(ruler, "1234567890123456789012345678901");
  EXPECT_EQ(map, r.PlayMap);
}

// The fixed lines of the rename, move and check prompts come from the screen
// library, in the cells and colours the prompts have always shown them in.
TEST_F(EditorRunTest, PromptsShowTheirFixedLinesFromTheLibrary) {
  test::WriteBytes("LETRTIDE.QTS", test::ReadBytes(std::string(LT_DATA_DIR) + "/LETRTIDE.QTS"));
  common::PlayerRecord ann;
  ann.PlayerName.replace(0, 3, "ANN");
  test::WriteBytes("LETRTIDE.DAT", common::EncodePlayerRecord(ann));
  struct Line {
    int row;
    std::string text;
    std::uint8_t attr;
    bool alone = true;  // nothing else on the row inside the help area
  };
  struct Case {
    std::vector<std::string> keys;
    std::vector<Line> lines;
  };
  const std::vector<Case> cases = {
      {{"c", "n"},
       {{18, "New name for ANN:", 0x0E}, {21, "Enter  take the name     Esc  keep the old one", 0x07}}},
      {{"q", "m"},
       {{18, "Move record 1 to number (1 to ", 0x0E, false},
        {21, "Enter  move it there     Esc  leave it where it is", 0x07}}},
      {{"q", "k"},
       {{18, "CHECK: what the door relies on, and the marks of a good puzzle", 0x0E},
        {19, "(at least 3 rows, at least 90 % of the letters in columns of two or more).", 0x07},
        {20, "", 0x07},
        {21, "\x18 \x19 PgUp PgDn Home End  scroll     Esc  back to the list", 0x07},
        {22, "", 0x07}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.back());
    EditorRun run;
    for (const std::string& key : c.keys) run.rig.keyboard.Press(key);
    run.Go();  // runs out of keys at the prompt
    for (const Line& line : c.lines) {
      for (std::size_t i = 0; i < line.text.size(); ++i) {
        const platform::Cell cell = run.rig.screen.At(line.row, 4 + static_cast<int>(i));
        EXPECT_EQ(cell.ch, static_cast<unsigned char>(line.text[i])) << line.row << "," << 4 + i;
        EXPECT_EQ(cell.attr, line.attr) << line.row << "," << 4 + i;
      }
      if (!line.alone) continue;
      for (int col = 4 + static_cast<int>(line.text.size()); col <= 77; ++col) {
        EXPECT_EQ(run.rig.screen.At(line.row, col).ch, ' ') << line.row << "," << col;
      }
    }
  }
}

}  // namespace
}  // namespace lt::editor
