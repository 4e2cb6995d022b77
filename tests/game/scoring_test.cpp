// Scoring a grid: the tally, the explanation, their centring and the month's
// total, on grids set up cell by cell.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/game/board_harness.h"

namespace lt::test {
namespace {

class ScoringTest : public BoardHarness {
 protected:
  // `letters` letter cells (all "A"), filled with `correct` right letters,
  // then `mistakes` wrong ones, the rest blank.
  void SetGrid(int letters, int correct, int mistakes, int misses) {
    g.SolutionGrid.assign(common::kGridCells, common::kBlockCell);
    g.EntryGrid.assign(common::kGridCells, common::kBlockCell);
    for (int i = 0; i < letters; ++i) {
      const auto k = static_cast<std::size_t>(i);
      g.SolutionGrid[k] = 'A';
      g.EntryGrid[k] = i < correct ? 'A' : i < correct + mistakes ? 'B' : ' ';
    }
    g.LetterCells = letters;
    g.Misses = misses;
  }
};

struct ScoreCase {
  const char* name;
  int letters, correct, mistakes, misses;
  int tally_column;
  const char* tally;
  int column;
  const char* explanation;
  int score;
};

class FinalScoreTest : public ScoringTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(FinalScoreTest, ShowsBothLinesCentredAndAddsTheScore) {
  const ScoreCase& c = GetParam();
  SetGrid(c.letters, c.correct, c.mistakes, c.misses);
  g.Player.PerfectGames = 4;
  script = {" "};  // cuts the pause short
  g.ScorePuzzle(-1);

  const std::string tally = c.tally;
  EXPECT_EQ(Text(t.screen, 18, 1, 80),
            std::string(static_cast<std::size_t>(c.tally_column - 1), ' ') + tally +
                std::string(81 - static_cast<std::size_t>(c.tally_column) - tally.size(), ' '));
  const std::string expl = c.explanation;
  const std::string row19 =
      std::string(static_cast<std::size_t>(c.column - 1), ' ') + expl + std::string(80, ' ');
  EXPECT_EQ(Text(t.screen, 19, 1, 80), row19.substr(0, 80));
  EXPECT_EQ(g.Player.MonthScore, 12345 + c.score);
  EXPECT_EQ(g.Player.PerfectGames, 4);
  // Numbers bright white, words yellow, joints brown, all on black.
  EXPECT_EQ(t.screen.At(18, c.tally_column).attr, 0x0F);
  EXPECT_EQ(t.screen.At(18, c.tally_column + static_cast<int>(tally.find(" Correct")) + 1).attr,
            0x0E);
  EXPECT_EQ(t.screen.At(18, c.tally_column + static_cast<int>(tally.find(", "))).attr, 0x06);
  EXPECT_EQ(t.screen.At(19, c.column).attr, 0x0E);
  EXPECT_EQ(t.screen.At(19, c.column + 10).attr, 0x0F);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, FinalScoreTest,
    ::testing::Values(
        ScoreCase{"OneWrongLetter", 80, 79, 1, 0, 8,
                  "79 Correct, 1 Mistakes, 0 Blank out of 80 Possible and 0 Misses.", 4,
                  "You Score 7,650 / 250 Subtracted For 0 Misses And 1 Mistakes / 0 Bonus.", 7650},
        ScoreCase{"BlanksMistakesAndAMiss", 80, 75, 3, 1, 8,
                  "75 Correct, 3 Mistakes, 2 Blank out of 80 Possible and 1 Misses.", 4,
                  "You Score 6,500 / 1000 Subtracted For 1 Misses And 3 Mistakes / 0 Bonus.", 6500},
        // 65 characters start at 7.5, rounded to 8; 68 at 6.
        ScoreCase{"OddLengthAndNegativeScore", 96, 10, 0, 5, 8,
                  "10 Correct, 0 Mistakes, 86 Blank out of 96 Possible and 5 Misses.", 6,
                  "You Score 0 / 1250 Subtracted For 5 Misses And 0 Mistakes / 0 Bonus.", 0},
        // Far beyond what 16 bits hold: the deduction shown is the true product.
        ScoreCase{"FortyThousandMisses", 80, 80, 0, 40000, 6,
                  "80 Correct, 0 Mistakes, 0 Blank out of 80 Possible and 40000 Misses.", 2,
                  "You Score 0 / 10000000 Subtracted For 40000 Misses And 0 Mistakes / 0 Bonus.",
                  0},
        // A line too long to centre starts at column 1.
        ScoreCase{
            "MostMissesThereCanBe", 80, 80, 0, INT_MAX, 4,
            "80 Correct, 0 Mistakes, 0 Blank out of 80 Possible and 2147483647 Misses.", 1,
            "You Score 0 / 536870911750 Subtracted For 2147483647 Misses And 0 Mistakes / 0 Bonus.",
            0}),
    [](const ::testing::TestParamInfo<ScoreCase>& p) { return std::string(p.param.name); });

TEST_F(ScoringTest, APerfectGameCountsAndTheMonthTotalStaysInItsField) {
  SetGrid(80, 80, 0, 0);
  g.Player.MonthScore = 2147480000;
  g.Player.PerfectGames = 32767;
  script = {" "};
  g.ScorePuzzle(-1);
  EXPECT_EQ(Text(t.screen, 19, 4, 72),
            "You Score 9,000 / 0 Subtracted For 0 Misses And 0 Mistakes / 1000 Bonus.");
  EXPECT_EQ(g.Player.MonthScore, INT_MAX);
  EXPECT_EQ(g.Player.PerfectGames, 32767);
  EXPECT_EQ(Text(t.screen, 22, 32, 17), "    2,147,483,647");

  SetGrid(80, 80, 0, 0);
  g.Player.PerfectGames = 1;
  script = {" "};
  g.ScorePuzzle(-1);
  EXPECT_EQ(g.Player.PerfectGames, 2);
}

// A perfect grid of 80 letters with 0 to 6 take-backs: each bound of the
// bonus table, and only the game without any counts as perfect.
TEST_F(ScoringTest, ThePerfectGridBonusFallsWithEveryBoundOfTakeBacks) {
  struct Case {
    int misses;
    int bonus;
  };
  const Case cases[] = {{0, 1000}, {1, 500}, {2, 500}, {3, 300}, {4, 300}, {5, 100}, {6, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.misses);
    SetGrid(80, 80, 0, c.misses);
    g.Player.MonthScore = 12345;
    g.Player.PerfectGames = 4;
    script = {" "};
    g.ScorePuzzle(-1);
    const int score = 8000 - 250 * c.misses + c.bonus;
    EXPECT_EQ(g.Player.MonthScore, 12345 + score);
    EXPECT_EQ(g.Player.PerfectGames, c.misses == 0 ? 5 : 4);
    const std::string shown = Text(t.screen, 19, 1, 80);
    EXPECT_NE(shown.find(" / " + std::to_string(250 * c.misses) + " Subtracted For " +
                         std::to_string(c.misses) + " Misses And 0 Mistakes / " +
                         std::to_string(c.bonus) + " Bonus."),
              std::string::npos)
        << shown;
  }
}

TEST_F(ScoringTest, TheInterimCheckShowsTheCountsForFifteenSecondsAndChangesNothing) {
  SetGrid(80, 0, 0, 0);
  const double start = t.clock.Timeline();
  t.waiter.on_wait = [&] {
    if (t.clock.Timeline() - start < 14.9) {
      EXPECT_EQ(Text(t.screen, 18, 8, 64),
                "0 Correct, 0 Mistakes, 80 Blank out of 80 Possible and 0 Misses.");
    }
  };
  g.ScorePuzzle(0);
  EXPECT_NEAR(t.clock.Timeline() - start, 15.0, 0.1);
  EXPECT_EQ(Text(t.screen, 18, 1, 80), std::string(80, ' '));
  EXPECT_EQ(Text(t.screen, 19, 1, 80), std::string(80, ' '));
  EXPECT_EQ(g.Player.MonthScore, 12345);

  // A key cuts it short; any mode but -1 is the check.
  SetGrid(80, 40, 2, 3);
  std::string shown;
  t.waiter.on_wait = [&] { shown = Text(t.screen, 18, 8, 65); };
  t.line.Receive("x", 3.0);
  const double again = t.clock.Timeline();
  g.ScorePuzzle(1);
  EXPECT_NEAR(t.clock.Timeline() - again, 3.0, 0.1);
  EXPECT_EQ(shown, "40 Correct, 2 Mistakes, 38 Blank out of 80 Possible and 3 Misses.");
  EXPECT_EQ(Text(t.screen, 18, 1, 80), std::string(80, ' '));
  EXPECT_EQ(g.Player.MonthScore, 12345);
}

// A solved board is signed with the author on the frame's bottom line, while
// the score stands; a board quit with blanks, or a record without a text,
// is not. Bytes that would act on a terminal show as blanks.
TEST_F(ScoringTest, ASolvedPuzzleShowsItsAuthorUnderTheGrid) {
  struct Case {
    std::string text;  // the record's text field
    int correct, mistakes;
    std::string row17;  // columns 15-65 afterwards; "" for untouched
  };
  const std::vector<Case> cases = {
      {"Benjamin Franklin", 70, 10, std::string(15, ' ') + " - Benjamin Franklin " +
                                        std::string(15, ' ')},
      {"  Lao Tzu", 80, 0, std::string(20, ' ') + " - Lao Tzu " + std::string(20, ' ')},
      {"Moli\x8Are \x1B[2J\xFF", 80, 0,
       std::string(17, ' ') + " - Moli\x8Are  [2J  " + std::string(17, ' ')},
      {"Benjamin Franklin", 70, 0, ""},  // quit with ten blanks
      {"", 80, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    t.screen.ClearWindow();
    SetGrid(80, c.correct, c.mistakes, 0);
    g.RecordBuffer.text = c.text;
    g.RecordBuffer.text.resize(common::kQuoteTextSize, ' ');
    script = {" "};
    g.ScorePuzzle(-1);
    if (c.row17.empty()) {
      EXPECT_EQ(Text(t.screen, 17, 1, 80), std::string(80, ' '));
      continue;
    }
    EXPECT_EQ(Text(t.screen, 17, 15, 51), c.row17);
    const int dash = 15 + static_cast<int>(c.row17.find('-'));
    EXPECT_EQ(t.screen.At(17, dash).attr, 0x06);
    EXPECT_EQ(t.screen.At(17, dash + 2).attr, 0x0E);
    // The score lines are there beside it.
    EXPECT_NE(Text(t.screen, 19, 1, 80).find("You Score"), std::string::npos);
  }
}

}  // namespace
}  // namespace lt::test
