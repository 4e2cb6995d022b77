// Console output: the bytes the caller receives (send by send) and the local
// screen cells, for the door's worked examples.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/screen_library.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_door.h"

namespace lt::doorkit {
namespace {

using Sends = std::vector<std::string>;
// The escape byte that opens the expected ANSI sequences. With a caller on the line, a print call
// makes two sends, first the colour and then position and text. A colour argument that changes
// nothing still makes an empty send, which is why "" stands in many of the expected lists.
const std::string E = "\x1B";

// Fills rows first..last with a letter in attribute 0x1E so that clearing and
// scrolling show.
void Paint(platform::TextScreen& s, int first, int last, char ch = 'X') {
  for (int r = first; r <= last; ++r)
    for (int c = 1; c <= 80; ++c) s.Put(r, c, {static_cast<std::uint8_t>(ch), 0x1E});
}

// Compares character and attribute over the full 80 columns, so one stray cell or a wrong colour
// fails the row.
bool RowIs(const platform::TextScreen& s, int row, char ch, std::uint8_t attr) {
  for (int c = 1; c <= 80; ++c) {
    if (s.At(row, c) != platform::Cell{static_cast<std::uint8_t>(ch), attr}) return false;
  }
  return true;
}

// Foreground 16 is the request to clear. The first send then carries the background and the erase
// code but no foreground, the second homes the cursor, and the local window, rows 1 to 23, turns
// to blanks in attribute 0x07.
TEST(Output, ClearScreenIsTwoSendsAndClearsTheWindowOnly) {
  test::TestDoor t;
  Paint(t.screen, 1, 25);
  t.door.PrintAt(1, 1, 16, 0, 0);
  EXPECT_EQ(t.line.sends, (Sends{E + "[40m" + E + "[2J", E + "[1;1H"}));
  for (int r = 1; r <= 23; ++r) EXPECT_TRUE(RowIs(t.screen, r, ' ', 0x07)) << r;
  EXPECT_TRUE(RowIs(t.screen, 24, 'X', 0x1E));  // the status lines stay
  EXPECT_EQ(t.screen.CursorRow(), 1);
  EXPECT_EQ(t.screen.CursorCol(), 1);
  EXPECT_FALSE(t.screen.CursorVisible());
}

// The 0 in 0;37 resets the caller's background too, so background 1 must follow again as 44. A
// bright colour such as 14 starts with 1, which resets nothing, and goes out alone. The local
// attribute is 1 * 16 + 7 = 0x17.
TEST(Output, NormalForegroundResendsTheCurrentBackground) {
  test::TestDoor t;
  t.door.CurrentBackground = 1;
  t.door.PrintHere(14, -1);
  t.door.PrintHere(7, -1);
  EXPECT_EQ(t.line.sends, (Sends{E + "[1;33m", "", E + "[0;37m" + E + "[44m", ""}));
  EXPECT_EQ(t.screen.CurrentAttr(), 0x17);
  EXPECT_EQ(t.door.CurrentForeground, 7);
  EXPECT_EQ(t.door.CurrentBackground, 1);
}

TEST(Output, ColourTableFollowsTheAnsiDigitOrder) {
  struct Case {
    int fg, bg;
    std::string sent;
    std::uint8_t attr;
  };
  // An attribute is background * 16 + foreground, so 13 on 5 gives 0x5D. Foregrounds from 8 up are
  // sent as bold with the digit of the colour eight lower: 13 becomes 5, sent as 1;35. A
  // foreground of -1 keeps the current one, here 7, hence 0x27.
  const Case cases[] = {
      {1, 4, E + "[0;34m" + E + "[41m", 0x41},  // PC blue is ANSI 4, PC red ANSI 1
      {6, 3, E + "[0;33m" + E + "[46m", 0x36},
      {8, 0, E + "[1;30m" + E + "[40m", 0x08},
      {13, 5, E + "[1;35m" + E + "[45m", 0x5D},
      {-1, 2, E + "[42m", 0x27},
  };
  for (const Case& c : cases) {
    test::TestDoor t;
    t.door.ChangeColor(c.fg, c.bg);
    EXPECT_EQ(t.line.sends, Sends{c.sent}) << c.fg << "/" << c.bg;
    EXPECT_EQ(t.screen.CurrentAttr(), c.attr) << c.fg << "/" << c.bg;
    EXPECT_EQ(t.door.LastProcedure, "ChangeColor");
  }
}

TEST(Output, MonochromeCallerGetsReducedColoursOnBothScreens) {
  struct Case {
    int fg, bg;
    std::string sent;
    std::uint8_t attr;
  };
  // A background other than 7 falls to black. Bright 12 becomes bright white, and black on blue,
  // which would vanish on black, becomes 7 on 0.
  const Case cases[] = {
      {12, 4, E + "[1;37m" + E + "[40m", 0x0F},
      {0, 7, E + "[0;30m" + E + "[47m", 0x70},  // reverse video stays
      {0, 1, E + "[0;37m" + E + "[40m", 0x07},
      {8, 6, E + "[1;30m" + E + "[40m", 0x08},
  };
  for (const Case& c : cases) {
    test::TestDoor t;
    t.door.DisplayMode = 2;
    t.door.ChangeColor(c.fg, c.bg);
    EXPECT_EQ(t.line.sends, Sends{c.sent}) << c.fg << "/" << c.bg;
    EXPECT_EQ(t.screen.CurrentAttr(), c.attr) << c.fg << "/" << c.bg;
  }
}

// LocalDisplay 2 changes just the local cells: a background other than 0 shows as 0x70, background
// 0 as 0x07. The remembered colours stay 14 on 1, so a later resend of the background still has
// the real value.
TEST(Output, MonochromeLocalAdapterShowsReverseVideoButTheCallerGetsColour) {
  test::TestDoor t;
  t.door.LocalDisplay = 2;
  t.door.ChangeColor(14, 1);
  EXPECT_EQ(t.line.sends, Sends{E + "[1;33m" + E + "[44m"});
  EXPECT_EQ(t.screen.CurrentAttr(), 0x70);
  EXPECT_EQ(t.door.CurrentForeground, 14);
  EXPECT_EQ(t.door.CurrentBackground, 1);
  t.door.ChangeColor(3, 0);
  EXPECT_EQ(t.screen.CurrentAttr(), 0x07);
  // A clear request is recognised whatever the background.
  Paint(t.screen, 1, 23);
  t.door.ChangeColor(16, 2);
  EXPECT_EQ(t.line.sends.back(), E + "[42m" + E + "[2J");
  EXPECT_EQ(t.screen.At(5, 5).ch, ' ');
}

// 17 lies just past the clear request 16, and 9 past the last background 7. A refused call still
// makes one empty send. Both adapters are tried, since they arrive at the local attribute
// differently.
TEST(Output, OutOfRangeColoursSendNothingAndChangeNothing) {
  for (int local_display : {1, 2}) {
    test::TestDoor t;
    t.door.LocalDisplay = local_display;
    t.screen.SetAttr(0x1E);
    t.door.CurrentForeground = 14;
    t.door.CurrentBackground = 1;
    t.door.ChangeColor(17, 9);
    t.door.ChangeColor(-5, 300);
    EXPECT_EQ(t.line.sends, (Sends{"", ""}));
    EXPECT_EQ(t.screen.CurrentAttr(), 0x1E);
    EXPECT_EQ(t.door.CurrentForeground, 14);
    EXPECT_EQ(t.door.CurrentBackground, 1);
  }
}

TEST(Output, LoneBellIsDroppedWithACallerAndRingsLocally) {
  test::TestDoor t;
  t.door.OutText = "\a";
  t.door.PrintAt(3, 5, -1, -1, 0);
  EXPECT_EQ(t.line.sends, (Sends{"", E + "[3;5H"}));
  EXPECT_EQ(t.screen.BellCount(), 0u);
  EXPECT_TRUE(t.door.OutText.empty());

  t.LocalRun();
  t.door.OutText = "\a";
  t.door.PrintHere(-1, -1);
  EXPECT_EQ(t.line.sends.size(), 2u);  // nothing more sent
  EXPECT_EQ(t.screen.BellCount(), 1u);
  // A bell inside longer text is ordinary text.
  test::TestDoor u;
  u.door.OutText = "a\a";
  u.door.PrintHere(-1, -1);
  EXPECT_EQ(u.line.Sent(), "a\a");
  EXPECT_EQ(u.screen.BellCount(), 1u);
}

// ESC J n is turned into ESC[nC for the caller, which moves without erasing, while the local
// screen writes n blanks in the current attribute. From column 10 with n = 5, columns 10 to 14
// turn blank and the cursor rests on 15.
TEST(Output, CursorForwardCodeMovesTheCallerAndBlanksLocally) {
  test::TestDoor t;
  Paint(t.screen, 3, 3);
  t.door.OutText = E + "J5";
  t.door.PrintAt(3, 10, -1, -1, 0);
  EXPECT_EQ(t.line.sends, (Sends{"", E + "[3;10H" + E + "[5C"}));
  EXPECT_EQ(t.screen.At(3, 9).ch, 'X');
  for (int c = 10; c <= 14; ++c) EXPECT_EQ(t.screen.At(3, c), (platform::Cell{' ', 0x07})) << c;
  EXPECT_EQ(t.screen.At(3, 15).ch, 'X');
  EXPECT_EQ(t.screen.CursorCol(), 15);
  // A count that is no number moves nothing locally.
  t.door.OutText = E + "Jx";
  t.door.PrintHere(-1, -1);
  EXPECT_EQ(t.line.sends.back(), E + "[xC");
  EXPECT_EQ(t.screen.CursorCol(), 15);
}

TEST(Output, NewlineEndsTheLineOnBothScreens) {
  test::TestDoor t;
  t.door.OutText = "Hello";
  t.door.PrintAt(5, 1, 15, 0, 1);
  EXPECT_EQ(t.line.sends, (Sends{E + "[1;37m" + E + "[40m", E + "[5;1HHello\r\n"}));
  EXPECT_EQ(t.screen.RowText(5).substr(0, 6), "Hello ");
  EXPECT_EQ(t.screen.At(5, 1).attr, 0x0F);
  EXPECT_EQ(t.screen.CursorRow(), 6);
  EXPECT_EQ(t.screen.CursorCol(), 1);
  EXPECT_TRUE(t.door.OutText.empty());
}

TEST(Output, NewlineOnTheLastWindowRowScrollsTheWindowOnly) {
  test::TestDoor t;
  Paint(t.screen, 24, 25, 'S');
  t.door.OutText = "top";
  t.door.PrintAt(1, 1, -1, -1, 0);
  t.door.OutText = "bottom";
  t.door.PrintAt(23, 1, -1, -1, 1);
  // The line end on row 23 moves rows 1 to 23 up by one: "bottom" lands on row 22, "top" leaves
  // the screen, and the cursor stays on row 23.
  EXPECT_EQ(t.screen.RowText(22).substr(0, 6), "bottom");
  EXPECT_EQ(t.screen.RowText(1).substr(0, 3), "   ");
  EXPECT_TRUE(RowIs(t.screen, 24, 'S', 0x1E));
  EXPECT_EQ(t.screen.CursorRow(), 23);
}

// The arguments are first row, column and last row. Each row gets its own send with position and
// ESC[K, and pending OutText is thrown away, so "lost" reaches neither screen.
TEST(Output, ClearLineErasesToTheEndOfEachRow) {
  test::TestDoor t;
  Paint(t.screen, 17, 23);
  t.door.OutText = "lost";
  t.door.ClearLine(18, 1, 19);
  EXPECT_EQ(t.line.sends, (Sends{E + "[18;1H" + E + "[K", E + "[19;1H" + E + "[K"}));
  EXPECT_TRUE(RowIs(t.screen, 17, 'X', 0x1E));
  EXPECT_TRUE(RowIs(t.screen, 18, ' ', 0x07));
  EXPECT_TRUE(RowIs(t.screen, 19, ' ', 0x07));
  EXPECT_TRUE(RowIs(t.screen, 20, 'X', 0x1E));
  EXPECT_TRUE(t.door.OutText.empty());
  EXPECT_EQ(t.door.LastProcedure, "ClearLine");

  // From a column on; the last window row does not scroll.
  t.door.ClearLine(23, 26, 23);
  EXPECT_EQ(t.screen.At(23, 25).ch, 'X');
  EXPECT_EQ(t.screen.At(23, 26).ch, ' ');
  EXPECT_EQ(t.screen.At(23, 80).ch, ' ');
  EXPECT_TRUE(RowIs(t.screen, 22, 'X', 0x1E));
  // first > last clears nothing.
  t.line.ClearSends();
  t.door.ClearLine(21, 1, 20);
  EXPECT_TRUE(t.line.sends.empty());
  EXPECT_TRUE(RowIs(t.screen, 21, 'X', 0x1E));
}

// The attribute splits into two halves: 0x9E is 9 * 16 + 14. The background keeps its high bit
// here and so can exceed 7, unlike the backgrounds ChangeColor takes.
TEST(Output, AttributeReadsACellBack) {
  test::TestDoor t;
  t.screen.Put(7, 9, {'Q', 0x9E});
  int fg = 0, bg = 0, attr = 0, ch = 0;
  t.door.Attribute(7, 9, fg, bg, attr, ch);
  EXPECT_EQ(ch, 'Q');
  EXPECT_EQ(attr, 0x9E);
  EXPECT_EQ(fg, 14);
  EXPECT_EQ(bg, 9);  // blink bit kept
  EXPECT_EQ(t.door.LastProcedure, "Attribute");
  EXPECT_TRUE(t.line.sends.empty());
}

// The arguments are top, left, bottom, right, line count and fill attribute. A count of 0 blanks
// the whole rectangle, corners included; the four probes sit one cell outside its top, left,
// bottom and right edges.
TEST(Output, ScrollBlanksAndMovesRectanglesLocallyOnly) {
  test::TestDoor t;
  Paint(t.screen, 1, 23);
  t.door.Scroll(4, 23, 11, 37, 0, 7);
  EXPECT_EQ(t.screen.At(4, 23), (platform::Cell{' ', 0x07}));
  EXPECT_EQ(t.screen.At(11, 37), (platform::Cell{' ', 0x07}));
  EXPECT_EQ(t.screen.At(3, 23).ch, 'X');
  EXPECT_EQ(t.screen.At(4, 22).ch, 'X');
  EXPECT_EQ(t.screen.At(12, 37).ch, 'X');
  EXPECT_EQ(t.screen.At(4, 38).ch, 'X');
  EXPECT_TRUE(t.line.sends.empty());

  t.screen.Put(2, 1, {'A', 0x07});
  t.door.Scroll(1, 1, 3, 1, 1, 0x70);  // up one
  EXPECT_EQ(t.screen.At(1, 1).ch, 'A');
  EXPECT_EQ(t.screen.At(3, 1), (platform::Cell{' ', 0x70}));
  t.door.Scroll(1, 1, 3, 1, -1, 0x07);  // down one
  EXPECT_EQ(t.screen.At(2, 1).ch, 'A');
  t.door.Scroll(1, 1, 3, 1, 257, 0x07);  // 257 mod 256 = 1: up one
  EXPECT_EQ(t.screen.At(1, 1).ch, 'A');
}

TEST(Output, ScreenWipesBlankTheirRowsLocally) {
  test::TestDoor t;
  Paint(t.screen, 1, 25);
  // ScrollBox blanks rows 3 to 16 and leaves the rows next to them alone; ScrollTen below needs
  // twelve passes to push everything out of the window.
  t.door.ScrollBox();
  EXPECT_TRUE(RowIs(t.screen, 2, 'X', 0x1E));
  for (int r = 3; r <= 16; ++r) EXPECT_TRUE(RowIs(t.screen, r, ' ', 0x07)) << r;
  EXPECT_TRUE(RowIs(t.screen, 17, 'X', 0x1E));

  test::TestDoor u;
  Paint(u.screen, 1, 25);
  u.door.ScrollTen();
  for (int r = 1; r <= 23; ++r) EXPECT_TRUE(RowIs(u.screen, r, ' ', 0x07)) << r;
  EXPECT_TRUE(RowIs(u.screen, 24, 'X', 0x1E));
  EXPECT_EQ(u.waiter.sleeps, 12);  // one clock step after each pass
  EXPECT_TRUE(u.line.sends.empty());
  EXPECT_EQ(u.door.LastProcedure, "ScrollTen");
}

TEST(Output, ScrollTenMovesNeighbouringBoxesInOppositeDirections) {
  test::TestDoor t;
  t.screen.Put(6, 1, {'a', 0x07});    // upper box 1 moves down
  t.screen.Put(6, 17, {'b', 0x07});   // upper box 2 moves up
  t.screen.Put(18, 1, {'c', 0x07});   // lower box 1 moves up
  t.screen.Put(18, 17, {'d', 0x07});  // lower box 2 moves down
  t.screen.Put(18, 80, {'e', 0x07});  // lower box 5 moves up
  std::vector<platform::TextScreen> after_pass;
  // The screen is copied at each sleep, since the moving letters are gone from it by the end.
  t.waiter.on_sleep = [&] { after_pass.push_back(t.screen); };
  t.door.ScrollTen();
  ASSERT_EQ(after_pass.size(), 12u);
  const platform::TextScreen& first = after_pass[0];
  EXPECT_EQ(first.At(7, 1).ch, 'a');
  EXPECT_EQ(first.At(5, 17).ch, 'b');
  EXPECT_EQ(first.At(17, 1).ch, 'c');
  EXPECT_EQ(first.At(19, 17).ch, 'd');
  EXPECT_EQ(first.At(17, 80).ch, 'e');
  // after_pass counts from 0, so index 5 is the sixth pass: row 6 + 6 = row 12.
  EXPECT_EQ(after_pass[5].At(12, 1).ch, 'a');  // six passes down: the box's last row
  EXPECT_EQ(after_pass[6].At(12, 1).ch, ' ');  // then out of the box
  EXPECT_EQ(after_pass[6].At(13, 1).ch, ' ');  // never into the band below
}

TEST(Output, LostCarrierEndsTheVisitAndNothingIsSentAfterwards) {
  test::ScopedTempDir dir;
  // The end of the visit takes its text from record 21 of this library, so the file must be in
  // place before the print call.
  test::WriteBytes("LETRTIDE.SLB", common::BuildLibrary({{21, "carrier", "Carrier lost"}}));
  test::TestDoor t;
  t.line.DropCarrier();
  t.door.OutText = "never shown";
  EXPECT_TRUE(t.Ends([&] { t.door.PrintAt(5, 5, 14, 0, 0); }));
  EXPECT_EQ(t.game.exit_reasons, std::vector<int>{8});
  // From here on the door counts as a local run, so the second print below writes to the screen
  // and sends nothing.
  EXPECT_EQ(t.door.LocalMode, -1);
  EXPECT_EQ(t.screen.WindowBottom(), 25);
  EXPECT_EQ(t.screen.RowText(1).substr(0, 12), "Carrier lost");
  EXPECT_EQ(t.screen.DumpText().find("never"), std::string::npos);
  // The colour change checks the carrier before it sends: nothing went out.
  EXPECT_TRUE(t.line.sends.empty());
  EXPECT_EQ(t.door.CurrentForeground, 14);

  t.door.OutText = "local only";
  t.door.PrintAt(2, 1, 7, 0, 0);
  EXPECT_TRUE(t.line.sends.empty());
  EXPECT_EQ(t.screen.RowText(2).substr(0, 10), "local only");
}

TEST(Output, NoCarrierCheckWithoutAnOpenPort) {
  test::TestDoor t;
  // The carrier matters just while PortOpen is set. With 0 the text still goes to the line and no
  // exit is recorded.
  t.door.Line.PortOpen = 0;
  t.line.DropCarrier();
  t.door.OutText = "x";
  t.door.PrintHere(-1, -1);  // no library needed: nothing is checked
  EXPECT_EQ(t.line.Sent(), "x");
  EXPECT_TRUE(t.game.exit_reasons.empty());
}

// Whatever the arguments and whatever OutText holds, output never fails,
// never leaves the model, and leaves the door in a sound state.
TEST(Output, RandomArgumentsAndControlBytesAreSafe) {
  std::mt19937 rng(20240601);
  std::uniform_int_distribution<int> arg(-40, 120);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> len(0, 300);
  test::TestDoor t;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (int i = len(rng); i > 0; --i) text += static_cast<char>(byte(rng));
    // Every seventh round tries the cursor-forward code with counts from -40000 to 120000, far
    // outside a row of 80.
    if (round % 7 == 0) text = E + "J" + std::to_string(arg(rng) * 1000);
    t.door.OutText = text;
    t.door.DisplayMode = 1 + round % 2;
    t.door.LocalDisplay = 1 + (round / 2) % 2;
    switch (round % 4) {
      case 0: t.door.PrintAt(arg(rng), arg(rng), arg(rng), arg(rng), arg(rng) % 3); break;
      case 1: t.door.PrintHere(arg(rng), arg(rng)); break;
      case 2: t.door.ClearLine(arg(rng) % 30, arg(rng), arg(rng) % 30); break;
      default: t.door.Scroll(arg(rng), arg(rng), arg(rng), arg(rng), arg(rng) * 10, arg(rng)); break;
    }
    // The print and clear calls must use up OutText; Scroll, the default branch, may leave it.
    ASSERT_TRUE(t.door.OutText.empty() || round % 4 == 3);
    ASSERT_GE(t.screen.CursorRow(), 1);
    ASSERT_LE(t.screen.CursorRow(), 25);
    ASSERT_GE(t.screen.CursorCol(), 1);
    ASSERT_LE(t.screen.CursorCol(), 80);
    ASSERT_GE(t.door.CurrentForeground, 0);
    ASSERT_LE(t.door.CurrentForeground, 15);
    ASSERT_GE(t.door.CurrentBackground, 0);
    ASSERT_LE(t.door.CurrentBackground, 7);
    t.door.OutText.clear();
  }
  // Still in step afterwards.
  t.line.ClearSends();
  // The last round, 2999, leaves both modes at 2, which would reduce the colours checked below.
  // Foreground 10 goes out as bold 32 and gives attribute 0x0A.
  t.door.DisplayMode = 1;
  t.door.LocalDisplay = 1;
  t.door.OutText = "ok";
  t.door.PrintAt(2, 3, 10, 0, 0);
  EXPECT_EQ(t.line.Sent(), E + "[1;32m" + E + "[40m" + E + "[2;3Hok");
  EXPECT_EQ(t.screen.At(2, 3), (platform::Cell{'o', 0x0A}));
}

}  // namespace
}  // namespace lt::doorkit
