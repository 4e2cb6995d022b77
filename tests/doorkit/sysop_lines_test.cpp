// The sysop's status lines on rows 24 and 25 of the local screen.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_door.h"

namespace lt::doorkit {
namespace {

// An 80-column row of blanks with texts placed at 1-based columns.
std::string Row(const std::vector<std::pair<int, std::string>>& parts) {
  std::string row(80, ' ');
  // Replacing as many characters as the text has keeps the row at 80, and a later part covers an
  // earlier one. Text running past column 80 would lengthen the row and make the comparison fail.
  for (const auto& [col, text] : parts) row.replace(static_cast<std::size_t>(col - 1), text.size(), text);
  return row;
}

// The labels fill columns 31-41, 45-55, 59-67 and 71-79; the gaps between them show whatever was
// on the row before.
const std::vector<std::pair<int, std::string>> kKeys = {
    {31, "[F1]=TimeUp"}, {45, "[F2]=TimeDn"}, {59, "[F7]=Chat"}, {71, "[F10]=BBS"}};

std::string UserRow(const std::string& field) {
  std::vector<std::pair<int, std::string>> parts = kKeys;
  // The field goes in first so that the labels, placed later, would win any overlap.
  parts.insert(parts.begin(), {2, field});
  return Row(parts);
}

// A name is followed by a blank and stars up to 18 characters less its length: BOB gets 15, MARA
// QUILL 8, an 18-letter name none. Longer names are cut to 19 letters, still with the blank. Any
// nonzero UseFossil tried here, 0x1954 or -1, adds the F, and an empty node drops the "/ Node"
// part.
TEST(SysopLines, RowsForTheWorkedExamples) {
  struct Case {
    std::string speed;
    int fossil;
    std::string node;
    std::string name;
    std::string row24_left;
    std::string user_field;
  };
  const std::vector<Case> cases = {
      {"38400", 0, "2", "BOB", "Baud: 38400 / Node 2", "User: [BOB " + std::string(15, '*') + "]"},
      {"Local", 0, "", "MARA QUILL", "Baud: Local", "User: [MARA QUILL ********]"},
      {"38400", 0x1954, "1", "ABCDEFGHIJKLMNOPQR", "Baud: 38400 F / Node 1",
       "User: [ABCDEFGHIJKLMNOPQR ]"},
      {"38400", -1, "", "ABCDEFGHIJKLMNOPQRSTUVWXY", "Baud: 38400 F",
       "User: [ABCDEFGHIJKLMNOPQRS ]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestDoor t;
    t.door.GameVersion = "1.0";  // "Lettertide 1.0": 14 characters, column 32
    t.door.Caller.ConnectSpeed = c.speed;
    t.door.Line.UseFossil = c.fossil;
    t.door.Caller.NodeNumber = c.node;
    t.door.Caller.UserName = c.name;
    // Filling the screen with coloured X's first makes any cell that SysopLines fails to clear or
    // recolour show up below.
    t.screen.Fill(1, 1, 25, 80, {'X', 0x1E});
    t.door.SysopLines();
    EXPECT_EQ(t.screen.RowText(24), Row({{2, c.row24_left}, {32, "Lettertide 1.0"}, {72, "Time:"}}));
    EXPECT_EQ(t.screen.RowText(25), UserRow(c.user_field));
    for (int col = 1; col <= 80; ++col) {
      EXPECT_EQ(t.screen.At(24, col).attr, 0x70);
      EXPECT_EQ(t.screen.At(25, col).attr, 0x70);
    }
    EXPECT_EQ(t.screen.RowText(1), std::string(80, ' '));  // the whole screen was cleared
    EXPECT_EQ(t.screen.WindowTop(), 1);
    // The window ends at row 23, so scrolling text leaves the two status rows in place.
    EXPECT_EQ(t.screen.WindowBottom(), 23);
    EXPECT_EQ(t.screen.CursorRow(), 1);
    EXPECT_EQ(t.screen.CursorCol(), 1);
    EXPECT_TRUE(t.screen.CursorVisible());
    EXPECT_EQ(t.line.Sent(), "");
    EXPECT_EQ(t.door.LastProcedure, "SysopLines");
  }
}

TEST(SysopLines, ALongSpeedPushesTheTitleToTheNextRow) {
  test::TestDoor t;
  t.door.GameVersion = "1.0";
  // "Baud: " and 40 digits take columns 2 to 47, past column 32 where the title would start.
  t.door.Caller.ConnectSpeed = std::string(40, '9');
  t.door.Caller.NodeNumber = "";
  t.door.Caller.UserName = "BOB";
  t.door.SysopLines();
  // The title and "Time:" went to row 25, where the key labels cover them.
  EXPECT_EQ(t.screen.RowText(24), Row({{2, "Baud: " + std::string(40, '9')}}));
  // The comparison stops at column 30, just before the first label, because the rest of the row
  // still holds a piece of the title.
  EXPECT_EQ(t.screen.RowText(25).substr(0, 30), UserRow("User: [BOB " + std::string(15, '*') + "]").substr(0, 30));
  // What the labels leave of "Lettertide 1.0" at 32..45: columns 42..44.
  EXPECT_EQ(t.screen.RowText(25).substr(41, 3), " 1.");
}

}  // namespace
}  // namespace lt::doorkit
