#include "platform/screen/ansi_console.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace lt::platform {
namespace {

using Profile = AnsiConsole::Profile;

std::string Row(const TextScreen& s, int row, int from, int to) {
  return s.RowText(row).substr(static_cast<std::size_t>(from - 1),
                               static_cast<std::size_t>(to - from + 1));
}

TextScreen Draw(std::string_view bytes, Profile profile = Profile::kPcConsole) {
  TextScreen s;
  AnsiConsole console(s, {profile, false});
  console.Write(bytes);
  return s;
}

struct Expect {
  int row, col;
  char ch;
  std::uint8_t attr;
};

struct SequenceCase {
  const char* name;
  std::string bytes;
  std::vector<Expect> cells;
  int cursor_row, cursor_col;
};

TEST(AnsiConsoleTest, SequencesDrawWhereExpected) {
  const std::vector<SequenceCase> cases = {
      {"position", "\x1B[5;10HX", {{5, 10, 'X', 0x07}}, 5, 11},
      {"position_defaults", "\x1B[7;7H\x1B[HX", {{1, 1, 'X', 0x07}}, 1, 2},
      {"position_f_empty_row", "\x1B[;5fX", {{1, 5, 'X', 0x07}}, 1, 6},
      {"position_zero_is_one", "\x1B[0;0HX", {{1, 1, 'X', 0x07}}, 1, 2},
      {"position_clamped_corner_scrolls", "\x1B[99;999HX", {{24, 80, 'X', 0x07}}, 25, 1},
      {"up", "\x1B[10;10H\x1B[3AX", {{7, 10, 'X', 0x07}}, 7, 11},
      {"up_stops_at_top", "\x1B[2;2H\x1B[9AX", {{1, 2, 'X', 0x07}}, 1, 3},
      {"down_default_one", "\x1B[24;3H\x1B[BX\x1B[5BY", {{25, 3, 'X', 0x07}, {25, 4, 'Y', 0x07}}, 25, 5},
      {"forward_stops_at_80", "\x1B[1;70H\x1B[50C", {}, 1, 80},
      {"back", "\x1B[1;10H\x1B[4DX\x1B[99DY", {{1, 6, 'X', 0x07}, {1, 1, 'Y', 0x07}}, 1, 2},
      {"save_restore", "\x1B[3;3H\x1B[s\x1B[10;10HZ\x1B[uX", {{3, 3, 'X', 0x07}, {10, 10, 'Z', 0x07}}, 3, 4},
      {"bright", "\x1B[1;31mR", {{1, 1, 'R', 0x0C}}, 1, 2},
      {"reset_keeps_nothing", "\x1B[1;5;33;41m\x1B[0;30mK", {{1, 1, 'K', 0x00}}, 1, 2},
      {"empty_sgr_resets", "\x1B[1;36;44m\x1B[mD", {{1, 1, 'D', 0x07}}, 1, 2},
      {"blink_bright_white_on_red", "\x1B[1;5;37;41mW", {{1, 1, 'W', 0xCF}}, 1, 2},
      {"reverse", "\x1B[7mR", {{1, 1, 'R', 0x70}}, 1, 2},
      {"reverse_bright", "\x1B[34;43;1;7mQ", {{1, 1, 'Q', 0x1E}}, 1, 2},
      {"concealed", "\x1B[32;44;8mC", {{1, 1, 'C', 0x11}}, 1, 2},
      {"attributes_off", "\x1B[1;5;7;8;31;42m\x1B[22;25;27;28mA", {{1, 1, 'A', 0x24}}, 1, 2},
      {"default_colours", "\x1B[1;35;46m\x1B[39;49mE", {{1, 1, 'E', 0x0F}}, 1, 2},
      {"unknown_sgr_ignored", "\x1B[4;38;92;31mU", {{1, 1, 'U', 0x04}}, 1, 2},
      {"modes_and_status_ignored", "\x1B[=3h\x1B[?25l\x1B[6n\x1B[0;59;\"dir\";13pA", {{1, 1, 'A', 0x07}}, 1, 2},
  };
  for (const auto& k : cases) {
    const TextScreen s = Draw(k.bytes);
    for (const auto& e : k.cells) {
      EXPECT_EQ(s.At(e.row, e.col), (Cell{static_cast<std::uint8_t>(e.ch), e.attr}))
          << k.name << " at " << e.row << "," << e.col;
    }
    EXPECT_EQ(s.CursorRow(), k.cursor_row) << k.name;
    EXPECT_EQ(s.CursorCol(), k.cursor_col) << k.name;
    // Nothing but the expected cells was drawn.
    TextScreen only;
    for (const auto& e : k.cells) only.Put(e.row, e.col, s.At(e.row, e.col));
    EXPECT_EQ(s.Dump(), only.Dump()) << k.name;
  }
}

TEST(AnsiConsoleTest, EraseToEndOfLine) {
  const TextScreen s = Draw("\x1B[5;1HABCDEF\x1B[5;3H\x1B[44m\x1B[2K");
  EXPECT_EQ(Row(s, 5, 1, 6), "AB    ");  // the parameter is not looked at
  EXPECT_EQ(s.At(5, 2).attr, 0x07);
  EXPECT_EQ(s.At(5, 3), (Cell{' ', 0x17}));
  EXPECT_EQ(s.At(5, 80), (Cell{' ', 0x17}));
  EXPECT_EQ(s.At(6, 1).attr, 0x07);
  EXPECT_EQ(s.CursorCol(), 3);
}

TEST(AnsiConsoleTest, ColourNumbersFollowThePcOrder) {
  const int pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int ansi = 0; ansi < 8; ++ansi) {
    const std::string n = std::to_string(ansi);
    const TextScreen s = Draw("\x1B[3" + n + ";4" + n + "mx\x1B[1mx");
    EXPECT_EQ(s.At(1, 1).attr, pc[ansi] * 16 + pc[ansi]) << ansi;
    EXPECT_EQ(s.At(1, 2).attr, pc[ansi] * 16 + pc[ansi] + 8) << ansi;
  }
}

TEST(AnsiConsoleTest, ClearScreenInCurrentAttribute) {
  for (const char* clear : {"\x1B[2J", "\x1B[J", "\x1B[0J", "\x1B[1J"}) {
    TextScreen s;
    s.Fill(1, 1, 25, 80, Cell{'#', 0x4E});
    AnsiConsole console(s);
    console.Write(std::string("\x1B[12;40H\x1B[44m") + clear);
    EXPECT_EQ(s.At(1, 1), (Cell{' ', 0x17})) << clear;
    EXPECT_EQ(s.At(25, 80), (Cell{' ', 0x17})) << clear;
    EXPECT_EQ(s.CursorRow(), 1) << clear;
    EXPECT_EQ(s.CursorCol(), 1) << clear;
  }
  // The terminal model erases only part of the screen for 0 and 1.
  TextScreen t;
  t.Fill(1, 1, 25, 80, Cell{'#', 0x07});
  AnsiConsole term(t, {Profile::kTerminal, false});
  term.Write("\x1B[12;40H\x1B[J");
  EXPECT_EQ(t.At(12, 39).ch, '#');
  EXPECT_EQ(t.At(12, 40).ch, ' ');
  EXPECT_EQ(t.At(25, 1).ch, ' ');
  EXPECT_EQ(t.CursorRow(), 12);
  term.Write("\x1B[1J");
  EXPECT_EQ(t.At(1, 1).ch, ' ');
  EXPECT_EQ(t.At(12, 39).ch, ' ');
  term.Write("\x1B[1;1H#########\x1B[1;5H\x1B[1K");
  EXPECT_EQ(Row(t, 1, 1, 9), "     ####");
  term.Write("\x1B[2K");
  EXPECT_EQ(Row(t, 1, 1, 9), "         ");
}

TEST(AnsiConsoleTest, PlainBytes) {
  TextScreen s = Draw("ab\r\ncd\nef\b\bX\tT\x07\x03\x1A");
  EXPECT_EQ(Row(s, 1, 1, 3), "ab ");
  EXPECT_EQ(Row(s, 2, 1, 3), "cd ");
  EXPECT_EQ(Row(s, 3, 1, 6), "  Xf  ");  // a bare line feed keeps the column
  EXPECT_EQ(s.At(3, 9).ch, 'T');        // tab to column 9, nothing erased
  EXPECT_EQ(s.At(3, 10).ch, 0x03);      // the PC draws the heart
  EXPECT_EQ(s.At(3, 11).ch, 0x1A);
  EXPECT_EQ(s.BellCount(), 1u);
  EXPECT_EQ(s.At(3, 12).ch, ' ');
  // Tab stops end at column 80; backspace stops at column 1.
  s = Draw("\x1B[1;75H\tA\r\b\bB");
  EXPECT_EQ(s.At(1, 80).ch, 'A');
  EXPECT_EQ(s.At(2, 1).ch, 'B');
  // The terminal model draws no control glyphs.
  s = Draw("a\x03\x1A" "b", Profile::kTerminal);
  EXPECT_EQ(Row(s, 1, 1, 3), "ab ");
}

TEST(AnsiConsoleTest, PcConsoleWrapsAtOnceAndScrollsTheWholeScreen) {
  TextScreen s;
  s.PutText(24, 1, "status one", 0x70);
  s.PutText(25, 1, "status two", 0x70);
  s.SetWindow(1, 23);
  AnsiConsole console(s);
  console.Write("\x1B[1;1Htop\x1B[25;1H" + std::string(80, '=') + "\x1B[41mlast");
  // Filling row 25 wrapped and scrolled rows 1..25 at once; the new line came
  // in with the console's attribute at the time of the scroll.
  EXPECT_EQ(Row(s, 23, 1, 10), "status one");
  EXPECT_EQ(s.RowText(24), std::string(80, '='));
  EXPECT_EQ(Row(s, 25, 1, 5), "last ");
  EXPECT_EQ(s.At(25, 1).attr, 0x47);
  EXPECT_EQ(s.At(25, 5).attr, 0x07);
  EXPECT_EQ(Row(s, 1, 1, 3), "   ");
  EXPECT_EQ(s.CurrentAttr(), 0x07);  // the screen's own attribute is left alone
}

TEST(AnsiConsoleTest, WindowOptionKeepsStatusLines) {
  TextScreen s;
  s.PutText(24, 1, "status", 0x70);
  s.SetWindow(1, 23);
  AnsiConsole console(s, {Profile::kPcConsole, true});
  console.Write("\x1B[1;1Htop\x1B[23;1Hbottom\r\nnext\x1B[2J");
  EXPECT_EQ(Row(s, 24, 1, 6), "status");
  EXPECT_EQ(Row(s, 1, 1, 3), "   ");
  console.Write("\x1B[23;1Hbottom\r\nnext");
  EXPECT_EQ(Row(s, 22, 1, 6), "bottom");
  EXPECT_EQ(Row(s, 23, 1, 4), "next");
  EXPECT_EQ(Row(s, 24, 1, 6), "status");
}

TEST(AnsiConsoleTest, TerminalWrapWaitsForTheNextCharacter) {
  TextScreen s = Draw("\x1B[25;1H" + std::string(80, '-') + "\r\nok", Profile::kTerminal);
  EXPECT_EQ(s.RowText(24), std::string(80, '-'));
  EXPECT_EQ(Row(s, 25, 1, 3), "ok ");
  s = Draw("\x1B[1;1H" + std::string(80, '-') + "x", Profile::kTerminal);
  EXPECT_EQ(s.At(2, 1).ch, 'x');
  s = Draw("\x1B[25;80HZ", Profile::kTerminal);
  EXPECT_EQ(s.At(25, 80).ch, 'Z');  // the corner does not scroll
  // Moving the cursor cancels a pending wrap.
  s = Draw("\x1B[3;80HZ\x1B[3;1HA", Profile::kTerminal);
  EXPECT_EQ(s.At(3, 1).ch, 'A');
  EXPECT_EQ(s.At(4, 1).ch, ' ');
}

TEST(AnsiConsoleTest, WrapModeOff) {
  TextScreen s = Draw("\x1B[?7l\x1B[1;79Habcd\x1B[=7hef");
  EXPECT_EQ(Row(s, 1, 79, 80), "ae");
  EXPECT_EQ(s.At(2, 1).ch, 'f');
}

TEST(AnsiConsoleTest, MalformedSequencesDrawNothing) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\x1B[12;$HA", "A"},                 // intermediate byte
      {"\x1B[5ZA", "A"},                    // unknown final
      {"\x1BXA", "A"},                      // unknown two-byte escape
      {"\x1B[1;3\x1B[32mA", "A"},           // ESC restarts a sequence
      {"\x1B[3?mA", "A"},                   // private marker out of place
      {"\x1B[?1;2mA", "A"},                 // private marker on m
      {"\x1B[1;2\x80" "A", "A"},           // high byte breaks the sequence
      {"\x1B[" + std::string(300, '1') + "HA", "A"},  // runaway, abandoned
      {"\x1B[99999999999999999999999;2HA", "A"},      // huge number, clamped
      {"\x1B[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;31mA", "A"},
  };
  for (const auto& [bytes, text] : cases) {
    const TextScreen s = Draw(bytes);
    std::string all;
    for (int r = 1; r <= 25; ++r) all += s.RowText(r);
    std::string drawn;
    for (char c : all) {
      if (c != ' ') drawn += c;
    }
    EXPECT_EQ(drawn, text) << testing::PrintToString(bytes);
  }
  // The control byte that breaks a sequence still acts.
  TextScreen s = Draw("xyz\x1B[5\rA");
  EXPECT_EQ(Row(s, 1, 1, 3), "Ayz");
  // Huge counts move to the edge.
  s = Draw("\x1B[99999999999999999999B\x1B[99999999999999C");
  EXPECT_EQ(s.CursorRow(), 25);
  EXPECT_EQ(s.CursorCol(), 80);
  // Parameters past the sixteenth are dropped, not merged into it.
  s = Draw("\x1B[0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;31;1mA");
  EXPECT_EQ(s.At(1, 1).attr, 0x04);
}

// A picture with every kind of sequence, cut at every place.
TEST(AnsiConsoleTest, SequencesSplitAcrossWritesDrawTheSame) {
  const std::string picture =
      "\x1B[2J\x1B[1;33;44m Title \x1B[0m\r\n\x1B[5;10H\x1B[31mred\x1B[s\x1B[10;1H"
      "\x1B[7mrev\x1B[u!\x1B[K\x1B[3A\x1B[2Cup\x1B[0;59;\"x;y\"p\x1B[?7l\x1B[1;78Habcdef"
      "\x1B[=7h\x1B[25;78Hwrap\x1B[1;37;41;5mEND\x1BZ\x1B[6n";
  for (Profile profile : {Profile::kPcConsole, Profile::kTerminal}) {
    const TextScreen whole = Draw(picture, profile);
    for (std::size_t cut = 1; cut < picture.size(); ++cut) {
      TextScreen s;
      AnsiConsole console(s, {profile, false});
      console.Write(std::string_view(picture).substr(0, cut));
      console.Write(std::string_view(picture).substr(cut));
      ASSERT_EQ(s, whole) << "cut at " << cut;
      ASSERT_EQ(s.Dump(), whole.Dump()) << "cut at " << cut;
    }
    TextScreen bytewise;
    AnsiConsole console(bytewise, {profile, false});
    for (char c : picture) console.Write(std::string_view(&c, 1));
    EXPECT_EQ(bytewise.Dump(), whole.Dump());
  }
  // "wrap" ran past the corner: everything moved up a row.
  const TextScreen s = Draw(picture);
  EXPECT_EQ(Row(s, 4, 10, 14), "red! ");
  EXPECT_EQ(Row(s, 1, 14, 17), "  up");
  EXPECT_EQ(s.At(1, 16).attr, 0x40);  // red, reversed
  EXPECT_EQ(Row(s, 24, 78, 80), "wra");
  EXPECT_EQ(Row(s, 25, 1, 5), "pEND ");
  EXPECT_EQ(s.At(25, 2).attr, 0xFC);  // reverse still on
}

TEST(AnsiConsoleTest, StartsFromTheScreensAttribute) {
  TextScreen s;
  s.SetAttr(0x9E);  // yellow on blue, blinking
  AnsiConsole console(s);
  EXPECT_EQ(console.Attr(), 0x9E);
  console.Write("a\x1B[22mb\x1B[32mc");
  EXPECT_EQ(s.At(1, 1).attr, 0x9E);
  EXPECT_EQ(s.At(1, 2).attr, 0x96);
  EXPECT_EQ(s.At(1, 3).attr, 0x92);
  EXPECT_EQ(s.CurrentAttr(), 0x9E);
}

TEST(AnsiConsoleTest, RandomBytesNeverBreakTheScreen) {
  std::mt19937 rng(20240601);
  const std::string alphabet = "\x1B\x1B\x1B[[[;;0123456789?=\"\r\n\b\t\a HfABCDsuJKmhlnpXZ$\x80\xFF";
  for (int round = 0; round < 300; ++round) {
    TextScreen s;
    s.SetWindow(static_cast<int>(rng() % 25) + 1, 25);
    const Profile profile = round % 2 ? Profile::kTerminal : Profile::kPcConsole;
    AnsiConsole console(s, {profile, round % 3 == 0});
    for (int piece = 0; piece < 8; ++piece) {
      std::string bytes(rng() % 400, '\0');
      for (char& c : bytes) {
        c = rng() % 4 ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng() % 256);
      }
      console.Write(bytes);
      ASSERT_GE(s.CursorRow(), 1);
      ASSERT_LE(s.CursorRow(), 25);
      ASSERT_GE(s.CursorCol(), 1);
      ASSERT_LE(s.CursorCol(), 80);
    }
    // After the noise the console still obeys a clean sequence.
    console.Write("\x1B[0m\x1B[3;4Hok");
    ASSERT_EQ(Row(s, 3, 4, 5), "ok") << round;
    ASSERT_EQ(s.At(3, 4).attr, 0x07) << round;
  }
}

}  // namespace
}  // namespace lt::platform
