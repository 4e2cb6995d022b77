// The puzzle board played through its key loop by a scripted caller.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "game/quote_file.h"
#include "platform/files.h"
#include "tests/game/board_harness.h"

namespace lt::test {
namespace {

using game::kBlockCell;

constexpr std::uint8_t kCursorAttr = 0x70;
constexpr std::uint8_t kPlainAttr = 0x07;

// Screen row and column of cell k (1..96) and of pool place k.
int CellRow(int k) { return 10 + 2 * ((k - 1) / 24); }
int PoolRow(int k) { return 3 + (k - 1) / 24; }
int Col(int k) { return 15 + 2 * ((k - 1) % 24 + 1); }

std::size_t PositionedWrites(const std::string& bytes) {
  static const std::regex kPosition("\x1B\\[[0-9]+;[0-9]+H");
  return static_cast<std::size_t>(
      std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), kPosition), std::sregex_iterator()));
}

class BoardTest : public BoardHarness {};

TEST_F(BoardTest, StartDrawsTheGameScreenAndPutsTheCursorOnTheFirstTopRowLetter) {
  WriteQuoteFile(SmallPuzzle());
  EXPECT_FALSE(Play());
  ASSERT_EQ(states.size(), 1u);
  const platform::TextScreen& s = t.screen;

  EXPECT_EQ(Text(s, 21, 12, 21), "Jane Q. Caller From  ");
  EXPECT_EQ(s.At(21, 12).attr, 0x0E);
  EXPECT_EQ(Text(s, 22, 16, 12), "March 15th  ");
  EXPECT_EQ(Text(s, 21, 73, 2), "3 ");
  EXPECT_EQ(Text(s, 22, 32, 17), "           12,345");
  EXPECT_EQ(s.At(22, 32).attr, kCursorAttr);
  EXPECT_EQ(Text(s, 19, 1, 70), CommandLineText());
  EXPECT_EQ(Text(s, 8, 25, 31), std::string(31, '\xB1'));

  // Pool: column 1 holds A, B, A from the bottom row up; places without a
  // letter show the board's background.
  EXPECT_EQ(Text(s, 3, 17, 5), "A A B");
  EXPECT_EQ(Text(s, 4, 17, 5), "B B A");
  EXPECT_EQ(Text(s, 6, 17, 5), "  E  ");
  EXPECT_EQ(s.At(3, 17).attr, kPlainAttr);

  // Grid: block cells drawn in 6/0, letter cells left empty.
  EXPECT_EQ(s.At(10, 17).ch, 254);
  EXPECT_EQ(s.At(10, 17).attr, 0x06);
  EXPECT_EQ(s.At(10, 63).ch, 254);
  EXPECT_EQ(s.At(12, 17).ch, ' ');
  EXPECT_EQ(g.LetterCells, 21);
  for (std::size_t i = 0; i < game::kGridCells; ++i) {
    EXPECT_EQ(g.EntryGrid[i], g.SolutionGrid[i] == kBlockCell ? kBlockCell : ' ') << "cell " << i + 1;
  }

  // Cell 1 is a block: the cursor starts on cell 2.
  EXPECT_EQ(g.CursorCell, 2);
  EXPECT_EQ(g.CursorRow, 10);
  EXPECT_EQ(g.CursorColumn, 19);
  EXPECT_EQ(s.At(10, 19).attr, kCursorAttr);
  EXPECT_EQ(t.door.TimeDisplayOn, -1);
}

TEST_F(BoardTest, CursorWrapsInItsRowOrColumnAndSkipsBlockCells) {
  WriteQuoteFile(SmallPuzzle());
  struct Step {
    std::string key;
    int cell;
  };
  const std::vector<Step> steps = {
      {"4", 12},        {"6", 2},         {"8", 74},        {"2", 2},         {"2", 26},
      {"2", 74},        {"\x1B[A", 26},   {"\x1B[B", 74},   {"\x1B[C", 75},   {"\x1B[D", 74},
      {"8", 26},        {"8", 2},         {"6", 3},         {"6", 4},         {"6", 5},
      {"6", 6},         {"2", 6},         {"8", 6},         {"\x1B[D", 5},
  };
  for (const Step& s : steps) script.push_back(s.key);
  EXPECT_FALSE(Play());
  ASSERT_EQ(states.size(), steps.size() + 1);
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const BoardState& st = states[k + 1];
    EXPECT_EQ(st.cell, steps[k].cell) << "after key " << k;
    // The cursor cell alone is highlighted on the grid.
    for (int cell = 1; cell <= 96; ++cell) {
      const std::uint8_t attr = st.screen.At(CellRow(cell), Col(cell)).attr;
      if (cell == steps[k].cell) {
        EXPECT_EQ(attr, kCursorAttr) << "after key " << k;
      } else {
        EXPECT_NE(attr, kCursorAttr) << "after key " << k << ", cell " << cell;
      }
    }
  }
  EXPECT_EQ(g.CursorRow, 10);
  EXPECT_EQ(g.CursorColumn, 25);
}

TEST_F(BoardTest, DropsUndoAndTakeBacks) {
  WriteQuoteFile(SmallPuzzle());
  // What each key leaves: cells 2, 25, 26; pool places 1, 2, 26, 49, 50
  // (column 2's places 2, 26, 50 start as A, B, H; column 1's 1, 25, 49 as
  // A, B, A); Misses; UndoAvailable.
  struct Step {
    std::string key;
    std::string cells;
    std::string pool;
    int misses;
    int undo;
  };
  const std::vector<Step> steps = {
      {"Z", "   ", "AABAH", 0, 0},   // not in column 2's pool (it is in column 5's)
      {"b", "B  ", "AA AH", 0, -1},  // lower case: B from place 26
      {"A", "B  ", "AA AH", 0, -1},  // a filled cell takes no letter
      {"?", "   ", "AABAH", 0, 0},   // undo puts B back
      {"?", "   ", "AABAH", 0, 0},   // a second undo does nothing
      {"!", "   ", "AABAH", 0, 0},   // nothing to take back
      {"a", "A  ", "A BAH", 0, -1},  // A from place 2
      {"2", "A  ", "A BAH", 0, -1},  // down to cell 26
      {"B", "A B", "A  AH", 0, -1},  // B from place 26
      {"!", "A  ", "AB AH", 1, 0},   // back into the topmost empty place: 2
      {"?", "A  ", "AB AH", 1, 0},   // the take-back cancelled the undo
      {"4", "A  ", "AB AH", 1, 0},   // left to cell 25 (column 1)
      {"A", "AA ", " B AH", 1, -1},  // the topmost of column 1's two As
      {"+", "AA ", " B AH", 1, -1},
      {"C", "AA ", " B AH", 1, 0},   // the check cancels the undo
      {" ", "AA ", " B AH", 1, 0},   // cuts the check's pause short
      {"?", "AA ", " B AH", 1, 0},
  };
  for (const Step& s : steps) script.push_back(s.key);
  EXPECT_FALSE(Play());
  ASSERT_EQ(states.size(), steps.size() + 1);
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const BoardState& st = states[k + 1];
    const std::string cells{st.entry[1], st.entry[24], st.entry[25]};
    const std::string pool{st.pool[0], st.pool[1], st.pool[25], st.pool[48], st.pool[49]};
    EXPECT_EQ(cells, steps[k].cells) << "after key " << k << " " << steps[k].key;
    EXPECT_EQ(pool, steps[k].pool) << "after key " << k << " " << steps[k].key;
    EXPECT_EQ(st.misses, steps[k].misses) << "after key " << k;
    EXPECT_EQ(st.undo, steps[k].undo) << "after key " << k;
    // The screen shows the same pool and cells.
    for (const int place : {1, 2, 26, 49, 50}) {
      EXPECT_EQ(st.screen.At(PoolRow(place), Col(place)).ch, static_cast<std::uint8_t>(st.pool[place - 1]))
          << "after key " << k << ", pool place " << place;
    }
    for (const int cell : {2, 25, 26}) {
      EXPECT_EQ(st.screen.At(CellRow(cell), Col(cell)).ch, static_cast<std::uint8_t>(st.entry[cell - 1]))
          << "after key " << k << ", cell " << cell;
    }
  }
  // The check showed the counts, then gave the command line back.
  const platform::TextScreen& during_check = states[15].screen;
  EXPECT_EQ(Text(during_check, 18, 8, 64), "1 Correct, 1 Mistakes, 19 Blank out of 21 Possible and 1 Misses.");
  EXPECT_EQ(Text(states[16].screen, 18, 1, 80), std::string(80, ' '));
  EXPECT_EQ(Text(states[16].screen, 19, 1, 70), CommandLineText());
  // Command mode lit the command letters.
  EXPECT_EQ(states[14].screen.At(19, 6).attr, 0x0F);
}

TEST_F(BoardTest, AMoveADropAndATakeBackEachSendTwoPositionedCells) {
  WriteQuoteFile(SmallPuzzle());
  // From cell 2 right to cell 3 (column 3's pool: B, A, A, E), drop E (place
  // 75, pool row 6), take it back, undo nothing.
  script = {"6", "E", "!", "?"};
  EXPECT_FALSE(Play());
  ASSERT_EQ(marks.size(), 4u);
  const std::string plain = "\x1B[0;37m\x1B[40m";
  const std::string cursor = "\x1B[0;30m\x1B[47m";
  EXPECT_EQ(SentForKey(0), plain + "\x1B[10;19H " + cursor + "\x1B[10;21H ");
  EXPECT_EQ(SentForKey(1), cursor + "\x1B[10;21HE" + plain + "\x1B[6;21H ");
  EXPECT_EQ(SentForKey(2), cursor + "\x1B[10;21H " + plain + "\x1B[6;21HE");
  EXPECT_EQ(SentForKey(3), "");
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(PositionedWrites(SentForKey(k)), 2u) << "key " << k;
}

TEST_F(BoardTest, CommandModeWaitsForACommandAndDoneDimsTheLetters) {
  WriteQuoteFile(SmallPuzzle());
  script = {"+", "Z", "6", "\x1B[B", "!", "?", "+", "d", "H"};
  EXPECT_FALSE(Play());
  ASSERT_EQ(states.size(), 10u);
  // Nothing moved or dropped while in command mode.
  for (std::size_t k = 1; k <= 8; ++k) {
    EXPECT_EQ(states[k].cell, 2) << k;
    EXPECT_EQ(states[k].entry, states[0].entry) << k;
  }
  const platform::TextScreen& done = states[8].screen;
  for (const int col : {6, 21, 31, 39, 47, 61}) EXPECT_EQ(done.At(19, col).attr, 0x08) << col;
  // Back in the key loop, the letter is dropped.
  EXPECT_EQ(states[9].entry[1], 'H');
}

}  // namespace
}  // namespace lt::test
