// The node table editor over DOORINFO.DAT: the window of 10 rows over 250
// records, and editing a record in place.

#include "setup/node_table_editor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/config_file.h"
#include "common/node_table.h"
#include "tests/support/full_screen_harness.h"
#include "tests/support/temp_dir.h"

namespace lt::setup {
namespace {

using test::keys::kDown;
using test::keys::kEnd;
using test::keys::kEnter;
using test::keys::kEsc;
using test::keys::kHome;
using test::keys::kIns;
using test::keys::kUp;

struct Editor : ::testing::Test {
  test::ScopedTempDir dir;
  test::SetupRig rig;
  sysopkit::FieldEditor fields{rig.console};
  // Something under the editor that it must put back.
  void SetUp() override { rig.screen.Fill(1, 1, 25, 80, platform::Cell{'.', 0x12}); }

  bool Run(const std::string& bbs_type = "GAP", const std::string& path = "DOORINFO.DAT") {
    NodeTableEditor editor(rig.console, fields, path, bbs_type);
    return editor.Run();
  }
  std::string Node(int row) const { return rig.Text(row, 12, 3); }
  // Runs the editor and notes the window as it stands before each key.
  std::vector<std::string> windows;
  void WatchWindow() {
    rig.keyboard.before_key = [this] {
      std::string w;
      for (int r = kListTop; r <= kListBottom; ++r)
        w += Node(r) + (rig.Attr(r, 10) == kSelectedLine ? "*" : " ");
      windows.push_back(w);
    };
  }
};

TEST(NodeLine, IsSixtyTwoColumnsWithTheFieldsAtTheirColumns) {
  common::NodeRecord r;
  r.PortAddress = "02F8";
  r.PortIrq = "3 ";
  r.DropDirectory = "C:\\BBS\\";
  const std::string line = NodeLine(7, r);
  ASSERT_EQ(line.size(), 62u);
  EXPECT_EQ(line.substr(0, 8), "  007 \xB3 ");
  EXPECT_EQ(line.substr(kPortColumn - kListColumn, 4), "02F8");
  EXPECT_EQ(line.substr(kIrqColumn - kListColumn, 2), "3 ");
  EXPECT_EQ(line.substr(kDirColumn - kListColumn, 7), "C:\\BBS\\");
  EXPECT_EQ(line.substr(12, 4), " \xB3  ");
  EXPECT_EQ(line.back(), ' ');
}

TEST_F(Editor, TheWindowScrollsAtItsEdgesAndJumpsWithHomeAndEnd) {
  CreateNodeTable("DOORINFO.DAT");
  for (int i = 0; i < 10; ++i) rig.keyboard.Press(kDown);
  rig.keyboard.Press({kUp, kEnd, kDown, kHome, kUp, kEsc});
  WatchWindow();
  const platform::TextScreen before = rig.screen;
  EXPECT_TRUE(Run());
  ASSERT_EQ(windows.size(), 16u);
  EXPECT_EQ(windows[0], "001*002 003 004 005 006 007 008 009 010 ");
  EXPECT_EQ(windows[9], "001 002 003 004 005 006 007 008 009 010*");
  EXPECT_EQ(windows[10], "002 003 004 005 006 007 008 009 010 011*");  // scrolled
  EXPECT_EQ(windows[11], "002 003 004 005 006 007 008 009 010*011 ");  // Up: moves up a row
  EXPECT_EQ(windows[12], "241 242 243 244 245 246 247 248 249 250*");  // End
  EXPECT_EQ(windows[13], windows[12]);                                 // Down on 250: nothing
  EXPECT_EQ(windows[14], "001*002 003 004 005 006 007 008 009 010 ");  // Home
  EXPECT_EQ(windows[15], windows[14]);                                 // Up on 1: nothing
  // Esc puts back what was under the editor (the help area below is the
  // form's to redraw).
  EXPECT_EQ(rig.screen.Save(1, 1, 17, 80), before.Save(1, 1, 17, 80));
}

TEST_F(Editor, ScrollingUpAtTheTopRow) {
  CreateNodeTable("DOORINFO.DAT");
  rig.keyboard.Press({kEnd, kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp, kEsc});
  WatchWindow();
  EXPECT_TRUE(Run());
  EXPECT_EQ(windows[10], "241*242 243 244 245 246 247 248 249 250 ");
  EXPECT_EQ(windows[11], "240*241 242 243 244 245 246 247 248 249 ");
}

TEST_F(Editor, NodeSevenOfAWildcatBoardGetsTheSuggestedDirectory) {
  CreateNodeTable("DOORINFO.DAT");
  for (int i = 0; i < 6; ++i) rig.keyboard.Press(kDown);
  rig.keyboard.Press({kEnter, kEnter, kEnter});  // port, interrupt as they are
  std::string suggested;
  rig.keyboard.Press(kEsc);  // directory as suggested
  rig.keyboard.before_key = [&] {
    if (rig.keyboard.Left() == 2) suggested = rig.Text(12, kDirColumn, 40);
  };
  rig.keyboard.Press(kEsc);
  EXPECT_TRUE(Run("Wildcat"));
  EXPECT_EQ(common::TrimBlanks(suggested), "C:\\WC30\\WCWORK\\NODE7\\");
  const common::NodeRecord r = common::ReadNodeRecord("DOORINFO.DAT", 7);
  EXPECT_EQ(r.PortAddress, "0000");
  EXPECT_EQ(r.PortIrq, "0 ");
  EXPECT_EQ(r.DropDirectory, "C:\\WC30\\WCWORK\\NODE7\\" + std::string(19, ' '));
  // Nothing else of the table changed.
  std::string want = common::NewNodeTable();
  want.replace(6 * 46, 46, common::EncodeNodeRecord(r));
  EXPECT_EQ(test::ReadBytes("DOORINFO.DAT"), want);
}

TEST_F(Editor, EditedFieldsAreStoredUpperCasedWithAFinalBackslash) {
  CreateNodeTable("DOORINFO.DAT");
  rig.keyboard.Press({kDown, kDown, kIns});
  rig.keyboard.Type("2f8");  // port, overwriting "03E8" from its first cell
  rig.keyboard.Press(kEnter);
  rig.keyboard.Type("x3");  // interrupt: digits only
  rig.keyboard.Press(kEnter);
  rig.keyboard.Type("  c:\\bbs\\node3");
  rig.keyboard.Press({kEnter, kUp, kEsc});
  EXPECT_TRUE(Run("PCBoard"));  // a directory of its own: no suggestion
  const common::NodeRecord r = common::ReadNodeRecord("DOORINFO.DAT", 3);
  EXPECT_EQ(r.PortAddress, "2F88");
  EXPECT_EQ(r.PortIrq, "3 ");
  EXPECT_EQ(common::TrimBlanks(r.DropDirectory), "C:\\BBS\\NODE3\\");
  EXPECT_EQ(rig.Text(8, kDirColumn, 40), std::string(40, '.'));  // the screen was put back
}

// The record holds 40 bytes: the 41st character typed is refused with a
// bell and the hint to use -D; so is a full 40 without its final separator,
// which would need a 41st. The field stays open: with a shorter path the
// record is written, its "/" appended.
TEST_F(Editor, ADropDirectoryLongerThanTheRecordIsRefusedWithTheHintToUseD) {
  CreateNodeTable("DOORINFO.DAT");
  const std::string forty = "/BBS/" + std::string(35, 'X');
  rig.keyboard.Press({kEnter, kEnter, kEnter});
  rig.keyboard.Type(forty + "Y");
  std::string hint;
  rig.keyboard.before_key = [&] {
    if (rig.screen.BellCount() > 0 && hint.empty()) hint = rig.Text(21, 4, 74) + rig.Text(22, 4, 74);
  };
  rig.keyboard.Press({kEnter, test::keys::kBackspace, kEnter, kEsc, kEsc});
  EXPECT_TRUE(Run());
  EXPECT_EQ(rig.screen.BellCount(), 2u);
  EXPECT_NE(hint.find("-D"), std::string::npos) << hint;
  const common::NodeRecord r = common::ReadNodeRecord("DOORINFO.DAT", 1);
  EXPECT_EQ(r.DropDirectory, forty.substr(0, 39) + "/");
}

TEST_F(Editor, ATableOfTheWrongLengthIsEditedAndFilledUp) {
  test::WriteBytes("DOORINFO.DAT", common::NewNodeTable().substr(0, 100));
  rig.keyboard.Press({kDown, kDown, kDown, kDown, kEnter});
  rig.keyboard.Type("0001");  // typed into the last cell: the port field again
  rig.keyboard.Press(kEsc);
  WatchWindow();
  rig.keyboard.Press(kEsc);
  EXPECT_TRUE(Run());
  EXPECT_EQ(windows[0].substr(0, 12), "001*002 003 ");
  const std::string bytes = test::ReadBytes("DOORINFO.DAT");
  ASSERT_EQ(bytes.size(), 5u * 46);
  EXPECT_EQ(bytes.substr(0, 100), common::NewNodeTable().substr(0, 100));
  EXPECT_EQ(common::DecodeNodeRecord(bytes.substr(4 * 46)).PortAddress, "0001");
  EXPECT_EQ(common::DecodeNodeRecord(bytes.substr(3 * 46, 46)), common::NodeRecord{});
}

TEST_F(Editor, ATableThatCannotBeReadClosesTheEditor) {
  std::filesystem::create_directory("DOORINFO.DAT");
  rig.keyboard.Press(kEsc);
  const platform::TextScreen before = rig.screen;
  EXPECT_FALSE(Run());
  EXPECT_EQ(rig.keyboard.Left(), 1u);
  EXPECT_EQ(rig.screen.Save(1, 1, 17, 80), before.Save(1, 1, 17, 80));
}

}  // namespace
}  // namespace lt::setup
