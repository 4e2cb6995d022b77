// The scoring rule's figures, worked out on grids without a screen.

#include "game/score_rule.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "common/quote_record.h"

namespace lt::game {
namespace {

constexpr char B = common::kBlockCell;

struct RuleCase {
  const char* name;
  std::string solution;
  std::string entry;
  int misses;
  ScoreFigures figures;
};

class ScoreRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ScoreRuleTest, GivesTheFigures) {
  const RuleCase& c = GetParam();
  EXPECT_EQ(ScoreGrid(c.solution, c.entry, c.misses), c.figures);
}

// Figures: correct, mistakes, blanks, bonus, deduction, score, perfect.
INSTANTIATE_TEST_SUITE_P(
    Grids, ScoreRuleTest,
    ::testing::Values(
        // Block cells are never counted, whatever the entry holds there.
        RuleCase{"PerfectAmongBlocks", {'A', B, 'B', B, 'C'}, {'A', 'X', 'B', ' ', 'C'}, 0,
                 {3, 0, 0, 1000, 0, 1300, true}},
        RuleCase{"OneWrongLetterNoBonus", "ABCD", "ABCE", 0, {3, 1, 0, 0, 250, 50, false}},
        RuleCase{"ABlankNoBonus", "ABCD", "ABC ", 0, {3, 0, 1, 0, 0, 300, false}},
        // Comparison is exact: a lower-case letter is a mistake.
        RuleCase{"CaseCounts", "AB", "Ab", 0, {1, 1, 0, 0, 250, 0, false}},
        RuleCase{"TwoTakeBacks", "ABCDEFGHIJ", "ABCDEFGHIJ", 2, {10, 0, 0, 500, 500, 1000, false}},
        RuleCase{"FourTakeBacks", "ABCDEFGHIJ", "ABCDEFGHIJ", 4, {10, 0, 0, 300, 1000, 300, false}},
        RuleCase{"FiveTakeBacks", "ABCDEFGHIJ", "ABCDEFGHIJ", 5, {10, 0, 0, 100, 1250, 0, false}},
        // Below zero the score is 0; the deduction stays the true product.
        RuleCase{"ManyTakeBacksOnAShortGrid", "AB", "AB", 9, {2, 0, 0, 0, 2250, 0, false}},
        RuleCase{"MostTakeBacksThereCanBe", "A", " ", INT_MAX,
                 {0, 0, 1, 0, 250LL * INT_MAX, 0, false}},
        // An empty grid: nothing right, so nothing scored.
        RuleCase{"AllBlank", "ABC", "   ", 0, {0, 0, 3, 0, 0, 0, false}}),
    [](const ::testing::TestParamInfo<RuleCase>& p) { return std::string(p.param.name); });

TEST(BonusForTest, FallsAtEachBound) {
  const int misses[] = {-1, 0, 1, 2, 3, 4, 5, 6, 100};
  const std::int64_t bonus[] = {1000, 1000, 500, 500, 300, 300, 100, 0, 0};
  for (std::size_t i = 0; i < std::size(misses); ++i) {
    EXPECT_EQ(BonusFor(misses[i]), bonus[i]) << misses[i];
  }
}

}  // namespace
}  // namespace lt::game
