// Four nodes of a multi-node board playing at once on the same files, each
// with its own caller, drop directory and node number.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/door_directory.h"
#include "tests/e2e/perfect_play.h"
#include "tests/e2e/visit_harness.h"
#include "tests/e2e/visit_steps.h"

namespace lt::e2e {
namespace {

TEST(NodesTest, FourNodesPlayAtOnceAndEveryRecordIsRight) {
  ASSERT_TRUE(HaveFaketime());
  DoorDirectory dir;
  dir.config.multi_node = "Y";
  dir.WriteConfig();
  const std::vector<std::string> callers = {"ANN OTHER", "BO RIVERS", "CY NORTH", "DEE WATERS"};
  std::vector<std::unique_ptr<DoorRun>> runs;
  for (int n = 1; n <= 4; ++n) {
    dir.SetNode(n, "NODE" + std::to_string(n) + "\\");
    dir.WriteDoorSys(callers[static_cast<std::size_t>(n - 1)], 45, "NODE" + std::to_string(n));
  }
  for (int n = 1; n <= 4; ++n) {
    DoorRun::Options options;
    options.faketime = kMidMonth;
    options.env = {{"LTNODE", std::to_string(n)}};
    runs.push_back(std::make_unique<DoorRun>(dir.path(), options));
  }
  const auto all = [&](const std::function<::testing::AssertionResult(DoorRun&)>& step) {
    for (auto& run : runs) ASSERT_TRUE(step(*run));
  };
  all([](DoorRun& r) { return ToMenu(r); });
  all([](DoorRun& r) { return ToBoard(r); });
  const std::string keys = PerfectKeys(dir.Puzzle(15));
  for (auto& run : runs) run->Send(keys);
  all([&](DoorRun& r) {
    if (!r.WaitForText(kScoreLine, 19)) return ::testing::AssertionFailure() << Screen(r);
    if (!r.SendUntil(" ", [&] { return r.CallerShows(kCheckQuestion, 19); }))
      return ::testing::AssertionFailure() << Screen(r);
    return ::testing::AssertionSuccess();
  });
  for (auto& run : runs) run->Send("n");
  all([](DoorRun& r) { return EndAtGameOver(r, false); });

  const int score = 100 * LetterCellCount(dir.Puzzle(15)) + 1000;
  const auto players = dir.Players();
  ASSERT_EQ(players.size(), 4u);
  std::set<std::string> names;
  for (const auto& p : players) {
    names.insert(Trim(p.PlayerName));
    EXPECT_EQ(p, MakePlayer(Trim(p.PlayerName), score, 1, kMidMonthDate, PlayMapWith({15}), 0, 1));
  }
  EXPECT_EQ(names, std::set<std::string>(callers.begin(), callers.end()));
  const common::ChampionRecord champ = dir.Champion();
  EXPECT_TRUE(names.count(Trim(champ.TopName)) == 1) << champ.TopName;
  EXPECT_EQ(champ.TopScore, static_cast<std::int64_t>(score) * 10000);
  EXPECT_FALSE(dir.Has("LETRTIDE.TMP"));

  const auto log = dir.LogLines();
  ASSERT_EQ(log.size(), 12u) << dir.Read("LETRTIDE.LOG");
  for (std::size_t i = 0; i < 12; i += 3) {
    EXPECT_EQ(log[i], std::string(58, '='));
    EXPECT_EQ(log[i + 1].substr(0, 4), "IN: ");
    EXPECT_EQ(log[i + 2].substr(11), "Normal Exit");
  }
  const auto plain = CrLfLines(dir.Read("LTBULL.TXT"));
  ASSERT_EQ(plain.size(), 15u) << dir.Read("LTBULL.TXT");
  for (int k = 0; k < 4; ++k) EXPECT_EQ(plain[static_cast<std::size_t>(10 + k)].substr(0, 5), "  " + std::to_string(k + 1) + ". ");
}

}  // namespace
}  // namespace lt::e2e
