// Scoring a puzzle on the screen: the tally of right, wrong and blank cells,
// and in the final mode the game's score with its explanation, added to the
// caller's month. The figures come from the rule in score_rule.h; this file
// draws them.
//
// The month total stays within its 32-bit field, and the perfect-game count
// within its 16-bit one.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/score_rule.h"

namespace lt::game {

namespace {

constexpr int kTallyRow = 18;
constexpr int kExplanationRow = 19;
constexpr double kScorePause = 15.0;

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
    if (first) {
      door.PrintAt(p.text, row, col, p.fg, 0, 0);
      first = false;
    } else {
      door.PrintHere(p.text, p.fg, 0);
    }
  }
}

// Black background from here on, rows 18 and 19 wiped.
void ClearScoreLines(doorkit::DoorKit& door) {
  door.PrintHere("", -1, 0);
  door.ClearLine(kTallyRow, 1, kExplanationRow);
}

void DrawTally(doorkit::DoorKit& door, const ScoreFigures& f, int letter_cells, int misses) {
  WriteCentred(door, kTallyRow,
               {{std::to_string(f.correct), 15},
                {" Correct", 14},
                {", ", 6},
                {std::to_string(f.mistakes), 15},
                {" Mistakes", 14},
                {", ", 6},
                {std::to_string(f.blanks), 15},
                {" Blank ", 14},
                {"out of ", 6},
                {std::to_string(letter_cells), 15},
                {" Possible", 14},
                {" and ", 6},
                {std::to_string(misses), 15},
                {" Misses", 14},
                {".", 6}});
}

void DrawExplanation(doorkit::DoorKit& door, const ScoreFigures& f, int misses) {
  WriteCentred(door, kExplanationRow,
               {{"You Score ", 14},
                {door.Dollar(std::to_string(f.score)), 15},
                {" / ", 6},
                {std::to_string(f.deduction), 15},
                {" Subtracted For ", 14},
                {std::to_string(misses), 15},
                {" Misses", 14},
                {" And ", 14},
                {std::to_string(f.mistakes), 15},
                {" Mistakes", 14},
                {" / ", 6},
                {std::to_string(f.bonus), 15},
                {" Bonus", 14},
                {".", 6}});
}

}  // namespace

void Game::ScorePuzzle(int mode) {
  const ScoreFigures f = ScoreGrid(SolutionGrid, EntryGrid, Misses);

  ClearScoreLines(door);
  DrawTally(door, f, LetterCells, Misses);

  if (mode != -1) {
    door.TimeDelay(kScorePause, -1);
    ClearScoreLines(door);
    return;
  }

  if (f.perfect && Player.PerfectGames < std::numeric_limits<std::int16_t>::max()) {
    ++Player.PerfectGames;
  }
  DrawExplanation(door, f, Misses);

  // A solved puzzle (the quit question never leaves a board without blanks)
  // is signed with its author while the score stands.
  if (f.blanks == 0) ShowQuoteAuthor();

  std::int64_t total = static_cast<std::int64_t>(Player.MonthScore) + f.score;
  if (total < 0) total = 0;
  if (total > std::numeric_limits<std::int32_t>::max())
    total = std::numeric_limits<std::int32_t>::max();
  Player.MonthScore = static_cast<std::int32_t>(total);
  if (LeaguePuzzle) QueueLeagueResult(f.score, f.perfect);
  ShowMonthlyScore();
  door.TimeDelay(kScorePause, -1);
}

}  // namespace lt::game
