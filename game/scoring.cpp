// Scoring a puzzle: the tally of right, wrong and blank cells, and in the
// final mode the game's score with its explanation, added to the caller's
// month.
//
// Every product and sum is worked out in 64 bits, so no number of take-backs
// or mistakes can overflow; the shown deduction is the true product, and a
// score below zero is shown and added as 0. The month total stays within its
// 32-bit field, and the perfect-game count within its 16-bit one.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/game.h"

namespace lt::game {

namespace {

constexpr std::int64_t kPointsPerLetter = 100;
constexpr std::int64_t kPenaltyPerMiss = 250;
constexpr std::int64_t kPenaltyPerMistake = 250;
constexpr int kTallyRow = 18;
constexpr int kExplanationRow = 19;
constexpr double kScorePause = 15.0;

// Bonus by take-backs, for a grid without blanks or wrong letters.
std::int64_t BonusFor(int misses) {
  if (misses <= 0) return 1000;
  if (misses <= 2) return 500;
  if (misses <= 4) return 300;
  if (misses == 5) return 100;
  return 0;
}

// Start column of a line of `length` characters centred on column 40; a half
// goes to the even neighbour (63 -> 8, 65 -> 8, 61 -> 10). A line too long to
// be centred starts at column 1.
int CentredColumn(std::size_t length) {
  const double c = std::nearbyint(40.0 - static_cast<double>(length) / 2.0);
  return c < 1.0 ? 1 : static_cast<int>(c);
}

struct Piece {
  std::string text;
  int fg;
};

// Writes the pieces as one line on background 0: the first at (row, column
// centred on the whole line's length), the rest at the cursor.
void WriteCentred(doorkit::DoorKit& door, int row, const std::vector<Piece>& pieces) {
  std::size_t length = 0;
  for (const Piece& p : pieces) length += p.text.size();
  const int col = CentredColumn(length);
  bool first = true;
  for (const Piece& p : pieces) {
    door.OutText = p.text;
    if (first) {
      door.PrintAt(row, col, p.fg, 0, 0);
      first = false;
    } else {
      door.PrintHere(p.fg, 0);
    }
  }
}

}  // namespace

void Game::ScorePuzzle(int mode) {
  int correct = 0;
  int mistakes = 0;
  int blanks = 0;
  for (std::size_t i = 0; i < kGridCells; ++i) {
    const char s = SolutionGrid[i];
    if (s == kBlockCell) continue;
    const char e = EntryGrid[i];
    if (e == ' ') {
      ++blanks;
    } else if (e == s) {
      ++correct;
    } else {
      ++mistakes;
    }
  }

  door.OutText.clear();
  door.PrintHere(-1, 0);
  door.ClearLine(kTallyRow, 1, kExplanationRow);

  WriteCentred(door, kTallyRow,
               {{std::to_string(correct), 15},
                {" Correct", 14},
                {", ", 6},
                {std::to_string(mistakes), 15},
                {" Mistakes", 14},
                {", ", 6},
                {std::to_string(blanks), 15},
                {" Blank ", 14},
                {"out of ", 6},
                {std::to_string(LetterCells), 15},
                {" Possible", 14},
                {" and ", 6},
                {std::to_string(Misses), 15},
                {" Misses", 14},
                {".", 6}});

  if (mode != -1) {
    door.TimeDelay(kScorePause, -1);
    door.OutText.clear();
    door.PrintHere(-1, 0);
    door.ClearLine(kTallyRow, 1, kExplanationRow);
    return;
  }

  std::int64_t bonus = 0;
  if (blanks == 0 && mistakes == 0) {
    bonus = BonusFor(Misses);
    if (Misses <= 0 && Player.PerfectGames < std::numeric_limits<std::int16_t>::max()) {
      ++Player.PerfectGames;
    }
  }
  const std::int64_t deduction = kPenaltyPerMiss * static_cast<std::int64_t>(Misses) +
                                 kPenaltyPerMistake * static_cast<std::int64_t>(mistakes);
  std::int64_t score = kPointsPerLetter * correct - deduction + bonus;
  if (score < 0) score = 0;

  WriteCentred(door, kExplanationRow,
               {{"You Score ", 14},
                {door.Dollar(std::to_string(score)), 15},
                {" / ", 6},
                {std::to_string(deduction), 15},
                {" Subtracted For ", 14},
                {std::to_string(Misses), 15},
                {" Misses", 14},
                {" And ", 14},
                {std::to_string(mistakes), 15},
                {" Mistakes", 14},
                {" / ", 6},
                {std::to_string(bonus), 15},
                {" Bonus", 14},
                {".", 6}});

  // A solved puzzle (the quit question never leaves a board without blanks)
  // is signed with its author while the score stands.
  if (blanks == 0) ShowQuoteAuthor();

  std::int64_t total = static_cast<std::int64_t>(Player.MonthScore) + score;
  if (total < 0) total = 0;
  if (total > std::numeric_limits<std::int32_t>::max())
    total = std::numeric_limits<std::int32_t>::max();
  Player.MonthScore = static_cast<std::int32_t>(total);
  ShowMonthlyScore();
  door.TimeDelay(kScorePause, -1);
}

}  // namespace lt::game
