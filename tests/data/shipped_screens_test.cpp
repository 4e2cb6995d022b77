// The shipped data as the programs meet it: every screen the door, the game,
// the setup program and the data editor show is in LETRTIDE.SLB and draws
// only inside its own area; the opening pictures stay inside the door's window and look the
// same on the caller's terminal as on the local screen.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "common/quote_file.h"
#include "common/quote_marks.h"
#include "common/screen_library.h"
#include "doorkit/usage.h"
#include "draw/screen_draw.h"
#include "platform/screen/ansi_console.h"
#include "platform/screen/text_screen.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_door.h"

namespace lt {
namespace {

using platform::Cell;
using platform::TextScreen;

const std::string kDataDir = LT_DATA_DIR;
const std::string kLibrary = kDataDir + "/LETRTIDE.SLB";

// A cell no screen draws: what is still there was never touched.
constexpr Cell kUntouched{0x01, 0x5D};

struct Rect {
  int top, left, bottom, right;
  bool Holds(int row, int col) const { return row >= top && row <= bottom && col >= left && col <= right; }
};

std::vector<int> ShownScreens() {
  std::vector<int> n = {1, 3};
  for (int i = 9; i <= 11; ++i) n.push_back(i);
  n.push_back(13);
  for (int i = 15; i <= 23; ++i) n.push_back(i);
  for (int i = 36; i <= 73; ++i) {
    if (i != 53) n.push_back(i);
  }
  for (int i = 80; i <= 96; ++i) n.push_back(i);
  return n;
}

TextScreen Untouched() {
  TextScreen s;
  s.Fill(1, 1, TextScreen::kRows, TextScreen::kCols, kUntouched);
  return s;
}

// Cells outside `area` that the drawing changed. On a screen cleared first,
// the cleared rows may hold blanks on black.
std::string Strays(const TextScreen& s, const std::vector<Rect>& area, bool cleared) {
  std::string strays;
  int shown = 0;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int col = 1; col <= TextScreen::kCols; ++col) {
      bool inside = false;
      for (const Rect& r : area) inside = inside || r.Holds(row, col);
      if (inside) continue;
      const Cell c = s.At(row, col);
      if (c == kUntouched) continue;
      if (cleared && row <= 23 && c.ch == ' ' && (c.attr & 0x70) == 0) continue;
      if (shown++ < 5) strays += " (" + std::to_string(row) + "," + std::to_string(col) + ")";
    }
  }
  return shown == 0 ? std::string() : std::to_string(shown) + " cells outside, e.g." + strays;
}

// A door screen drawn by the door kit, on the local screen and, decoded
// from what was sent, on the caller's terminal.
struct DoorDrawing {
  TextScreen local;
  TextScreen caller;
};

DoorDrawing DrawDoorScreen(int n, bool clear) {
  test::ScopedTempDir dir;
  test::WriteBytes("LETRTIDE.SLB", test::ReadBytes(kLibrary));
  test::TestDoor t;
  t.door.GameVersion = "4.2";
  t.door.NoticeText = "A notice of one line";
  t.door.Config.BbsName = "The Harbour Light";
  t.door.Config.SysopName = "Morgan Example";
  t.door.Config.BbsType = "Generic";
  t.door.Config.Comment = "Welcome aboard";
  t.door.Time.MinutesToMidnight = 30;
  t.screen.Fill(1, 1, TextScreen::kRows, TextScreen::kCols, kUntouched);
  t.door.ShowScreen(n, clear ? 1 : 0);

  DoorDrawing d{t.screen, Untouched()};
  platform::AnsiConsole terminal(d.caller, {platform::AnsiConsole::Profile::kTerminal, false});
  terminal.Write(t.line.Sent());
  return d;
}

std::string Difference(const TextScreen& a, const TextScreen& b, int last_row) {
  for (int row = 1; row <= last_row; ++row) {
    for (int col = 1; col <= TextScreen::kCols; ++col) {
      if (!(a.At(row, col) == b.At(row, col))) {
        return "first difference at (" + std::to_string(row) + "," + std::to_string(col) + ")";
      }
    }
  }
  return {};
}

TEST(ShippedScreens, EveryScreenTheProgramsShowIsThere) {
  std::string missing;
  for (int n : ShownScreens()) {
    try {
      if (common::ReadScreenText(kLibrary, n, platform::Share::kNone).empty()) missing += " " + std::to_string(n);
    } catch (const platform::BasicError& e) {
      missing += " " + std::to_string(n) + "(error " + std::to_string(e.code()) + ")";
    }
  }
  EXPECT_EQ(missing, "") << "screens missing or empty in " << kLibrary;
}

TEST(ShippedScreens, DoorScreensKeepToTheirAreasOnBothScreens) {
  struct Case {
    std::vector<int> screens;
    bool cleared;  // shown on a cleared screen
    std::vector<Rect> area;
  };
  const Rect window{1, 1, 23, 80};
  std::vector<int> failures{10, 11, 13, 15, 16, 17};
  std::vector<int> help_pages;
  for (int n = 65; n <= 73; ++n) help_pages.push_back(n);
  const std::vector<Case> cases = {
      {{1}, true, {{1, 1, 22, 80}}},  // row 23 is the door's "Press any key" line
      {{3, 9}, false, {{18, 1, 23, 80}}},
      {failures, true, {window}},
      {{18}, true, {{1, 1, 3, 80}, {22, 1, 22, 80}}},
      {{19}, false, {{23, 1, 23, 80}}},
      {{20}, false, {{23, 26, 23, 80}}},
      {{21, 23, 36, 37}, true, {window}},
      {{22}, false, {{6, 17, 16, 63}}},
      {{38}, false, {{19, 1, 19, 80}}},
      {help_pages, false, {{4, 1, 21, 80}}},
  };
  for (const Case& c : cases) {
    for (int n : c.screens) {
      const DoorDrawing d = DrawDoorScreen(n, c.cleared);
      EXPECT_EQ(Strays(d.local, c.area, c.cleared), "") << "screen " << n;
      // Blank runs over cells that are not blank already, or anything else
      // that only one side shows, would show here.
      EXPECT_EQ(Difference(d.local, d.caller, 23), "") << "screen " << n << ": caller and sysop differ";
    }
  }
}

// The usage screen (LETRTIDE ?) and the usage text (LETRTIDE --help) give
// every option and word a line of its own, beginning with it.
TEST(ShippedScreens, TheUsageScreenAndTheUsageTextListEveryWord) {
  const TextScreen screen = DrawDoorScreen(10, true).local;
  std::vector<std::string> screen_lines;
  for (int row = 1; row <= 23; ++row) screen_lines.push_back(screen.RowText(row));
  std::vector<std::string> text_lines;
  const std::string text = doorkit::UsageText();
  for (std::size_t pos = 0, end; pos < text.size(); pos = end + 1) {
    end = text.find('\n', pos);
    text_lines.push_back(text.substr(pos, end - pos));
    EXPECT_LE(text_lines.back().size(), 79u) << text_lines.back();
  }
  const auto begins_a_line = [](const std::vector<std::string>& lines, const std::string& word) {
    for (const std::string& line : lines) {
      const std::size_t first = line.find_first_not_of(' ');
      if (first != std::string::npos && line.compare(first, word.size() + 1, word + " ") == 0) return true;
    }
    return false;
  };
  for (const char* word : {"-N", "-D", "FOSSIL", "TELNET", "UTF8", "CP437", "LOCAL", "SPLIT",
                           "ALIAS", "SETUP", "EDIT", "SPY", "?", "--help"}) {
    EXPECT_TRUE(begins_a_line(screen_lines, word)) << "screen 10 has no line for " << word;
    EXPECT_TRUE(begins_a_line(text_lines, word)) << "the usage text has no line for " << word;
  }
}

TEST(ShippedScreens, BoardBackgroundLeavesThePlacesTheGameDrawsOn) {
  const TextScreen s = DrawDoorScreen(37, true).local;
  const auto blank = [&s](int row, int col) {
    const Cell c = s.At(row, col);
    return c.ch == ' ' && (c.attr & 0x70) == 0;
  };
  int places = 0;
  for (int row : {3, 4, 5, 6, 10, 12, 14, 16}) {
    for (int col = 17; col <= 63; col += 2) {
      EXPECT_TRUE(blank(row, col)) << "pool or grid place " << row << "," << col;
      ++places;
    }
  }
  EXPECT_EQ(places, 192);
  for (int col = 25; col <= 55; ++col) EXPECT_EQ(s.At(8, col), (Cell{177, 0x06})) << "band column " << col;
  // The fields of rows 21 and 22, with room for their longest values.
  const std::vector<Rect> fields = {{21, 12, 21, 31}, {21, 73, 21, 75}, {22, 16, 22, 30},
                                    {22, 32, 22, 48}, {22, 60, 22, 63}, {22, 73, 22, 75}};
  for (const Rect& f : fields) {
    for (int col = f.left; col <= f.right; ++col) EXPECT_TRUE(blank(f.top, col)) << "field " << f.top << "," << col;
    // Labelled: something stands before the field on its row or above it.
    bool labelled = false;
    for (int col = 1; col < f.left; ++col) labelled = labelled || !blank(f.top, col);
    EXPECT_TRUE(labelled) << "field at " << f.top << "," << f.left;
  }
}

TEST(ShippedScreens, CommandLineLettersStandInTheirColumns) {
  const TextScreen s = DrawDoorScreen(38, false).local;
  const std::pair<int, char> letters[] = {{6, 'C'}, {21, 'R'}, {31, 'H'}, {39, 'Q'}, {47, 'A'}, {61, 'D'}};
  for (const auto& [col, letter] : letters) EXPECT_EQ(s.At(19, col).ch, letter) << "column " << col;
  // Two blanks, never more, part the six commands and the closing hint.
  std::string row;
  for (int col = 1; col <= TextScreen::kCols; ++col) {
    const unsigned char ch = s.At(19, col).ch;
    row += ch > ' ' ? static_cast<char>(ch) : ' ';  // untouched cells too
  }
  row = row.substr(row.find_first_not_of(' '));
  row = row.substr(0, row.find_last_not_of(' ') + 1);
  std::vector<std::string> pieces;
  for (std::size_t at = 0;;) {
    const std::size_t gap = row.find("  ", at);
    pieces.push_back(row.substr(at, gap - at));
    if (gap == std::string::npos) break;
    at = gap + 2;
  }
  ASSERT_EQ(pieces.size(), 7u) << row;
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(pieces[i].front(), '[') << row;
  EXPECT_EQ(pieces[6], "type + first");
}

TEST(ShippedScreens, ChatFrameLeavesItsTypingAreasBlank) {
  const TextScreen s = DrawDoorScreen(22, false).local;
  // Centred on the board's frame (columns 15-65) with a blank column on
  // either side of it.
  EXPECT_EQ(s.At(6, 17).ch, 0xC9);
  EXPECT_EQ(s.At(6, 63).ch, 0xBB);
  EXPECT_EQ(s.At(16, 17).ch, 0xC8);
  EXPECT_EQ(s.At(16, 63).ch, 0xBC);
  for (int row : {7, 8, 9, 10, 12, 13, 14, 15}) {
    for (int col = 20; col <= 61; ++col) EXPECT_EQ(s.At(row, col).ch, ' ') << row << "," << col;
  }
}

TEST(ShippedScreens, SetupScreensKeepToTheirAreas) {
  const Rect help{18, 4, 22, 77};
  const Rect question{13, 28, 17, 65};
  std::vector<std::pair<int, Rect>> cases;
  for (int n = 40; n <= 52; ++n) cases.push_back({n, help});
  cases.push_back({54, question});
  cases.push_back({55, {7, 41, 11, 77}});
  cases.push_back({56, {3, 8, 19, 73}});
  for (int n = 57; n <= 60; ++n) cases.push_back({n, help});
  cases.push_back({62, question});
  cases.push_back({63, help});
  cases.push_back({64, help});
  for (const auto& [n, area] : cases) {
    std::string text;
    try {
      text = common::ReadScreenText(kLibrary, n, platform::Share::kNone);
    } catch (const platform::BasicError&) {
      ADD_FAILURE() << "screen " << n << " cannot be read";
      continue;
    }
    TextScreen s = Untouched();
    draw::DrawSetupText(s, text);
    EXPECT_EQ(Strays(s, {area}, false), "") << "screen " << n;
  }
}

// The data editor's screens: the help screens and prompts draw only in their
// part of the help area, the full screens leave the places the editor fills
// in blank (blanks on black, or not drawn at all).
TEST(ShippedScreens, DataEditorScreensKeepToTheirAreas) {
  const Rect help{18, 4, 22, 77};
  const std::vector<Rect> list = {{2, 3, 2, 78}, {6, 3, 15, 78}, help};
  struct Case {
    std::vector<int> screens;
    std::vector<Rect> area;   // where the screen may draw
    std::vector<Rect> blank;  // where it must leave blanks
  };
  const std::vector<Case> cases = {
      {{82, 84, 86, 88, 90, 92, 96}, {help}, {}},
      {{93}, {{21, 4, 22, 77}}, {}},  // the question goes on rows 18-19
      {{94, 95}, {{21, 4, 21, 77}}, {}},  // the question on row 18, the value on 19
      {{80}, {{1, 1, 25, 80}}, {{5, 62, 5, 77}, {7, 62, 7, 77}, {9, 62, 9, 77}}},
      {{81, 87}, {{1, 1, 25, 80}}, list},
      {{83}, {{1, 1, 25, 80}}, {{6, 17, 9, 78}, {12, 17, 16, 78}, help}},
      {{85}, {{1, 1, 25, 80}}, {{3, 22, 5, 77}, {7, 17, 10, 78}, {12, 17, 16, 78}, help}},
      {{89}, {{1, 1, 25, 80}}, {{3, 33, 9, 78}, help}},
      {{91}, {{1, 1, 25, 80}}, {{3, 33, 4, 78}, {6, 33, 7, 78}, {9, 33, 11, 78}, {13, 3, 13, 78}, help}},
  };
  for (const Case& c : cases) {
    for (int n : c.screens) {
      std::string text;
      try {
        text = common::ReadScreenText(kLibrary, n, platform::Share::kNone);
      } catch (const platform::BasicError&) {
        ADD_FAILURE() << "screen " << n << " cannot be read";
        continue;
      }
      TextScreen s = Untouched();
      draw::DrawSetupText(s, text);
      EXPECT_EQ(Strays(s, c.area, false), "") << "screen " << n;
      for (const Rect& r : c.blank) {
        for (int row = r.top; row <= r.bottom; ++row) {
          for (int col = r.left; col <= r.right; ++col) {
            const Cell cell = s.At(row, col);
            EXPECT_TRUE(cell == kUntouched || (cell.ch == ' ' && (cell.attr & 0x70) == 0))
                << "screen " << n << " draws on " << row << "," << col;
          }
        }
      }
    }
  }
}

// Nothing the door sends holds byte FFh, which a telnet client would take for
// the start of a command: no screen text, no screen name, no picture. (The
// library's index is never sent; its numbers may hold any byte.)
// Help page 7's worked example is a game a caller can really play: a perfect
// game of N letters, N the letter count of a shipped puzzle, with the sum
// that the scoring gives for it.
TEST(ShippedScreens, TheScoringHelpSpeaksOfAShippedPuzzle) {
  const std::string text = common::ReadScreenText(kLibrary, 71, platform::Share::kNone);
  const std::string before = "A perfect game of ";
  const std::size_t at = text.find(before);
  ASSERT_NE(at, std::string::npos) << text;
  const int letters = std::stoi(text.substr(at + before.size()));
  const auto with_comma = [](int n) {
    return std::to_string(n / 1000) + "," + std::string(3 - std::to_string(n % 1000).size(), '0') +
           std::to_string(n % 1000);
  };
  EXPECT_NE(text.find(std::to_string(letters) + " letters scores"), std::string::npos);
  EXPECT_NE(text.find(with_comma(100 * letters) + " + 1,000 = " + with_comma(100 * letters + 1000)),
            std::string::npos)
      << text;
  const std::string qts = kDataDir + "/LETRTIDE.QTS";
  int puzzles = 0;
  for (int n = 1; n <= common::CountQuoteRecords(qts); ++n) {
    const common::QuoteRecord record = common::ReadQuoteRecord(qts, n, platform::Share::kNone);
    if (common::MeasureQuoteGrid(record.solution).letters == letters) ++puzzles;
  }
  EXPECT_GT(puzzles, 0) << "no shipped puzzle has " << letters << " letters";
}

TEST(ShippedFiles, HoldNoByteFF) {
  const common::ScreenLibraryContents library = common::ReadScreenLibrary(kLibrary);
  ASSERT_FALSE(library.entries.empty());
  for (std::size_t i = 0; i < library.entries.size(); ++i) {
    EXPECT_EQ(library.texts[i].find('\xFF'), std::string::npos) << "screen " << i + 1;
    EXPECT_EQ(library.entries[i].name.find('\xFF'), std::string::npos) << "screen " << i + 1;
  }
  for (const char* name : {"LETRTIDE.ANS", "LETRTIDE.ASC"}) {
    const std::string bytes = test::ReadBytes(kDataDir + "/" + name);
    EXPECT_FALSE(bytes.empty()) << name;
    EXPECT_EQ(bytes.find('\xFF'), std::string::npos) << name;
  }
}

TEST(ShippedPictures, PlainAnsiInsideTheWindowAndTheSameOnBothScreens) {
  for (const char* name : {"LETRTIDE.ANS", "LETRTIDE.ASC"}) {
    const std::string file = test::ReadBytes(kDataDir + "/" + name);
    ASSERT_GE(file.size(), 2u) << name;
    EXPECT_EQ(file.back(), '\n') << name << ": the last byte is never shown";
    const std::string shown = file.substr(0, file.size() - 1);

    // Only colours, cursor positions and the clear.
    for (std::size_t i = shown.find('\x1B'); i != std::string::npos; i = shown.find('\x1B', i + 1)) {
      std::size_t j = i + 1;
      ASSERT_LT(j, shown.size()) << name;
      EXPECT_EQ(shown[j], '[') << name << " at " << i;
      ++j;
      while (j < shown.size() && (std::isdigit(static_cast<unsigned char>(shown[j])) || shown[j] == ';')) ++j;
      ASSERT_LT(j, shown.size()) << name;
      const std::string seq = shown.substr(i, j - i + 1);
      EXPECT_TRUE(shown[j] == 'm' || shown[j] == 'H' || seq == "\x1B[2J") << name << ": " << seq.substr(1);
    }

    // The sysop's console (the PC's rules) and a caller's terminal draw it
    // alike, and neither reaches the status lines nor scrolls.
    TextScreen local = Untouched();
    TextScreen caller = Untouched();
    platform::AnsiConsole pc(local, {platform::AnsiConsole::Profile::kPcConsole, false});
    platform::AnsiConsole terminal(caller, {platform::AnsiConsole::Profile::kTerminal, false});
    // The door clears both screens itself and cuts the picture's first clear.
    std::string sent = shown;
    if (const std::size_t at = sent.find("\x1B[2J"); at != std::string::npos) sent.erase(at, 4);
    pc.Write(sent);
    terminal.Write(sent);
    for (int row = 24; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        EXPECT_EQ(local.At(row, col), kUntouched) << name << " " << row << "," << col;
        EXPECT_EQ(caller.At(row, col), kUntouched) << name << " " << row << "," << col;
      }
    }
    EXPECT_EQ(Difference(local, caller, 23), "") << name;
  }
}

}  // namespace
}  // namespace lt
