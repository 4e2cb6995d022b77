// The puzzle board played through its key loop by a scripted caller.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "common/quote_file.h"
#include "platform/files/files.h"
#include "platform/screen/ansi_console.h"
#include "tests/game/board_harness.h"

namespace lt::test {
namespace {

using common::kBlockCell;

constexpr std::uint8_t kCursorAttr = 0x70;
constexpr std::uint8_t kPlainAttr = 0x07;

// Screen row and column of cell k (1..96) and of pool place k.
int CellRow(int k) { return 10 + 2 * ((k - 1) / 24); }
int PoolRow(int k) { return 3 + (k - 1) / 24; }
int Col(int k) { return 15 + 2 * ((k - 1) % 24 + 1); }

std::size_t PositionedWrites(const std::string& bytes) {
  static const std::regex kPosition("\x1B\\[[0-9]+;[0-9]+H");
  return static_cast<std::size_t>(std::distance(
      std::sregex_iterator(bytes.begin(), bytes.end(), kPosition), std::sregex_iterator()));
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
  EXPECT_EQ(s.At(22, 32).attr, 0x0F);  // a figure, not a field to type into
  EXPECT_EQ(s.At(22, 48).attr, 0x0F);
  EXPECT_EQ(Text(s, 19, 1, 70), CommandLineText());
  EXPECT_EQ(Text(s, 8, 25, 31), std::string(31, '\xB1'));

  // Pool: column 1 holds A, B, A from the bottom row up; places without a
  // letter show the board's background.
  EXPECT_EQ(Text(s, 3, 17, 5), "A A B");
  EXPECT_EQ(Text(s, 4, 17, 5), "B B A");
  EXPECT_EQ(Text(s, 6, 17, 5), "    E");
  EXPECT_EQ(s.At(3, 17).attr, kPlainAttr);

  // Grid: block cells drawn in 6/0, letter cells left empty.
  EXPECT_EQ(s.At(10, 17).ch, 254);
  EXPECT_EQ(s.At(10, 17).attr, 0x06);
  EXPECT_EQ(s.At(10, 63).ch, 254);
  EXPECT_EQ(s.At(12, 17).ch, ' ');
  EXPECT_EQ(g.LetterCells, 19);
  for (std::size_t i = 0; i < common::kGridCells; ++i) {
    EXPECT_EQ(g.EntryGrid[i], g.SolutionGrid[i] == kBlockCell ? kBlockCell : ' ')
        << "cell " << i + 1;
  }

  // Cell 1 is a block: the cursor starts on cell 2.
  EXPECT_EQ(g.CursorCell, 2);
  EXPECT_EQ(g.CursorRow, 10);
  EXPECT_EQ(g.CursorColumn, 19);
  EXPECT_EQ(s.At(10, 19).attr, kCursorAttr);
  EXPECT_EQ(t.door.Time.TimeDisplayOn, -1);
}

TEST_F(BoardTest, CursorWrapsInItsRowOrColumnAndSkipsBlockCells) {
  WriteQuoteFile(SmallPuzzle());
  struct Step {
    std::string key;
    int cell;
  };
  const std::vector<Step> steps = {
      {"4", 12}, {"6", 2},       {"8", 74},      {"2", 2},       {"2", 26},
      {"2", 74}, {"\x1B[A", 26}, {"\x1B[B", 74}, {"\x1B[C", 75}, {"\x1B[D", 74},
      {"8", 26}, {"8", 2},       {"6", 3},       {"6", 4},       {"6", 5},
      {"6", 6},  {"2", 6},       {"8", 6},       {"\x1B[D", 5},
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
      {"+", "AA ", " B AH", 1, -1}, {"C", "AA ", " B AH", 1, 0},  // the check cancels the undo
      {" ", "AA ", " B AH", 1, 0},                                // cuts the check's pause short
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
      EXPECT_EQ(st.screen.At(PoolRow(place), Col(place)).ch,
                static_cast<std::uint8_t>(st.pool[place - 1]))
          << "after key " << k << ", pool place " << place;
    }
    for (const int cell : {2, 25, 26}) {
      EXPECT_EQ(st.screen.At(CellRow(cell), Col(cell)).ch,
                static_cast<std::uint8_t>(st.entry[cell - 1]))
          << "after key " << k << ", cell " << cell;
    }
  }
  // The check showed the counts, then gave the command line back.
  const platform::TextScreen& during_check = states[15].screen;
  EXPECT_EQ(Text(during_check, 18, 8, 64),
            "1 Correct, 1 Mistakes, 17 Blank out of 19 Possible and 1 Misses.");
  EXPECT_EQ(Text(states[16].screen, 18, 1, 80), std::string(80, ' '));
  EXPECT_EQ(Text(states[16].screen, 19, 1, 70), CommandLineText());
  // Command mode lit the command letters.
  EXPECT_EQ(states[14].screen.At(19, 6).attr, 0x0F);
}

TEST_F(BoardTest, AKeySendsItsCellsAndParksTheCursorWithTheFewestBytes) {
  WriteQuoteFile(SmallPuzzle());
  // From cell 2 right to cell 3 (column 3's pool: B, A, A, E), drop E (place
  // 75, pool row 6), take it back; then keys that change nothing: "?" with
  // nothing to undo, Z (not in the pool), "!" on an empty cell; right to cell
  // 4, whose column holds no other letter cell, so "8" and "2" stay; a key
  // the board does not know.
  const std::vector<std::string> keys = {"6", "E", "!", "?", "Z", "!", "6", "8", "2", "%"};
  script.assign(keys.begin(), keys.end());
  EXPECT_FALSE(Play());
  ASSERT_EQ(marks.size(), keys.size());
  const std::string plain = "\x1B[0;37m\x1B[40m";
  const std::string cursor = "\x1B[0;30m\x1B[47m";
  // A move leaves the cursor just right of the new cell: one backspace.
  EXPECT_EQ(SentForKey(0), plain + "\x1B[10;19H " + cursor + "\x1B[10;21H \b");
  EXPECT_EQ(SentForKey(6), plain + "\x1B[10;21H " + cursor + "\x1B[10;23H \b");
  // A drop and a take-back end in the pool, four rows up.
  EXPECT_EQ(SentForKey(1), cursor + "\x1B[10;21HE" + plain + "\x1B[6;21H \x1B[4B\b");
  EXPECT_EQ(SentForKey(2), cursor + "\x1B[10;21H " + plain + "\x1B[6;21HE\x1B[4B\b");
  for (const std::size_t k : {3, 4, 5, 7, 8, 9}) EXPECT_EQ(SentForKey(k), "") << "key " << keys[k];
  for (const std::size_t k : {0, 1, 2, 6}) EXPECT_EQ(PositionedWrites(SentForKey(k)), 2u) << "key " << k;

  // The caller's terminal, decoded, and the local screen have the cursor on
  // the highlighted cell 4.
  platform::TextScreen caller;
  platform::AnsiConsole terminal(caller, {platform::AnsiConsole::Profile::kTerminal, false});
  terminal.Write(t.line.Sent());
  EXPECT_EQ(std::make_pair(caller.CursorRow(), caller.CursorCol()), std::make_pair(10, 23));
  EXPECT_EQ(std::make_pair(t.screen.CursorRow(), t.screen.CursorCol()), std::make_pair(10, 23));
  EXPECT_EQ(caller.At(10, 23).attr, kCursorAttr);
}

TEST_F(BoardTest, TheTimeFiguresAndTheTimeWarningPutTheCursorBackOnTheHighlightedCell) {
  WriteQuoteFile(SmallPuzzle());
  t.door.hooks = &g;        // the game's own time warning
  t.door.Time.TimeUsedRow = 22;  // and its places for the minutes used and left
  t.door.Time.VisitEnd = static_cast<int>(t.clock.Seconds()) + 355;  // 5 minutes left
  // A minute passes in the key wait (4 minutes left), a key, then another
  // (3 left: the warning over the pool's top frame and its pause), a key.
  script = {"<CLOCK+60>", "6", "<CLOCK+60>", "<CLOCK+0>", "<CLOCK+0>", "<CLOCK+0>", "<CLOCK+0>", "6"};
  EXPECT_FALSE(Play());
  ASSERT_EQ(marks.size(), 8u);
  const std::string yellow = "\x1B[1;33m\x1B[40m";
  const std::string cursor = "\x1B[0;30m\x1B[47m";
  EXPECT_EQ(SentForKey(0), yellow + "\x1B[22;60H1 " + yellow + "\x1B[22;73H4 " + cursor + "\x1B[10;19H");
  std::string warned;
  for (std::size_t k = 2; k + 1 < marks.size(); ++k) warned += SentForKey(k);
  EXPECT_NE(warned.find("\x1B[8;25H Warning ! "), std::string::npos);
  const std::string park = cursor + "\x1B[10;21H";  // cell 3, highlighted
  ASSERT_GE(warned.size(), park.size());
  EXPECT_EQ(warned.substr(warned.size() - park.size()), park);
  EXPECT_EQ(t.screen.CursorRow(), 10);
  EXPECT_EQ(t.screen.CursorCol(), 23);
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

TEST_F(BoardTest, RedrawsKeepThePuzzleTheCursorAndTheUndo) {
  WriteQuoteFile(EightyLetters());
  // A few letters in, one taken back, the cursor moved on; the last drop
  // (H on cell 2) can still be undone.
  script = {"T", "6", "H", "!", "H", "6", "6"};
  const std::size_t before = script.size();
  const std::vector<std::string> redraws = {"+", "R", "+", "H", " ", " ",          " ", " ",
                                            " ", " ", " ", " ", " ", "<END_CHAT>", "+", "A"};
  script.insert(script.end(), redraws.begin(), redraws.end());
  script.push_back("+");
  script.push_back("A");
  const std::size_t back_in_colour = script.size();
  script.push_back("+");
  script.push_back("C");
  EXPECT_FALSE(Play());
  ASSERT_EQ(states.size(), back_in_colour + 3);

  const BoardState& reference = states[before];
  EXPECT_EQ(reference.entry.substr(0, 3), "TH ");
  EXPECT_EQ(reference.cell, 5);
  EXPECT_EQ(reference.undo, -1);
  // After R (2 keys), H (2 + 9 help pages), the chat, A twice: the same state;
  // the screen is the same too, but for the monochrome colours after one A.
  for (const std::size_t k : {before + 2, before + 13, before + 14, before + 16, back_in_colour}) {
    const BoardState& st = states[k];
    EXPECT_EQ(st.cell, reference.cell) << k;
    EXPECT_EQ(st.entry, reference.entry) << k;
    EXPECT_EQ(st.pool, reference.pool) << k;
    EXPECT_EQ(st.misses, 1) << k;
    EXPECT_EQ(st.undo, -1) << k;
    EXPECT_TRUE(Cells(st.screen, k != before + 16) == Cells(reference.screen, k != before + 16))
        << k;
  }
  EXPECT_FALSE(Cells(states[before + 16].screen) == Cells(reference.screen));
  EXPECT_EQ(t.door.DisplayMode, 1);
  // The check still counts every letter cell as possible.
  EXPECT_EQ(Text(states.back().screen, 18, 8, 64),
            "2 Correct, 0 Mistakes, 78 Blank out of 80 Possible and 1 Misses.");
}

// Complete games of the 80-letter puzzle: the tally, the explanation and the
// month's total.
struct GameCase {
  const char* name;
  int misses;         // take-backs before the game is played through
  bool swap;          // two letters of one column in each other's rows
  const char* tally;  // row 18 from column 8
  const char* explanation;
  int column;  // where the explanation starts
  int score;
  int perfect;  // PerfectGames afterwards (from 2)
};

class CompleteGameTest : public BoardHarness, public ::testing::WithParamInterface<GameCase> {};

TEST_P(CompleteGameTest, ScoresTheFinishedGrid) {
  const GameCase& c = GetParam();
  WriteQuoteFile(EightyLetters());
  g.Player.PerfectGames = 2;
  for (int i = 0; i < c.misses; ++i) {
    script.push_back("T");
    script.push_back("!");
  }
  autoplay = true;
  if (c.swap) {
    // Column 1 reads T, S, C, A from the top: S and C change places.
    answer = EightyLetters().solution;
    std::swap(answer[24], answer[48]);
  }
  after = {" "};  // cuts the score's pause short
  ASSERT_TRUE(Play());

  EXPECT_EQ(g.EntryGrid.find(' '), std::string::npos);
  const platform::TextScreen& s = t.screen;
  EXPECT_EQ(Text(s, 18, 1, 80),
            std::string(7, ' ') + c.tally + std::string(73 - std::string(c.tally).size(), ' '));
  const std::string expl = c.explanation;
  EXPECT_EQ(Text(s, 19, 1, 80),
            std::string(static_cast<std::size_t>(c.column - 1), ' ') + expl +
                std::string(81 - static_cast<std::size_t>(c.column) - expl.size(), ' '));
  EXPECT_EQ(g.Player.MonthScore, 12345 + c.score);
  EXPECT_EQ(g.Player.PerfectGames, c.perfect);
  EXPECT_EQ(Text(s, 22, 32, 17), std::string(17 - std::to_string(12345 + c.score).size() - 1, ' ') +
                                     t.door.Dollar(std::to_string(12345 + c.score)));
  // The last cell filled lost its highlight.
  EXPECT_EQ(s.At(CellRow(g.CursorCell), Col(g.CursorCell)).attr, kPlainAttr);
}

INSTANTIATE_TEST_SUITE_P(
    Games, CompleteGameTest,
    ::testing::Values(
        GameCase{
            "Perfect", 0, false, "80 Correct, 0 Mistakes, 0 Blank out of 80 Possible and 0 Misses.",
            "You Score 9,000 / 0 Subtracted For 0 Misses And 0 Mistakes / 1000 Bonus.", 4, 9000, 3},
        GameCase{"TwoMisses", 2, false,
                 "80 Correct, 0 Mistakes, 0 Blank out of 80 Possible and 2 Misses.",
                 "You Score 8,000 / 500 Subtracted For 2 Misses And 0 Mistakes / 500 Bonus.", 4,
                 8000, 2},
        GameCase{"FiveMisses", 5, false,
                 "80 Correct, 0 Mistakes, 0 Blank out of 80 Possible and 5 Misses.",
                 "You Score 6,850 / 1250 Subtracted For 5 Misses And 0 Mistakes / 100 Bonus.", 3,
                 6850, 2},
        GameCase{"SixMisses", 6, false,
                 "80 Correct, 0 Mistakes, 0 Blank out of 80 Possible and 6 Misses.",
                 "You Score 6,500 / 1500 Subtracted For 6 Misses And 0 Mistakes / 0 Bonus.", 4,
                 6500, 2},
        GameCase{"LettersInWrongRows", 0, true,
                 "78 Correct, 2 Mistakes, 0 Blank out of 80 Possible and 0 Misses.",
                 "You Score 7,300 / 500 Subtracted For 0 Misses And 2 Mistakes / 0 Bonus.", 4, 7300,
                 2}),
    [](const ::testing::TestParamInfo<GameCase>& p) { return std::string(p.param.name); });

TEST_F(BoardTest, LowerCaseLettersPlayTheWholePuzzle) {
  WriteQuoteFile(EightyLetters());
  autoplay = true;
  lower_case = true;
  after = {" "};
  ASSERT_TRUE(Play());
  EXPECT_EQ(g.EntryGrid, g.SolutionGrid);
  EXPECT_EQ(g.Player.MonthScore, 12345 + 9000);
}

TEST_F(BoardTest, ANegativeScoreIsShownAndAddedAsZero) {
  WriteQuoteFile(MakePuzzle({"HI"}));
  for (int i = 0; i < 10; ++i) {
    script.push_back("H");
    script.push_back("!");
  }
  autoplay = true;
  after = {" "};
  ASSERT_TRUE(Play());
  EXPECT_EQ(Text(t.screen, 18, 8, 63),
            "2 Correct, 0 Mistakes, 0 Blank out of 2 Possible and 10 Misses.");
  EXPECT_EQ(Text(t.screen, 19, 6, 69),
            "You Score 0 / 2500 Subtracted For 10 Misses And 0 Mistakes / 0 Bonus.");
  EXPECT_EQ(g.Player.MonthScore, 12345);
}

TEST_F(BoardTest, QuittingHalfWayScoresTheBoardAsItStands) {
  WriteQuoteFile(EightyLetters());
  autoplay = true;
  fill_limit = 40;
  after = {"+", "Q", "x", "Y"};
  EXPECT_FALSE(Play());  // stops in the score's pause, before the game-over prompt
  const platform::TextScreen& asking = states[states.size() - 2].screen;
  EXPECT_EQ(Text(asking, 19, 29, 22), "Quit Game [Y]es / [N]o");
  EXPECT_EQ(asking.At(19, 40).attr, 0x0F);
  EXPECT_EQ(Text(t.screen, 18, 8, 65),
            "40 Correct, 0 Mistakes, 40 Blank out of 80 Possible and 0 Misses.");
  EXPECT_EQ(Text(t.screen, 19, 6, 69),
            "You Score 4,000 / 0 Subtracted For 0 Misses And 0 Mistakes / 0 Bonus.");
  EXPECT_EQ(g.Player.MonthScore, 12345 + 4000);
  EXPECT_EQ(g.Player.PerfectGames, 0);
}

TEST_F(BoardTest, NotQuittingGivesTheCommandLineBack) {
  WriteQuoteFile(EightyLetters());
  script = {"+", "Q", "n", "T"};
  EXPECT_FALSE(Play());
  ASSERT_EQ(states.size(), 5u);
  EXPECT_EQ(Text(states[3].screen, 19, 1, 80), CommandLineText() + std::string(10, ' '));
  EXPECT_EQ(g.EntryGrid[0], 'T');
  EXPECT_EQ(g.Player.MonthScore, 12345);
}

TEST_F(BoardTest, EveryShippedPuzzlePlaysToAPerfectScore) {
  const std::string shipped = std::string(LT_DATA_DIR) + "/LETRTIDE.QTS";
  ASSERT_TRUE(platform::FileExists(shipped));
  EXPECT_TRUE(common::CheckQuoteFile(shipped).empty());
  WriteBytes("LETRTIDE.QTS", ReadBytes(shipped));
  const int records = common::CountQuoteRecords("LETRTIDE.QTS");
  EXPECT_GE(records, 366);
  for (int n = 1; n <= records; ++n) {
    g.PlayDay = n;
    // A fresh hour at ten in the morning for each puzzle: the fake clock runs
    // on with every key, and a year of puzzles would run past midnight.
    t.clock.Set(36000.0);
    int minutes = 60;
    t.door.SetTimes(minutes);
    const std::int32_t month = g.Player.MonthScore;
    autoplay = true;
    after = {" "};
    ASSERT_TRUE(Play()) << "record " << n;
    EXPECT_EQ(g.EntryGrid, g.SolutionGrid) << "record " << n;
    EXPECT_EQ(g.Player.MonthScore - month, 100 * g.LetterCells + 1000) << "record " << n;
    keys_typed = 0;
  }
}

}  // namespace
}  // namespace lt::test
