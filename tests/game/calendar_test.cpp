// The month calendar, cell by cell.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "platform/screen/cp437.h"
#include "tests/support/test_door.h"

namespace lt::game {
namespace {

// Draws the month calendar on a test screen for a fixed date and play map, then checks the text,
// the colours and the bytes sent to the caller. The constructor sets the clock and the fields of
// Game that a test varies, so a test only has to call ShowCalendar before it looks at Rows, Attr
// or the line. Screen positions are 1-based row and column throughout.
struct Calendar {
  test::TestDoor t;
  Game g{t.door};

  Calendar(const std::string& date, const std::string& play_map, int extra_games) {
    t.door.hooks = &t.game;
    t.clock.SetDate(date);
    // Characters 3 and 4 of MM-DD-YYYY are the day: "08-15-2026" gives 15. It is set by hand
    // because no daily check runs here, and it must agree with the clock's date.
    g.Today = std::stoi(date.substr(3, 2));
    g.Player.PlayMap = play_map;
    g.ExtraGamesPerDay = extra_games;
  }

  // Rows 3..18 as text, from column 15 (the frame's left edge) on.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int row = 3; row <= 18; ++row) {
      // The cut at column 15 comes before the conversion, while one cell is still one byte; in
      // UTF-8 a frame character takes three bytes and the offset would be wrong.
      std::string text = platform::Cp437ToUtf8(t.screen.RowText(row).substr(14));
      while (!text.empty() && text.back() == ' ') text.pop_back();
      rows.push_back(text);
    }
    return rows;
  }
  int Attr(int row, int col) const { return t.screen.At(row, col).attr; }
};

const std::string kTop = "    ╔═════╤═════╤═════╤═════╤═════╤═════╤═════╗";
const std::string kBottom = "╚═══╩═════════════════════════════════════════╩═══╝";

std::string Border(const char* left, const char* right) {
  return std::string("║ ") + left + " ╟─────┼─────┼─────┼─────┼─────┼─────┼─────╢ " + right + " ║";
}

TEST(CalendarTest, MonthStartingOnSaturdayNeedsASixthRow) {
  std::string map(31, 'O');
  // Index 0 is day 1, so days 1, 2, 5, 15 and 20 are played. Day 20 lies after today and has to
  // show U all the same.
  map[0] = map[1] = map[4] = map[14] = map[19] = 'X';
  Calendar c("08-15-2026", map, 3);  // the first of August 2026 is a Saturday
  c.g.ShowCalendar(0);

  // The 1st sits in the Saturday cell, so the full weeks end on the 29th, and 30 and 31 fall into
  // row 15, which also holds the legend. The cell of the 31st covers the legend's "O=P" and leaves
  // "layable".
  const std::vector<std::string> expected = {
      "      Sun   Mon   Tue   Wed   Thu   Fri   Sat",
      kTop,
      "╓───╢     │     │     │     │     │     │ 1 X ╟───╖",
      Border(" ", " "),
      "║   ║ 2 X │ 3 O │ 4 O │ 5 X │ 6 O │ 7 O │ 8 O ║   ║",
      Border("A", "S"),
      "║ U ║ 9 O │10 O │11 O │12 O │13 O │14 O │15 X ║ T ║",
      Border("G", "A"),
      // Days after today cannot be chosen: all unplayable, played or not.
      "║ U ║16 U │17 U │18 U │19 U │20 U │21 U │22 U ║ T ║",
      Border("S", "U"),
      "║ T ║23 U │24 U │25 U │26 U │27 U │28 U │29 U ║ S ║",
      "║   ╟─────┼─────┴─────┴─────┴─────┴─────┴─────╢   ║",
      "║   ║30 U │31 Ulayable X=Played U=Unplayable  ║   ║",
      "║   ╟─────┘  03 Make-Up Days Allowed Per Day  ║   ║",
      "║   ║                                         ║   ║",
      kBottom,
  };
  const std::vector<std::string> rows = c.Rows();
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "row " << i + 3;

  struct Colour {
    int row, col, attr;
  };
  // Sunday's number starts in column 20, each weekday is 6 columns further, and the state stands 3
  // columns after the number. Weeks are two rows apart from row 5, so Saturday the 15th has its
  // number at row 9, column 56 and its state at column 59.
  for (const Colour k : {
           Colour{3, 21, 0x0F},  // weekday names
           Colour{4, 19, 0x06},  // the frame
           Colour{8, 17, 0x0F},  // month name
           Colour{8, 63, 0x0F},  // STATUS
           Colour{8, 65, 0x06},
           Colour{9, 56, 0x07},  // today's number is grey ...
           Colour{9, 59, 0x0C},  // ... its state keeps the state's colour
           Colour{7, 20, 0x0F},
           Colour{7, 23, 0x0C},  // X
           Colour{7, 29, 0x0A},  // O
           Colour{11, 47, 0x03},  // U
           Colour{15, 20, 0x0F},
           Colour{15, 29, 0x03},
           Colour{15, 30, 0x0B},  // the legend's rest
           Colour{15, 38, 0x0C},
           Colour{15, 39, 0x0F},
           Colour{15, 40, 0x0B},
           Colour{15, 61, 0x06},
           Colour{16, 28, 0x0F},  // the allowance
           Colour{16, 31, 0x03},
           Colour{16, 60, 0x03},
           Colour{16, 61, 0x06},
           Colour{18, 15, 0x06},
       }) {
    EXPECT_EQ(c.Attr(k.row, k.col), k.attr) << "row " << k.row << " col " << k.col;
  }
}

TEST(CalendarTest, FebruaryOfALeapYearInAheadMode) {
  std::string map(31, 'O');
  // Index 28 is the 29th, which is also today. The map has 31 entries, but the cells after the
  // 29th must stay blank.
  map[28] = 'X';
  Calendar c("02-29-2028", map, 12);  // the first of February 2028 is a Tuesday
  c.g.ShowCalendar(-1);

  const std::vector<std::string> expected = {
      "      Sun   Mon   Tue   Wed   Thu   Fri   Sat",
      kTop,
      "╓───╢     │     │ 1 O │ 2 O │ 3 O │ 4 O │ 5 O ╟───╖",
      Border(" ", " "),
      "║   ║ 6 O │ 7 O │ 8 O │ 9 O │10 O │11 O │12 O ║   ║",
      Border("F", "S"),
      "║ E ║13 O │14 O │15 O │16 O │17 O │18 O │19 O ║ T ║",
      Border("B", "A"),
      "║ R ║20 O │21 O │22 O │23 O │24 O │25 O │26 O ║ T ║",
      Border("U", "U"),
      "║ A ║27 O │28 O │29 X │     │     │     │     ║ S ║",
      "║ R ╟─────┼─────┴─────┴─────┴─────┴─────┴─────╢   ║",
      "║ Y ║     │ O=Playable X=Played U=Unplayable  ║   ║",
      "║   ╟─────┘  12 Make-Up Days Allowed Per Day  ║   ║",
      "║   ║                                         ║   ║",
      kBottom,
  };
  const std::vector<std::string> rows = c.Rows();
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "row " << i + 3;
  // Tuesday is the third column: 20 + 2 * 6 = 32 for the number and 35 for the state.
  EXPECT_EQ(c.Attr(13, 32), 0x07);
  EXPECT_EQ(c.Attr(13, 35), 0x0C);
}

TEST(CalendarTest, CallerGetsTheSameCellsAsTheLocalScreen) {
  // Each day is marked O here, so the U expected for the 30th comes only from its lying after
  // today.
  Calendar c("08-15-2026", std::string(31, 'O'), 3);
  c.g.ShowCalendar(0);
  const std::string sent = c.t.line.Sent();
  // Today's cell: the number in grey on black at its place, then the state.
  EXPECT_NE(sent.find("\x1B[0;37m\x1B[40m\x1B[9;56H15\x1B[1;32m O"), std::string::npos);
  // The sixth row's first day and the allowance over the "##".
  EXPECT_NE(sent.find("\x1B[1;37m\x1B[40m\x1B[15;20H30\x1B[0;36m U"), std::string::npos);
  EXPECT_NE(sent.find("\x1B[16;28H03"), std::string::npos);
}

TEST(CalendarTest, MonthNameIsCentredDownColumn17) {
  struct Case {
    const char* date;
    const char* name;
    int first_row;
  };
  // Names of odd length centre on row 11: MAY takes rows 10 to 12 and SEPTEMBER rows 7 to 15.
  // JUNE, with four letters, takes rows 9 to 12.
  for (const Case k : {Case{"05-10-2026", "MAY", 10}, Case{"06-10-2026", "JUNE", 9},
                       Case{"03-10-2026", "MARCH", 9}, Case{"09-10-2026", "SEPTEMBER", 7}}) {
    SCOPED_TRACE(k.name);
    Calendar c(k.date, std::string(31, 'O'), 0);
    c.g.ShowCalendar(0);
    // Column 17 of rows 6..17 is blank in the frame but for the name.
    std::string down;
    for (int row = 6; row <= 17; ++row) down += static_cast<char>(c.t.screen.At(row, 17).ch);
    std::string expected(12, ' ');
    // Index 0 stands for row 6, so MAY at row 10 goes in at index 4. The spaces around it also
    // prove that nothing else is drawn in the column.
    expected.replace(static_cast<std::size_t>(k.first_row - 6), std::string(k.name).size(), k.name);
    EXPECT_EQ(down, expected);
  }
}

}  // namespace
}  // namespace lt::game
