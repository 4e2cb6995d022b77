#include "platform/screen/text_screen.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace lt::platform {
namespace {

// Every cell tells where it came from: the character is the row's letter, the
// attribute the column number. A moved cell is recognised wherever it lands.
TextScreen Patterned() {
  TextScreen s;
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    for (int c = 1; c <= TextScreen::kCols; ++c) {
      s.Put(r, c, Cell{static_cast<std::uint8_t>('A' + r - 1), static_cast<std::uint8_t>(c)});
    }
  }
  return s;
}

Cell From(int row, int col) {
  return Cell{static_cast<std::uint8_t>('A' + row - 1), static_cast<std::uint8_t>(col)};
}

std::string Row(const TextScreen& s, int row, int from, int to) {
  return s.RowText(row).substr(static_cast<std::size_t>(from - 1),
                               static_cast<std::size_t>(to - from + 1));
}

TEST(TextScreenTest, StartsBlankInLightGreyWithEveryRowDirty) {
  TextScreen s;
  EXPECT_EQ(s.At(1, 1), (Cell{' ', 0x07}));
  EXPECT_EQ(s.At(25, 80), (Cell{' ', 0x07}));
  EXPECT_EQ(s.CursorRow(), 1);
  EXPECT_EQ(s.CursorCol(), 1);
  EXPECT_TRUE(s.RowDirty(1) && s.RowDirty(25));
}

struct ScrollCase {
  const char* name;
  bool up;
  int top, left, bottom, right, lines;
  // The rectangle actually on screen, and the shift (0 = blanked, -1 = untouched).
  int ctop, cleft, cbottom, cright, shift;
};

class ScrollTest : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollTest, MovesOrBlanksOnlyTheClippedRectangle) {
  const ScrollCase& k = GetParam();
  TextScreen s = Patterned();
  if (k.up) {
    s.ScrollUp(k.top, k.left, k.bottom, k.right, k.lines, 0x1E);
  } else {
    s.ScrollDown(k.top, k.left, k.bottom, k.right, k.lines, 0x1E);
  }
  const Cell blank{' ', 0x1E};
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const bool inside = k.shift >= 0 && r >= k.ctop && r <= k.cbottom && c >= k.cleft && c <= k.cright;
      Cell want = From(r, c);
      if (inside) {
        const int src = k.up ? r + k.shift : r - k.shift;
        want = (k.shift == 0 || src < k.ctop || src > k.cbottom) ? blank : From(src, c);
      }
      ASSERT_EQ(s.At(r, c), want) << k.name << " at " << r << "," << c;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    BiosRules, ScrollTest,
    ::testing::Values(
        ScrollCase{"up1", true, 3, 10, 8, 20, 1, 3, 10, 8, 20, 1},
        ScrollCase{"down2", false, 3, 10, 8, 20, 2, 3, 10, 8, 20, 2},
        ScrollCase{"up_count0_blanks", true, 4, 23, 11, 37, 0, 4, 23, 11, 37, 0},
        ScrollCase{"down_count0_blanks", false, 4, 23, 11, 37, 0, 4, 23, 11, 37, 0},
        ScrollCase{"up_height_minus_one", true, 5, 1, 10, 80, 5, 5, 1, 10, 80, 5},
        ScrollCase{"up_count_is_height", true, 5, 1, 10, 80, 6, 5, 1, 10, 80, 0},
        ScrollCase{"down_count_over_height", false, 5, 1, 10, 80, 200, 5, 1, 10, 80, 0},
        ScrollCase{"negative_count_blanks", true, 5, 1, 10, 80, -3, 5, 1, 10, 80, 0},
        ScrollCase{"corners_clipped", true, -5, -5, 40, 200, 1, 1, 1, 25, 80, 1},
        ScrollCase{"clipped_height_decides", false, 20, 1, 99, 80, 6, 20, 1, 25, 80, 0},
        ScrollCase{"inverted_rows", true, 10, 1, 9, 80, 1, 0, 0, 0, 0, -1},
        ScrollCase{"inverted_cols", false, 1, 50, 25, 49, 1, 0, 0, 0, 0, -1},
        ScrollCase{"wholly_off_screen", true, 26, 1, 30, 80, 0, 0, 0, 0, 0, -1},
        ScrollCase{"single_cell", true, 7, 7, 7, 7, 1, 7, 7, 7, 7, 0}),
    [](const ::testing::TestParamInfo<ScrollCase>& p) { return std::string(p.param.name); });

TEST(TextScreenTest, ScrollMarksOnlyItsRowsDirty) {
  TextScreen s;
  s.ClearDirty();
  s.ScrollDown(4, 23, 11, 37, 1, 0x07);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.RowDirty(r), r >= 4 && r <= 11) << r;
}

TEST(TextScreenTest, WrapAndWindowScrollKeepStatusLines) {
  TextScreen s;
  s.PutText(24, 1, "status one", 0x70);
  s.PutText(25, 1, "status two", 0x70);
  s.SetWindow(1, 23);
  s.PutText(22, 1, "above", 0x07);
  s.MoveCursor(23, 75);
  s.SetAttr(0x1F);
  s.Write("0123456789");
  EXPECT_EQ(Row(s, 21, 1, 5), "above");
  EXPECT_EQ(Row(s, 22, 75, 80), "012345");
  EXPECT_EQ(Row(s, 23, 1, 5), "6789 ");
  EXPECT_EQ(s.At(23, 5), (Cell{' ', 0x1F}));  // the line scrolled in takes the current attribute
  EXPECT_EQ(s.CursorRow(), 23);
  EXPECT_EQ(s.CursorCol(), 5);
  EXPECT_EQ(Row(s, 24, 1, 10), "status one");
  EXPECT_EQ(Row(s, 25, 1, 10), "status two");
}

TEST(TextScreenTest, FullLineThenNewLineAdvancesOneRow) {
  TextScreen s;
  s.SetWindow(1, 23);
  s.MoveCursor(23, 1);
  s.Write(std::string(80, 'x'));
  EXPECT_EQ(s.CursorCol(), 80);
  EXPECT_EQ(s.At(22, 1).ch, ' ');  // the wrap waits for the next byte
  s.NewLine();
  EXPECT_EQ(s.RowText(22), std::string(80, 'x'));
  EXPECT_EQ(s.RowText(23), std::string(80, ' '));
  EXPECT_EQ(s.CursorRow(), 23);
  EXPECT_EQ(s.CursorCol(), 1);
}

TEST(TextScreenTest, BottomRightCornerDoesNotScrollUntilTheNextByte) {
  TextScreen s;
  s.PutText(24, 1, "keep", 0x07);
  s.MoveCursor(25, 80);
  s.Write("X");
  EXPECT_EQ(s.At(25, 80).ch, 'X');
  EXPECT_EQ(Row(s, 24, 1, 4), "keep");
  s.Write("Y");
  EXPECT_EQ(s.At(24, 80).ch, 'X');
  EXPECT_EQ(s.At(25, 1).ch, 'Y');
}

struct WriteCase {
  const char* name;
  std::string bytes;
  int row, col;     // cursor afterwards
  std::string row3;  // columns 1..10 of row 3
  unsigned bells;
};

TEST(TextScreenTest, WriteControlBytes) {
  // Window rows 3..5; each case starts at row 3, column 5 on a blank screen.
  const std::vector<WriteCase> cases = {
      {"plain", "abc", 3, 8, "    abc   ", 0},
      {"bell_not_drawn", "a\ab\a", 3, 7, "    ab    ", 2},
      {"carriage_return", "abc\rX", 3, 2, "X   abc   ", 0},
      {"line_feed_to_col1", "ab\nc", 4, 2, "    ab    ", 0},
      {"cursor_right_left", "a\x1C\x1C" "b\x1D\x1D" "c", 3, 8, "    a cb  ", 0},
      {"cursor_up_stops_at_window_top", "\x1E\x1E" "a", 3, 6, "    a     ", 0},
      {"cursor_down_stops_at_window_bottom", "\x1F\x1F\x1F\x1F" "a", 5, 6, "          ", 0},
      {"left_runs_back_to_previous_row", "\x1F\r\x1D" "a", 3, 80, "          ", 0},
      {"other_controls_drawn", "\x08\x09\x1B", 3, 8, "    \x08\x09\x1B   ", 0},
      {"line_feeds_scroll_window", "top\n\n\nz", 5, 2, "          ", 0},
  };
  for (const auto& k : cases) {
    TextScreen s;
    s.SetWindow(3, 5);
    s.MoveCursor(3, 5);
    s.Write(k.bytes);
    EXPECT_EQ(s.CursorRow(), k.row) << k.name;
    EXPECT_EQ(s.CursorCol(), k.col) << k.name;
    EXPECT_EQ(Row(s, 3, 1, 10), k.row3) << k.name;
    EXPECT_EQ(s.BellCount(), k.bells) << k.name;
  }
  TextScreen s;
  s.SetWindow(3, 5);
  s.MoveCursor(5, 80);
  s.Write("\x1C");  // right on the window's last cell: no scroll, no move
  EXPECT_EQ(s.CursorRow(), 5);
  EXPECT_EQ(s.CursorCol(), 80);
  s.MoveCursor(3, 80);
  s.Write("\x1C" "q");
  EXPECT_EQ(s.At(4, 1).ch, 'q');
}

// The rub-out of the line editor (left, blank, left) after a character typed
// into column 80 erases that character, and leaves the cursor on its cell.
TEST(TextScreenTest, RubOutAfterTheLastColumnErasesIt) {
  TextScreen s;
  s.SetWindow(1, 23);
  s.MoveCursor(10, 77);
  s.Write("abcd");
  s.Write("\x1D \x1D");
  EXPECT_EQ(Row(s, 10, 77, 80), "abc ");
  EXPECT_EQ(s.CursorRow(), 10);
  EXPECT_EQ(s.CursorCol(), 80);
  s.Write("\x1D \x1D");
  EXPECT_EQ(Row(s, 10, 77, 80), "ab  ");
  EXPECT_EQ(s.CursorCol(), 79);
  s.Write("e");
  EXPECT_EQ(Row(s, 10, 77, 80), "abe ");
}

TEST(TextScreenTest, ClearWindowAndColours) {
  TextScreen s = Patterned();
  s.SetWindow(1, 23);
  s.SetAttr(0x07);
  s.SetBackground(1);
  s.SetForeground(14);
  EXPECT_EQ(s.CurrentAttr(), 0x1E);
  s.SetForeground(16);  // not a colour: nothing changes
  s.SetBackground(-1);
  EXPECT_EQ(s.CurrentAttr(), 0x1E);
  s.SetBackground(9);  // blink bit with blue
  EXPECT_EQ(s.CurrentAttr(), 0x9E);
  s.SetAttr(0x1E);
  s.MoveCursor(10, 10);
  s.ClearWindow();
  EXPECT_EQ(s.At(1, 1), (Cell{' ', 0x1E}));
  EXPECT_EQ(s.At(23, 80), (Cell{' ', 0x1E}));
  EXPECT_EQ(s.At(24, 1), From(24, 1));
  EXPECT_EQ(s.CursorRow(), 1);
  EXPECT_EQ(s.CursorCol(), 1);
}

TEST(TextScreenTest, ShiftLeftAndRightWithFill) {
  TextScreen s;
  s.PutText(7, 1, "ABCDEFGHIJ", 0x07);
  const Cell fill{'*', 0x4F};
  s.ShiftLeft(7, 3, 6, fill);
  EXPECT_EQ(Row(s, 7, 1, 10), "ABDEF*GHIJ");
  EXPECT_EQ(s.At(7, 6), fill);
  s.ShiftRight(7, 3, 6, Cell{'+', 0x07});
  EXPECT_EQ(Row(s, 7, 1, 10), "AB+DEFGHIJ");
  // The wipe's pattern: forty shifts part rows at the middle and empty them.
  TextScreen w = Patterned();
  for (int pass = 0; pass < 40; ++pass) {
    w.ShiftLeft(3, 1, 40, Cell{' ', 0x07});
    w.ShiftRight(3, 41, 80, Cell{' ', 0x07});
  }
  EXPECT_EQ(w.RowText(3), std::string(80, ' '));
  EXPECT_EQ(w.At(3, 1).attr, 0x07);
  EXPECT_EQ(w.At(2, 40), From(2, 40));
  // Clipped ends still shift what is on screen.
  TextScreen c;
  c.PutText(1, 76, "VWXYZ", 0x07);
  c.ShiftLeft(1, 76, 500, Cell{'.', 0x07});
  EXPECT_EQ(Row(c, 1, 76, 80), "WXYZ.");
}

TEST(TextScreenTest, SaveRestoreRoundTrip) {
  const TextScreen original = Patterned();
  TextScreen s = original;
  const Region r = s.Save(5, 10, 12, 60);
  EXPECT_EQ(r.cells.size(), 8u * 51u);
  EXPECT_EQ(r.cells.front(), From(5, 10));
  EXPECT_EQ(r.cells.back(), From(12, 60));
  s.Fill(1, 1, 25, 80, Cell{'#', 0x4E});
  s.Restore(r);
  EXPECT_EQ(s.At(5, 10), From(5, 10));
  EXPECT_EQ(s.At(4, 10).ch, '#');
  s.Restore(s.Save(1, 1, 25, 80));  // restoring the same picture changes nothing
  TextScreen t = original;
  t.Restore(original.Save(-3, -3, 99, 99));
  EXPECT_EQ(t, original);
  EXPECT_TRUE(original.Save(9, 1, 8, 80).cells.empty());
}

TEST(TextScreenTest, DirtyRowsFollowWrites) {
  TextScreen s;
  s.ClearDirty();
  EXPECT_FALSE(s.AnyDirty());
  s.Put(5, 5, Cell{'x', 0x07});
  s.MoveCursor(9, 1);  // moving the cursor draws nothing
  s.Write("\a\r");
  EXPECT_TRUE(s.RowDirty(5));
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.RowDirty(r), r == 5) << r;
  EXPECT_FALSE(s.RowDirty(0));
  EXPECT_FALSE(s.RowDirty(26));
}

TEST(TextScreenTest, DumpShowsGlyphsAndAttributes) {
  TextScreen s;
  s.PutText(1, 1, "\x01\xC9\xCD", 0x1E);
  s.PutText(2, 79, "ok", 0x4F);
  const std::string text = s.DumpText();
  EXPECT_EQ(text.substr(0, text.find('\n')), "\u263A\u2554\u2550");
  EXPECT_EQ(text.substr(text.find('\n') + 1, 82), std::string(78, ' ') + "ok\n\n");
  const std::string dump = s.Dump();
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t nl; (nl = dump.find('\n', at)) != std::string::npos; at = nl + 1) {
    lines.push_back(dump.substr(at, nl - at));
  }
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[0], "\u263A\u2554\u2550" + std::string(77, ' '));
  EXPECT_EQ(lines[25], "");
  EXPECT_EQ(lines[26].substr(0, 8), "1E1E1E07");
  EXPECT_EQ(lines[27].substr(154), "074F4F");
  std::string grey;
  for (int i = 0; i < 80; ++i) grey += "07";
  EXPECT_EQ(lines[50], grey);
}

// The screen is embedded between guard bytes: a write outside its cells would
// land in the guards or scramble its own cursor and window.
struct Guarded {
  std::array<unsigned char, 256> before;
  TextScreen screen;
  std::array<unsigned char, 256> after;
  Guarded() { before.fill(0xA5); after.fill(0xA5); }
  bool Intact() const {
    for (unsigned char b : before) if (b != 0xA5) return false;
    for (unsigned char b : after) if (b != 0xA5) return false;
    const TextScreen& s = screen;
    return s.CursorRow() >= 1 && s.CursorRow() <= 25 && s.CursorCol() >= 1 && s.CursorCol() <= 80 &&
           s.WindowTop() >= 1 && s.WindowTop() <= s.WindowBottom() && s.WindowBottom() <= 25;
  }
};

TEST(TextScreenTest, HostileArgumentsStayInsideTheScreen) {
  const std::vector<int> values = {INT_MIN, -100000, -1, 0, 1, 2, 24, 25, 26, 79, 80, 81, 255, 256, INT_MAX};
  Guarded g;
  TextScreen& s = g.screen;
  const Cell mark{'!', 0x4F};
  for (int a : values) {
    for (int b : values) {
      s.MoveCursor(a, b);
      s.SetWindow(a, b);
      s.Put(a, b, mark);
      s.PutText(a, b, "hostile text that runs long", 0x1F);
      s.ShiftLeft(a, b, a, mark);
      s.ShiftRight(a, a, b, mark);
      s.Fill(a, b, b, a, mark);
      s.ScrollUp(a, a, b, b, b, 0x07);
      s.ScrollDown(b, a, a, b, a, 0x07);
      s.Restore(s.Save(a, b, b, a));
      Region bad{a, b, b, a, std::vector<Cell>(3, mark)};
      s.Restore(bad);
      s.Write("ab\n\x1C\x1D\x1E\x1F");
      (void)s.At(a, b);
      (void)s.RowText(a);
      (void)s.RowDirty(b);
      ASSERT_TRUE(g.Intact()) << a << "," << b;
    }
  }
  // Operations wholly off the screen change nothing.
  TextScreen p = Patterned();
  const TextScreen before = p;
  p.Put(0, 5, mark);
  p.Put(5, 81, mark);
  p.PutText(26, 1, "x", 0x07);
  p.PutText(3, 81, "x", 0x07);
  p.PutText(3, -5, "123", 0x07);
  p.Fill(-9, -9, 0, 80, mark);
  p.ShiftLeft(0, 1, 80, mark);
  p.ShiftRight(26, 1, 80, mark);
  p.ScrollUp(1, 81, 25, 99, 1, 0x07);
  EXPECT_EQ(p, before);
  // Text that starts left of column 1 is cut at the left edge.
  p.PutText(3, -1, "1234", 0x07);
  EXPECT_EQ(p.At(3, 1).ch, '3');
  EXPECT_EQ(p.At(3, 2).ch, '4');
  EXPECT_EQ(p.At(3, 3), From(3, 3));
}

}  // namespace
}  // namespace lt::platform
