// The rule that scores a puzzle grid (see score_rule.h).

#include "game/score_rule.h"

#include <cstddef>

#include "common/quote_record.h"

namespace lt::game {

// Steps by take-backs: 2 still earn 500, 3 earn 300, 6 earn nothing.
std::int64_t BonusFor(int misses) {
  if (misses <= 0) return 1000;
  if (misses <= 2) return 500;
  if (misses <= 4) return 300;
  if (misses == 5) return 100;
  return 0;
}

ScoreFigures ScoreGrid(std::string_view solution, std::string_view entry, int misses) {
  ScoreFigures f;
  for (std::size_t i = 0; i < solution.size() && i < entry.size(); ++i) {
    const char s = solution[i];
    if (s == common::kBlockCell) continue;
    const char e = entry[i];
    if (e == ' ') {
      ++f.blanks;
    } else if (e == s) {
      ++f.correct;
    } else {
      ++f.mistakes;
    }
  }
  // One blank or wrong letter forfeits the bonus and the perfect mark; both keep their defaults.
  if (f.blanks == 0 && f.mistakes == 0) {
    f.bonus = BonusFor(misses);
    f.perfect = misses <= 0;
  }
  f.deduction = kPenaltyPerMiss * static_cast<std::int64_t>(misses) +
                kPenaltyPerMistake * static_cast<std::int64_t>(f.mistakes);
  // Three right, two wrong and one take-back give 300 - 750 = -450, stored as 0, while `deduction`
  // still reports 750. Blanks cost no points themselves.
  f.score = kPointsPerLetter * f.correct - f.deduction + f.bonus;
  if (f.score < 0) f.score = 0;
  return f;
}

}  // namespace lt::game
