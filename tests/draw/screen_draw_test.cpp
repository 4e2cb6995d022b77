#include "draw/screen_draw.h"

#include <gtest/gtest.h>

#include <string>

#include "common/screen_library.h"
#include "platform/files/basic_error.h"
#include "platform/screen/text_screen.h"
#include "tests/support/temp_dir.h"

namespace lt::draw {
namespace {

using platform::Cell;
using platform::TextScreen;

// Row and column go in as raw bytes, not digits: P(3, 5) gives 1Bh 'P' 03h 05h.
std::string P(int row, int col) {
  return std::string("\x1bP") + static_cast<char>(row) + static_cast<char>(col);
}

// A screen full of 'x' in 4Eh, so that every cell a text draws shows.
TextScreen Marked() {
  TextScreen s;
  s.Fill(1, 1, 25, 80, Cell{'x', 0x4E});
  return s;
}

TEST(SetupScreenDraw, CommandsAndColours) {
  struct Case {
    const char* what;
    std::string text;
    int row, col;
    std::string drawn;
    std::uint8_t attr;
  };
  // A hex escape in C++ swallows every hex digit after it, so "\x1b" stands apart from a following
  // B or F; P, J and X need no split. The attribute is background * 16 + foreground, plus 80h for
  // blink: foreground 1Eh is 16 + 0Eh, so on background 1 it gives 9Eh.
  const Case cases[] = {
      {"only a background keeps foreground 0", P(3, 5) + "\x1b" "B\x01" "ab", 3, 5, "ab", 0x10},
      {"'0' as colour is 0", P(2, 2) + "\x1b" "F\x0f\x1b" "B\x04\x1b" "F0" "k", 2, 2, "k", 0x40},
      {"byte 00h as colour is 0", P(2, 2) + "\x1b" "F\x0f\x1b" "B\x02\x1b" "F" + std::string(1, '\0') + "k", 2, 2,
       "k", 0x20},
      {"'0' as background is 0", P(2, 2) + "\x1b" "B\x03\x1b" "F\x0e\x1b" "B0" "k", 2, 2, "k", 0x0E},
      {"16 and up blink", P(1, 1) + "\x1b" "F\x1e\x1b" "B\x01" "Z", 1, 1, "Z", 0x9E},
      {"ESC X draws the X", P(4, 1) + "\x1b" "F\x07" "a\x1bXb", 4, 1, "aXb", 0x07},
      {"@ is an ordinary character", P(4, 1) + "\x1b" "F\x07" "@BBS@", 4, 1, "@BBS@", 0x07},
      {"blank run draws blanks and moves on", P(6, 10) + "\x1b" "F\x07" "a\x1bJ\x03" "b", 6, 10, "a   b", 0x07},
      {"text before any position starts at the top left", "\x1b" "F\x0a" "top", 1, 1, "top", 0x0A},
  };
  for (const Case& c : cases) {
    TextScreen s = Marked();
    DrawSetupText(s, c.text);
    for (std::size_t i = 0; i < c.drawn.size(); ++i) {
      const Cell cell = s.At(c.row, c.col + static_cast<int>(i));
      EXPECT_EQ(cell.ch, static_cast<std::uint8_t>(c.drawn[i])) << c.what << " at " << i;
      EXPECT_EQ(cell.attr, c.attr) << c.what << " at " << i;
    }
    // Nothing else changed.
    TextScreen expect = Marked();
    // The drawn cells, already checked above, are copied from the result, so the dumps can differ
    // only in a cell outside them.
    for (std::size_t i = 0; i < c.drawn.size(); ++i) {
      expect.Put(c.row, c.col + static_cast<int>(i), s.At(c.row, c.col + static_cast<int>(i)));
    }
    EXPECT_EQ(s.Dump(), expect.Dump()) << c.what;
  }
}

TEST(SetupScreenDraw, NothingDrawnLeavesTheScreen) {
  // The zero count is appended as std::string(1, '\0') because a string built from a plain literal
  // would stop at that byte.
  const std::string texts[] = {
      "",                                       // empty screen
      P(5, 5) + "\x1bJ" + std::string(1, '\0'),  // blank run of 0
      P(5, 5) + "\x1b" "F\x0e\x1b" "B\x01",      // colours only
  };
  for (const std::string& t : texts) {
    TextScreen s = Marked();
    DrawSetupText(s, t);
    EXPECT_EQ(s, Marked());
  }
  // A blank run of 0 leaves the position where it was.
  TextScreen s = Marked();
  DrawSetupText(s, P(5, 5) + "\x1b" "F\x07" "a\x1bJ" + std::string(1, '\0') + "b");
  // Index 3 is column 4, so the slice covers columns 4 to 7: "a" at 5, "b" right after it at 6,
  // markers on both sides.
  EXPECT_EQ(s.RowText(5).substr(3, 4), "xabx");
}

TEST(SetupScreenDraw, CutCommandsAndEdgesStayInsideTheModel) {
  // A text that ends inside a command draws what came before it.
  for (const std::string& tail : {std::string("\x1b"), std::string("\x1b" "F"), std::string("\x1bP\x05")}) {
    TextScreen s = Marked();
    DrawSetupText(s, P(2, 3) + "\x1b" "F\x07" "ok" + tail);
    EXPECT_EQ(s.RowText(2).substr(0, 6), "xxokxx") << tail.size();
  }
  // Past column 80 and off the screen nothing is drawn; row/column 0 is 1.
  TextScreen s = Marked();
  // Of "abcd" only "ab" fits, in columns 79 and 80. The run of FEh (254) blanks starts after the
  // "E" in the last cell and must not wipe it.
  DrawSetupText(s, "\x1b" "F\x07" + P(1, 79) + "abcd" + P(30, 1) + "lost" + P(0, 0) + "Q" + P(25, 80) + "E" +
                       "\x1bJ\xfe");
  EXPECT_EQ(s.RowText(1).substr(0, 1), "Q");
  EXPECT_EQ(s.RowText(1).substr(78), "ab");
  EXPECT_EQ(s.At(25, 80).ch, 'E');
}

TEST(SetupScreenDraw, ShowScreenFromLibraryAndMissingLibrary) {
  test::ScopedTempDir dir;
  test::WriteBytes("LETRTIDE.SLB",
                   common::BuildLibrary({{2, "TWO", P(3, 4) + "\x1b" "F\x0e\x1b" "B\x01" "Setup"}, {3, "EMPTY", ""}}));
  TextScreen s = Marked();
  // With true the markers are cleared to blanks in 07h before drawing, and 07h is also the current
  // attribute afterwards, although the text itself is 1Eh.
  ShowSetupScreen(s, "LETRTIDE.SLB", 2, true);
  TextScreen expect;
  expect.Fill(1, 1, 25, 80, Cell{' ', 0x07});
  expect.PutText(3, 4, "Setup", 0x1E);
  EXPECT_EQ(s.Dump(), expect.Dump());
  EXPECT_EQ(s.CurrentAttr(), 0x07);

  // An empty screen without clearing changes nothing.
  TextScreen kept = Marked();
  ShowSetupScreen(kept, "LETRTIDE.SLB", 3, false);
  EXPECT_EQ(kept, Marked());

  TextScreen m = Marked();
  // Caught by hand rather than with EXPECT_THROW so that the error's code can be checked too.
  try {
    ShowSetupScreen(m, "NOSUCH.SLB", 1, false);
    FAIL() << "no error for a missing library";
  } catch (const platform::BasicError& e) {
    EXPECT_EQ(e.code(), 53);
  }
  // The name is passed without its extension, yet the message shows it with ".SLB". No marker may
  // survive around the message.
  ShowMissingLibrary(m, "LETRTIDE");
  TextScreen msg;
  msg.Fill(1, 1, 25, 80, Cell{' ', 0x07});
  msg.PutText(1, 1, "LETRTIDE.SLB file does not exist and is needed to run.", 0x07);
  EXPECT_EQ(m.Dump(), msg.Dump());
}

}  // namespace
}  // namespace lt::draw
