// The form: start, the loop over the fields and their after-edit actions,
// the node-table look-up and the save question, on a memory screen with the
// shipped screen library.

#include "setup/setup_form.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/config_file.h"
#include "common/node_table.h"
#include "setup/form_fields.h"
#include "tests/support/full_screen_harness.h"
#include "tests/support/temp_dir.h"

namespace lt::setup {
namespace {

using test::keys::kDown;
using test::keys::kEnter;
using test::keys::kEsc;
using test::keys::kUp;

enum class Ended { kOutOfKeys, kProgramEnd };

struct FormRun {
  test::SetupRig rig;
  SetupForm form{rig.console};
  bool keep_screen = false;

  Ended Run() {
    try {
      form.Start();
      form.Run();
    } catch (const test::OutOfKeys&) {
      return Ended::kOutOfKeys;
    } catch (const sysopkit::ProgramEnd& end) {
      keep_screen = end.keep_screen;
      return Ended::kProgramEnd;
    }
  }
  void Downs(int n) {
    for (int i = 0; i < n; ++i) rig.keyboard.Press(kDown);
  }
  // The form's field n as shown.
  std::string Shown(int n) const {
    return common::TrimBlanks(rig.Text(Field(n).row, kFieldColumn, Field(n).width));
  }
};

std::string Crlf(std::initializer_list<std::string> lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

const std::string kCurrentConfig =
    Crlf({"Test Board", "Sam Sysop", "N", "LOG", "GAP", "DOOR.SYS", "BULL.TXT", "BULL.ANS", "Hello",
          "NODEVAR", "", "2", "25"});

TEST(SetupStart, WithoutConfigurationSaysSoForThreeSecondsAndStartsEmpty) {
  test::ScopedTempDir dir;
  FormRun run;
  std::string during;
  std::uint8_t during_attr = 0;
  run.rig.waiter.on_sleep = [&] {
    during = run.rig.Text(20, 16, 48);
    during_attr = run.rig.Attr(20, 16);
  };
  EXPECT_EQ(run.Run(), Ended::kOutOfKeys);
  EXPECT_EQ(during, " Configuration File Not Found, Editing New File ");
  EXPECT_EQ(during_attr, 0x4F);
  ASSERT_EQ(run.rig.waiter.slept.size(), 1u);
  EXPECT_NEAR(run.rig.waiter.slept[0], 54 / 18.2065, 1e-9);
  for (int n = 1; n <= kFieldCount; ++n)
    EXPECT_EQ(run.form.fields()[static_cast<std::size_t>(n - 1)], "");
  // The form (screen 39) and field 1's help (screen 40) are up.
  EXPECT_NE(run.rig.screen.RowText(2).find("BBS name"), std::string::npos);
  EXPECT_EQ(run.rig.Text(18, 4, 8), "BBS NAME");
  EXPECT_EQ(run.rig.Attr(12, kFieldColumn), 0x4F);
  // The hints beside fields 5 and 6 name every number the presets take
  // (1-18 board types, 1-6 drop files up to DOOR32.SYS).
  EXPECT_EQ(run.rig.Text(6, 49, 13), "1-18: presets");
  EXPECT_EQ(run.rig.Text(7, 41, 13), "1-6: presets ");
}

TEST(SetupStart, ExistingConfigurationIsShownInTheFields) {
  test::ScopedTempDir dir;
  test::WriteBytes("LETRTIDE.CFG", kCurrentConfig);
  FormRun run;
  EXPECT_EQ(run.Run(), Ended::kOutOfKeys);
  EXPECT_TRUE(run.rig.waiter.slept.empty());
  EXPECT_EQ(run.Shown(1), "Test Board");
  EXPECT_EQ(run.Shown(4), "Y");  // LOG
  EXPECT_EQ(run.Shown(10), "NODEVAR");
  EXPECT_EQ(run.Shown(13), "25");
  EXPECT_EQ(run.rig.Attr(2, kFieldColumn), sysopkit::kEditingColour);  // field 1 being edited
  EXPECT_EQ(run.rig.Attr(3, kFieldColumn), 0x0F);
}

// Esc and Y straight away: what comes in goes out in the 13-line layout.
std::string SavedAsIs(const std::string& config) {
  test::ScopedTempDir dir;
  test::WriteBytes("LETRTIDE.CFG", config);
  FormRun run;
  run.rig.keyboard.Press({kEsc, "y"});
  EXPECT_EQ(run.Run(), Ended::kProgramEnd);
  return test::ReadBytes("LETRTIDE.CFG");
}

TEST(SetupSave, ConfigurationsComeOutInTheCurrentLayout) {
  // The older layout (log option in line 7) is rearranged.
  EXPECT_EQ(SavedAsIs(Crlf({"x", "Y", "Board", "Sysop", "DROP.FIL", "y", "NOLOG", "PLAIN.TXT",
                            "ANSI.ANS", "Type", "Comment", "3", "20"})),
            Crlf({"Board", "Sysop", "Y", "NOLOG", "Type", "DROP.FIL", "PLAIN.TXT", "ANSI.ANS",
                  "Comment", "", "", "3", "20"}));
  // Fewer than 13 lines, blanks around values, LF line ends, binary bytes and
  // a line far longer than any field: missing fields are empty, values are
  // trimmed, and each field keeps at most its width. Fields nobody edited
  // keep their letters' case.
  const std::string binary("Bo\x01\xFE\x00rd", 7);
  EXPECT_EQ(SavedAsIs(binary + "\n  Sam  \n" + std::string(300, 'y') + "\n"),
            Crlf({binary, "Sam", "y", "NOLOG", "", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(SavedAsIs(Crlf({std::string(45, 'N')})),
            Crlf({std::string(40, 'N'), "", "", "NOLOG", "", "", "", "", "", "", "", "", ""}));
}

// A node-table directory typed to the most field 11 holds (79 characters,
// more than its 40 cells show) gets its "/" appended, 80 in all, a whole
// line; a character typed past the end is refused with a bell. Opening and
// saving the file again keeps the "/" (without it the door would look for
// "...DIRDOORINFO.DAT"). Only that one character is kept beyond the field:
// other long lines are still cut.
TEST(SetupSave, AFullNodeTableDirectoryKeepsItsFinalSeparator) {
  const std::string name(static_cast<std::size_t>(kPathHolds - 1), 'D');
  std::string written;
  {
    test::ScopedTempDir dir;
    std::filesystem::create_directory(name);
    FormRun run;
    run.Downs(10);
    run.rig.keyboard.Type(name + "Z");
    run.rig.keyboard.Press({kEnter, "y", kEsc, kEsc, "y"});
    EXPECT_EQ(run.Run(), Ended::kProgramEnd);
    EXPECT_EQ(run.rig.screen.BellCount(), 1u);
    EXPECT_EQ(test::ReadBytes(name + "/DOORINFO.DAT"), common::NewNodeTable());
    written = test::ReadBytes("LETRTIDE.CFG");
  }
  const std::string want =
      Crlf({"", "", "", "NOLOG", "", "", "", "", "", "", name + "/", "", ""});
  EXPECT_EQ(written, want);
  EXPECT_EQ(SavedAsIs(written), want);
  EXPECT_EQ(SavedAsIs(Crlf({"", "", "", "LOG", "", "", "", "", "", "", name + "XY", "", ""})),
            Crlf({"", "", "", "LOG", "", "", "", "", "", "", name, "", ""}));
}

TEST(SetupForm, UpOnTheFirstFieldGoesToTheLastAndDownOnTheLastToTheFirst) {
  test::ScopedTempDir dir;
  test::WriteBytes("LETRTIDE.CFG", kCurrentConfig);
  FormRun run;
  run.rig.keyboard.Press({kUp, "7", kDown, "Z"});
  EXPECT_EQ(run.Run(), Ended::kOutOfKeys);
  EXPECT_EQ(run.Shown(13), "75");
  EXPECT_EQ(run.Shown(1), "Zest Board");
}

TEST(SetupForm, KeysTheFormDoesNotActOnEditTheSameFieldAgainWhereItWasLeft) {
  test::ScopedTempDir dir;
  test::WriteBytes("LETRTIDE.CFG", kCurrentConfig);
  FormRun run;
  // Field 3 is one cell: "Y" ends its editing, Enter then moves on.
  run.rig.keyboard.Press({kDown, kDown, "Y", test::keys::kF1, kEnter, "N"});
  EXPECT_EQ(run.Run(), Ended::kOutOfKeys);
  EXPECT_EQ(run.Shown(3), "Y");
  EXPECT_EQ(run.Shown(4), "N");
}

TEST(SetupForm, BbsTypeNumbersApplyTheirPresets) {
  test::ScopedTempDir dir;
  FormRun run;
  run.Downs(4);
  run.rig.keyboard.Press({"3", kEnter});
  EXPECT_EQ(run.Run(), Ended::kOutOfKeys);
  EXPECT_EQ(run.Shown(5), "PCBoard");
  EXPECT_EQ(run.Shown(6), "DOOR.SYS");
  EXPECT_EQ(run.Shown(10), "PCBNODE");

  FormRun other;
  other.Downs(4);
  other.rig.keyboard.Press({"1", "9", kEnter});
  EXPECT_EQ(other.Run(), Ended::kOutOfKeys);
  EXPECT_EQ(other.Shown(5), "19");
  EXPECT_EQ(other.Shown(6), "");
}

TEST(SetupForm, DropFileFourBecomesDorinfoAndShowsItsNote) {
  test::ScopedTempDir dir;
  FormRun run;
  run.Downs(5);
  run.rig.keyboard.Press({"4", kEnter, "x"});
  std::string note;
  run.rig.keyboard.before_key = [&] {
    if (run.rig.keyboard.Left() == 1) note = run.rig.screen.RowText(8).substr(40, 37);
  };
  EXPECT_EQ(run.Run(), Ended::kOutOfKeys);
  EXPECT_EQ(run.Shown(6), "DORINFO1.DEF");
  EXPECT_NE(note.find("DORINFO1.DEF"), std::string::npos) << note;
  // The note's rectangle is put back: the form's row 8 is there again.
  EXPECT_NE(run.rig.screen.RowText(8).find("Plain bulletin"), std::string::npos);
  EXPECT_EQ(run.rig.screen.RowText(8).substr(60, 17), std::string(17, ' '));
}

TEST(SetupForm, PlainBulletinSuggestsTheAnsiName) {
  test::ScopedTempDir dir;
  FormRun run;
  run.Downs(6);
  run.rig.keyboard.Type("c:\\bbs\\lt.txt");
  run.rig.keyboard.Press(kEnter);
  EXPECT_EQ(run.Run(), Ended::kOutOfKeys);
  EXPECT_EQ(run.Shown(7), "C:\\BBS\\LT.TXT");
  EXPECT_EQ(run.Shown(8), "C:\\BBS\\LT.");

  // The suggestion is typed on after its dot; then the field is edited as
  // any other, from its first cell.
  FormRun linux_path;
  linux_path.Downs(6);
  linux_path.rig.keyboard.Type("/bbs/doors/lettertide/ltbull.txt");
  linux_path.rig.keyboard.Press(kEnter);
  linux_path.rig.keyboard.Type("ans");
  linux_path.rig.keyboard.Press({kEnter, kUp});
  linux_path.rig.keyboard.Type("X");
  EXPECT_EQ(linux_path.Run(), Ended::kOutOfKeys);
  EXPECT_EQ(linux_path.Shown(8), "XBBS/DOORS/LETTERTIDE/LTBULL.ANS");
}

// ---- field 11 and the node table

struct NodeLookUp : ::testing::Test {
  test::ScopedTempDir dir;
  FormRun run;
  std::string box;  // rows 14-16 of the box area while a key is awaited there
  void SetUp() override {
    run.Downs(10);
    run.rig.keyboard.before_key = [this] {
      const std::string r =
          run.rig.screen.RowText(14).substr(27, 38) + run.rig.screen.RowText(15).substr(27, 38);
      if (r.find("DOORINFO") != std::string::npos || r.find("directory") != std::string::npos)
        box = r;
    };
  }
};

TEST_F(NodeLookUp, AnUnusableDirectoryIsReportedAndTheFieldEmptied) {
  run.rig.keyboard.Type("C:\\NOWHERE\\DOORINFO.DAT");
  run.rig.keyboard.Press({kEnter, "x", "Q"});
  EXPECT_EQ(run.Run(), Ended::kOutOfKeys);
  EXPECT_NE(box.find("cannot"), std::string::npos) << box;
  // Still on field 11, now empty: the next key is typed into it.
  EXPECT_EQ(run.Shown(11), "Q");
  EXPECT_FALSE(test::Exists("DOORINFO.DAT"));
}

TEST_F(NodeLookUp, NoTableAnsweredNoLeavesNothingBehind) {
  run.rig.keyboard.Press({kEnter, "x", "n", "Q"});
  EXPECT_EQ(run.Run(), Ended::kOutOfKeys);
  EXPECT_NE(box.find("Create"), std::string::npos) << box;
  EXPECT_EQ(run.Shown(11), "Q");
  EXPECT_FALSE(test::Exists("DOORINFO.DAT"));
}

TEST_F(NodeLookUp, NoTableAnsweredYesCreatesItAndOpensTheEditor) {
  std::filesystem::create_directory("nodes");
  run.rig.keyboard.Type("nodes\\DOORINFO.DAT");
  run.rig.keyboard.Press({kEnter, "Y"});
  EXPECT_EQ(run.Run(), Ended::kOutOfKeys);
  EXPECT_EQ(test::ReadBytes("nodes/DOORINFO.DAT"), common::NewNodeTable());
  EXPECT_EQ(run.form.fields()[10], "NODES\\");
  EXPECT_EQ(run.rig.Text(6, 10, 18), "  001 \xB3 03F8 \xB3  4 ");
  EXPECT_EQ(run.rig.Attr(6, 10), 0x4F);
}

TEST_F(NodeLookUp, AnExistingTableOpensOnEnterOnly) {
  test::WriteBytes("DOORINFO.DAT", common::NewNodeTable());
  run.rig.keyboard.Press({kDown, "9", kUp, kEnter});
  EXPECT_EQ(run.Run(), Ended::kOutOfKeys);
  EXPECT_EQ(run.form.fields()[11], "9");
  EXPECT_EQ(run.rig.Text(7, 12, 3), "002");  // the editor's list
}

// Shown once, the table is left with Esc, and the form goes on to field 12:
// the sysop's next Enter and keys never land in node 1's record.
TEST_F(NodeLookUp, AfterTheTableTheFormMovesOnAndNodeOneStaysAsItWas) {
  test::WriteBytes("DOORINFO.DAT", common::NewNodeTable());
  run.rig.keyboard.Press({kEnter, kEsc, "3", kEnter, "1"});
  EXPECT_EQ(run.Run(), Ended::kOutOfKeys);
  EXPECT_EQ(run.form.fields()[11], "3");
  EXPECT_EQ(run.Shown(13), "1");
  EXPECT_EQ(run.form.fields()[10], "");
  EXPECT_EQ(test::ReadBytes("DOORINFO.DAT"), common::NewNodeTable());
}

TEST_F(NodeLookUp, ATableThatCannotBeCreatedIsReportedLikeABadDirectory) {
  // The look-up finds no file, but creating it fails: a dangling link.
  ASSERT_EQ(::symlink("/nonexistent-dir/DOORINFO.DAT", "DOORINFO.DAT"), 0);
  run.rig.keyboard.Press({kEnter, "y", "x", "Q"});
  EXPECT_EQ(run.Run(), Ended::kOutOfKeys);
  EXPECT_NE(box.find("cannot"), std::string::npos) << box;
  EXPECT_EQ(run.Shown(11), "Q");
}

// ---- the save question

TEST(SetupSave, YesWritesTheFileAndEndsOnTheLastScreen) {
  test::ScopedTempDir dir;
  FormRun run;
  run.rig.keyboard.Type("Board");
  run.rig.keyboard.Press({kDown, kDown, "y", kEnter, "y", kEnter, "Wildcat", kEsc, "?", "Y"});
  std::string note;
  run.rig.waiter.on_sleep = [&] { note = run.rig.Text(21, 27, 27); };
  EXPECT_EQ(run.Run(), Ended::kProgramEnd);
  EXPECT_TRUE(run.keep_screen);
  EXPECT_EQ(note, "Configuration file written.");
  EXPECT_EQ(run.rig.waiter.slept.size(), 2u);
  EXPECT_EQ(test::ReadBytes("LETRTIDE.CFG"),
            Crlf({"Board", "", "Y", "LOG", "W", "", "", "", "", "", "", "", ""}));
  EXPECT_NE(run.rig.screen.RowText(1).find("LETRTIDE.CFG"), std::string::npos);  // screen 61
}

TEST(SetupSave, NoLeavesTheOldFileAndClearsTheScreen) {
  test::ScopedTempDir dir;
  test::WriteBytes("LETRTIDE.CFG", kCurrentConfig);
  FormRun run;
  run.rig.keyboard.Type("Changed");
  run.rig.keyboard.Press({kEsc, "n"});
  EXPECT_EQ(run.Run(), Ended::kProgramEnd);
  EXPECT_FALSE(run.keep_screen);
  EXPECT_EQ(test::ReadBytes("LETRTIDE.CFG"), kCurrentConfig);
  platform::TextScreen blank;
  blank.Fill(1, 1, 25, 80, platform::Cell{' ', 0x07});
  EXPECT_EQ(run.rig.screen.Dump(), blank.Dump());
}

TEST(SetupSave, EscGoesBackToTheSameField) {
  test::ScopedTempDir dir;
  FormRun run;
  run.rig.keyboard.Press({kDown, kEsc, "x", kEsc, "Q"});
  std::string question;
  run.rig.keyboard.before_key = [&] {
    if (run.rig.keyboard.Left() == 3) question = run.rig.Text(18, 4, 23);
  };
  EXPECT_EQ(run.Run(), Ended::kOutOfKeys);
  EXPECT_EQ(question, "SAVE THE CONFIGURATION?");
  EXPECT_EQ(run.Shown(2), "Q");
  EXPECT_EQ(run.rig.Text(18, 4, 12), "SYSOP'S NAME");
  EXPECT_FALSE(test::Exists("LETRTIDE.CFG"));
}

TEST(SetupSave, AFileThatCannotBeWrittenIsReportedAndTheFormStays) {
  test::ScopedTempDir dir;
  std::filesystem::create_directory("LETRTIDE.CFG");
  FormRun run;
  run.rig.keyboard.Type("Board");
  run.rig.keyboard.Press({kEsc, "y", "x", "Q"});
  std::string message;
  run.rig.keyboard.before_key = [&] {
    if (run.rig.keyboard.Left() == 2) message = run.rig.screen.RowText(21);
  };
  EXPECT_EQ(run.Run(), Ended::kOutOfKeys);
  EXPECT_NE(message.find("could not be written"), std::string::npos) << message;
  EXPECT_EQ(run.Shown(1), "Qoard");
  EXPECT_TRUE(std::filesystem::is_directory("LETRTIDE.CFG"));
}

TEST(SetupProgram, AMissingScreenLibraryIsReportedAndEndsTheProgram) {
  test::ScopedTempDir dir;
  test::SetupRig rig;
  rig.keyboard.Press(kEnter);
  const SetupOutcome outcome = RunSetup(rig.machine);
  EXPECT_TRUE(outcome.keep_screen);
  EXPECT_EQ(common::TrimBlanks(rig.screen.RowText(1)),
            "LETRTIDE.SLB file does not exist and is needed to run.");
  EXPECT_EQ(rig.keyboard.Left(), 1u);
  EXPECT_FALSE(test::Exists("LETRTIDE.CFG"));
}

}  // namespace
}  // namespace lt::setup
