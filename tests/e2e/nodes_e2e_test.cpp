// Nodes of a multi-node board playing at once on the same files, each with
// its own caller, drop directory and node number: the node from the
// environment variable, from the command line, or from the drop file.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/node_table.h"
#include "tests/e2e/door_directory.h"
#include "tests/e2e/perfect_play.h"
#include "tests/e2e/visit_harness.h"
#include "tests/e2e/visit_steps.h"

namespace lt::e2e {
namespace {

// Each test prepares one shared door directory, starts several door processes in it, and takes
// them all through a step before the next step begins, so the visits overlap from menu to exit.
// Every caller solves the same puzzle with the same keys, which makes each expected score
// computable from the puzzle's letter cells. Only after all the runs have ended are the player
// records, champion and log read back and compared. Mixed-up callers, lost records or interleaved
// log entries would show there.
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
  // Every node's directory and drop file is in place before the first door starts, because all the
  // doors share this directory.
  for (int n = 1; n <= 4; ++n) {
    DoorRun::Options options;
    options.faketime = kMidMonth;
    options.env = {{"LTNODE", std::to_string(n)}};
    runs.push_back(std::make_unique<DoorRun>(dir.path(), options));
  }
  // Works as a barrier: a step has finished on all the runs before the next call to this helper
  // starts.
  const auto all = [&](const std::function<::testing::AssertionResult(DoorRun&)>& step) {
    for (auto& run : runs) ASSERT_TRUE(step(*run));
  };
  all([](DoorRun& r) { return ToMenu(r); });
  all([](DoorRun& r) { return ToBoard(r); });
  const std::string keys = PerfectKeys(dir.Puzzle(15));
  // The keys go to every door before any result is awaited, so the games run side by side instead
  // of one after another.
  for (auto& run : runs) run->Send(keys);
  all([&](DoorRun& r) {
    if (!r.WaitForText(kScoreLine, 19)) return ::testing::AssertionFailure() << Screen(r);
    if (!r.SendUntil(" ", [&] { return r.CallerShows(kCheckQuestion, 19); }))
      return ::testing::AssertionFailure() << Screen(r);
    return ::testing::AssertionSuccess();
  });
  // Again sent to all first, so that the doors finish and update the shared files close together.
  for (auto& run : runs) run->Send("n");
  all([](DoorRun& r) { return EndAtGameOver(r, false); });

  // With 60 letter cells, for example, this gives 100 * 60 + 1000 = 7000.
  const int score = 100 * LetterCellCount(dir.Puzzle(15)) + 1000;
  const auto players = dir.Players();
  ASSERT_EQ(players.size(), 4u);
  std::set<std::string> names;
  for (const auto& p : players) {
    // Records may stand in any order, so names are collected in a set; a caller stored twice would
    // leave fewer than four names and fail the comparison below.
    names.insert(Trim(p.PlayerName));
    EXPECT_EQ(p, MakePlayer(Trim(p.PlayerName), score, 1, kMidMonthDate, PlayMapWith({15}), 0, 1));
  }
  EXPECT_EQ(names, std::set<std::string>(callers.begin(), callers.end()));
  const common::ChampionRecord champ = dir.Champion();
  // All four callers tie on score, so whichever of them became champion is accepted.
  EXPECT_TRUE(names.count(Trim(champ.TopName)) == 1) << champ.TopName;
  // The champion's score is held multiplied by 10000, unlike the player's: 7000 becomes 70000000.
  EXPECT_EQ(champ.TopScore, static_cast<std::int64_t>(score) * 10000);
  EXPECT_FALSE(dir.Has("LETRTIDE.TMP"));

  const auto log = dir.LogLines();
  ASSERT_EQ(log.size(), 12u) << dir.Read("LETRTIDE.LOG");
  // Four visits of three lines each: checking at fixed offsets also proves that no visit's lines
  // were split by another's.
  for (std::size_t i = 0; i < 12; i += 3) {
    EXPECT_EQ(log[i], std::string(58, '='));
    EXPECT_EQ(log[i + 1].substr(0, 4), "IN: ");
    EXPECT_EQ(log[i + 2].substr(11), "Normal Exit");
  }
  const auto plain = CrLfLines(dir.Read("LTBULL.TXT"));
  ASSERT_EQ(plain.size(), 15u) << dir.Read("LTBULL.TXT");
  for (int k = 0; k < 4; ++k) EXPECT_EQ(plain[static_cast<std::size_t>(10 + k)].substr(0, 5), "  " + std::to_string(k + 1) + ". ");
}

// Two callers at once on nodes 2 and 7 of a board that sets no node
// variable: the node comes only from the command line (-N; each DOOR.SYS's
// own node field says 1), or only from DOOR.SYS line 4 (-D names each node's
// file). Node 7 keeps a new table's port value 0000, which a FOSSIL run does
// not need. Each caller ends with their own record, log entry and score.
TEST(NodesTest, TwoNodesFromTheCommandLineOrTheDropFileKeepTheirOwnCallers) {
  ASSERT_TRUE(HaveFaketime());
  struct Case {
    std::string what;
    bool node_from_drop_file;
  };
  for (const Case& c : {Case{"-N", false}, Case{"DOOR.SYS line 4", true}}) {
    SCOPED_TRACE(c.what);
    // A fresh directory for each case, so the second does not start from the records the first
    // left.
    DoorDirectory dir;
    dir.config.multi_node = "Y";
    dir.WriteConfig();
    const std::vector<int> nodes = {2, 7};
    const std::vector<std::string> callers = {"ANN OTHER", "BO RIVERS"};
    // Unequal starting scores and equal games leave the second caller ahead, so here the champion
    // is certain.
    const std::vector<int> before = {5000, 7000};  // this month's scores so far
    dir.SetNode(2, "NODE2\\");
    common::NodeRecord seventh = common::ReadNodeRecord(dir.File("DOORINFO.DAT"), 7);
    ASSERT_EQ(seventh.PortAddress, "0000");
    seventh.DropDirectory = "NODE7\\";
    // The directory is padded with blanks to 40 characters before the record is written back.
    seventh.DropDirectory.resize(40, ' ');
    common::WriteNodeRecord(dir.File("DOORINFO.DAT"), 7, seventh);
    dir.WriteChampion(MakeChampion("03-01-2026", 15));
    dir.WritePlayers({MakePlayer(callers[0], before[0], 1, "03-14-2026", PlayMapWith({14})),
                      MakePlayer(callers[1], before[1], 1, "03-14-2026", PlayMapWith({14}))});

    std::vector<std::unique_ptr<DoorRun>> runs;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const std::string node = std::to_string(nodes[i]);
      // With -N both drop files say node 1, so a door that preferred the file would put both
      // callers on the same node.
      dir.WriteDoorSys(callers[i], 45, "NODE" + node, "GR", c.node_from_drop_file ? nodes[i] : 1);
      DoorRun::Options options;
      options.faketime = kMidMonth;
      options.args = c.node_from_drop_file
                         ? std::vector<std::string>{"FOSSIL", "-D", dir.File("NODE" + node + "/DOOR.SYS")}
                         : std::vector<std::string>{"FOSSIL", "-N", node};
      runs.push_back(std::make_unique<DoorRun>(dir.path(), options));
    }
    for (auto& run : runs) ASSERT_TRUE(ToMenu(*run));
    for (auto& run : runs) ASSERT_TRUE(ToBoard(*run));
    for (std::size_t i = 0; i < runs.size(); ++i) {
      // Checked before any key is played, so a door that read the other node's drop file is caught
      // here.
      EXPECT_EQ(runs[i]->Caller().RowText(21).substr(11, callers[i].size()), callers[i]);
      runs[i]->Send(PerfectKeys(dir.Puzzle(15)));
    }
    for (auto& run : runs) {
      ASSERT_TRUE(run->WaitForText(kScoreLine, 19)) << Screen(*run);
      ASSERT_TRUE(run->SendUntil(" ", [&] { return run->CallerShows(kCheckQuestion, 19); }))
          << Screen(*run);
      run->Send("n");
    }
    for (auto& run : runs) {
      ASSERT_TRUE(EndAtGameOver(*run, false));
      EXPECT_TRUE(run->ExitedCleanly());
    }

    const int game = 100 * LetterCellCount(dir.Puzzle(15)) + 1000;
    const auto players = dir.Players();
    ASSERT_EQ(players.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      // The new game is added to the earlier score: with a game worth 7000, the callers end at
      // 12000 and 14000.
      EXPECT_EQ(players[i], MakePlayer(callers[i], before[i] + game, 2, kMidMonthDate,
                                       PlayMapWith({14, 15}), 0, 1));
    }
    EXPECT_EQ(Trim(dir.Champion().TopName), callers[1]);
    const auto log = dir.LogLines();
    ASSERT_EQ(log.size(), 6u) << dir.Read("LETRTIDE.LOG");
    std::multiset<std::string> logged;
    for (std::size_t i = 0; i < 6; i += 3) {
      // Cuts the line before its time, which is in hour 10, leaving text such as "IN: ANN OTHER".
      logged.insert(log[i + 1].substr(0, log[i + 1].find(" 10:")));
      EXPECT_EQ(log[i + 2].substr(11), "Normal Exit");
    }
    // A multiset ignores which visit was logged first but still fails if one caller is logged
    // twice.
    EXPECT_EQ(logged, (std::multiset<std::string>{"IN: " + callers[0], "IN: " + callers[1]}));
    // No node taken from nowhere, no node's console taken by the other.
    EXPECT_EQ(dir.Read("LETRTIDE.ERR"), "");
  }
}

}  // namespace
}  // namespace lt::e2e
