// Seeded random bytes from the caller at every prompt of a long UART visit:
// the door never crashes, the sysop's screen stays in step with the
// caller's, and the caller's record is kept.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/e2e/door_directory.h"
#include "tests/e2e/visit_harness.h"
#include "tests/e2e/visit_steps.h"

namespace lt::e2e {
namespace {

// Half the bytes anything at all, half keys that the prompts answer to.
std::string RandomKeys(std::mt19937& rng, int n) {
  static const std::string kKeys = std::string("0123456789YNyn+!?QqCcRrHhAaDd \r[ABCD\x08\x07" "abcxyzXYZ") + "\x1B";
  std::string out;
  for (int i = 0; i < n; ++i) {
    if (rng() % 2 == 0) {
      out.push_back(static_cast<char>(rng() % 256));
    } else {
      out.push_back(kKeys[rng() % kKeys.size()]);
    }
  }
  return out;
}

class FuzzTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(FuzzTest, RandomCallerBytesNeverBreakTheVisit) {
  ASSERT_TRUE(HaveFaketime());
  ASSERT_FALSE(SysopTerminfoDir().empty());
  DoorDirectory dir;
  dir.WriteDoorSys("Kim Tallow");
  DoorRun::Options options;
  options.args = {};
  options.uart = true;
  options.faketime = kMidMonth;
  DoorRun run(dir.path(), options);
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(ToMenu(run));
  ASSERT_TRUE(ToBoard(run));

  std::mt19937 rng(GetParam());
  std::string sent;
  for (int round = 0; round < 60 && !run.Exited(); ++round) {
    const std::string keys = RandomKeys(rng, 1 + static_cast<int>(rng() % 24));
    sent += keys;
    run.Send(keys);
    run.Pump(0.05);
    if (round % 6 == 5 && run.Settle(0.3, 5) && !run.Exited()) {
      ASSERT_EQ(ScreenDifferences(run.Caller(), run.Local()), "")
          << "round " << round << "\ncaller:\n" << run.Caller().DumpText() << "\nlocal:\n" << run.Local().DumpText();
    }
  }
  if (!run.Exited()) run.HangUp();
  ASSERT_TRUE(run.WaitExit(30)) << run.Caller().DumpText();
  EXPECT_TRUE(run.ExitedCleanly()) << "wait status " << run.Status();

  const auto players = dir.Players();
  ASSERT_EQ(players.size(), 1u);
  const common::PlayerRecord& p = players[0];
  EXPECT_EQ(Trim(p.PlayerName), "KIM TALLOW");
  EXPECT_EQ(p.LastPlayed, kMidMonthDate);
  EXPECT_EQ(p.PlayMap[14], 'X');
  EXPECT_GE(p.MonthScore, 0);
  // Every day taken is counted, and no more than the allowance was taken.
  EXPECT_EQ(p.DaysPlayed, static_cast<int>(std::count(p.PlayMap.begin(), p.PlayMap.end(), 'X')));
  EXPECT_LE(p.ExtraGamesToday, 3);
  EXPECT_EQ(p.DaysPlayed, 1 + p.ExtraGamesToday);
  const auto entry = LastLogEntry(dir);
  ASSERT_EQ(entry.size(), 3u);
  EXPECT_EQ(entry[2].substr(0, 5), "OUT: ");
}

INSTANTIATE_TEST_SUITE_P(Seeds, FuzzTest, ::testing::Values(1u, 7u, 1867u));

}  // namespace
}  // namespace lt::e2e
