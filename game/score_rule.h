#pragma once
// The rule that scores a puzzle grid: the cells counted against the hidden
// quotation and, for the final scoring, the bonus, the deduction and the
// score. Pure: no screen, no player record; scoring.cpp draws the figures and
// adds the score to the caller's month.
//
// Every product and sum is worked out in 64 bits, so no number of take-backs
// or mistakes can overflow; the deduction is the true product, and a score
// below zero is 0.

#include <cstdint>
#include <string_view>

namespace lt::game {

inline constexpr std::int64_t kPointsPerLetter = 100;
inline constexpr std::int64_t kPenaltyPerMiss = 250;
inline constexpr std::int64_t kPenaltyPerMistake = 250;

struct ScoreFigures {
  int correct = 0;
  int mistakes = 0;
  int blanks = 0;
  std::int64_t bonus = 0;
  std::int64_t deduction = 0;
  std::int64_t score = 0;
  // A finished grid with every letter right and no take-backs.
  bool perfect = false;

  bool operator==(const ScoreFigures&) const = default;
};

// Bonus by take-backs, for a grid without blanks or wrong letters.
std::int64_t BonusFor(int misses);

// Counts the letter cells of `solution` (block cells skipped) against
// `entry`, a blank being an empty cell, and works out the final figures for
// `misses` take-backs. The two grids are the same length.
ScoreFigures ScoreGrid(std::string_view solution, std::string_view entry, int misses);

}  // namespace lt::game
