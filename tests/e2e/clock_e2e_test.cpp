// Visits that the clock ends or changes, with the clock moved by faketime
// (and run faster, so that minutes of waiting take seconds): the idle
// time-out, the time limit, the first visit of a new month and the midnight
// cut of multi-node operation.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/door_directory.h"
#include "tests/e2e/perfect_play.h"
#include "tests/e2e/visit_harness.h"
#include "tests/e2e/visit_steps.h"

namespace lt::e2e {
namespace {

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(HaveFaketime()) << "the end-to-end tests need faketime (scripts/install-deps.sh)";
  }
  std::unique_ptr<DoorRun> Start(const std::string& faketime) {
    DoorRun::Options options;
    options.faketime = faketime;
    auto run = std::make_unique<DoorRun>(dir.path(), options);
    EXPECT_TRUE(run->Started());
    return run;
  }
  DoorDirectory dir;
};

TEST_F(ClockTest, FiveMinutesWithoutAKeyInTheBoardEndTheVisitAndKeepTheDay) {
  dir.WriteDoorSys("Kim Tallow");
  auto run = Start("@2026-03-15 10:00:00 x60");
  ASSERT_TRUE(ToMenu(*run));
  ASSERT_TRUE(ToBoard(*run));
  ASSERT_TRUE(run->WaitExit(30)) << Screen(*run);
  EXPECT_NE(run->CallerBytes().find("\x1B[1;1HNo input in \x1B[0;31m5\x1B[1;37m minutes! "), std::string::npos);
  EXPECT_TRUE(run->ExitedCleanly()) << run->Status();
  EXPECT_EQ(dir.Players().at(0), MakePlayer("KIM TALLOW", 0, 1, kMidMonthDate, PlayMapWith({15})));
  EXPECT_TRUE(std::regex_match(LastLogEntry(dir).at(2), std::regex("OUT: 10:0[5-9] No-Input Time-Out")))
      << LastLogEntry(dir).at(2);
}

TEST_F(ClockTest, TheTimeLimitWarnsOverTheBoardThenEndsTheVisit) {
  dir.WriteDoorSys("Kim Tallow", 5);  // 5 minutes: 4 left at the first check
  auto run = Start("@2026-03-15 10:00:00 x40");
  ASSERT_TRUE(ToMenu(*run));
  ASSERT_TRUE(ToBoard(*run));
  ASSERT_TRUE(run->WaitExit(30)) << Screen(*run);
  EXPECT_NE(run->CallerBytes().find("Your time is up for this call"), std::string::npos);
  // The warning stood on the band of row 8 ("3" minutes, the bells dropped)
  // and the band was put back after it.
  const std::string& bytes = run->CallerBytes();
  EXPECT_NE(bytes.find("\x1B[8;25H Warning ! \x1B[1;37m3\x1B[1;33m Minutes Remaining "), std::string::npos);
  EXPECT_EQ(bytes.find('\a'), std::string::npos);
  EXPECT_NE(bytes.find("\x1B[8;25H" + std::string(31, '\xB1')), std::string::npos);
  EXPECT_EQ(LastLogEntry(dir).at(2).substr(11), "Time Limit Exceeded");
  EXPECT_EQ(dir.Players().at(0).PlayMap, PlayMapWith({15}));
}

TEST_F(ClockTest, TheFirstVisitOfANewMonthRollsTheMonthOver) {
  // February's data: two callers tied on the best total; the one stored first wins.
  dir.WriteChampion(MakeChampion("02-01-2026", 27, "OLD HAND", 40000));
  dir.WritePlayers({MakePlayer("ANN OTHER", 5000, 3, "02-20-2026", PlayMapWith({18, 19, 20})),
                    MakePlayer("BO RIVERS", 12000, 4, "02-27-2026", PlayMapWith({24, 25, 26, 27})),
                    MakePlayer("KIM TALLOW", 12000, 2, "02-27-2026", PlayMapWith({26, 27}))});
  dir.WriteDoorSys("Kim Tallow");
  const std::string quotes = dir.Read("LETRTIDE.QTS");

  auto run = Start("@2026-03-01 09:00:00");
  ASSERT_TRUE(ToMenu(*run));
  EXPECT_NE(run->CallerBytes().find("\x1B[12;20HDoing Monthly Maintenance, Please Wait..."), std::string::npos);
  ASSERT_TRUE(ToBoard(*run));
  EXPECT_EQ(run->Caller().RowText(22).substr(15, 10), "March 1st ");
  run->HangUp();
  ASSERT_TRUE(run->WaitExit());

  const common::ChampionRecord champ = dir.Champion();
  EXPECT_EQ(champ, MakeChampion("03-01-2026", 1, "OLD HAND", 40000, "BO RIVERS", 12000));
  const auto players = dir.Players();
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0], MakePlayer("KIM TALLOW", 0, 1, "03-01-2026", PlayMapWith({1})));
  // The quote file holds the same records in a new order.
  const std::string shuffled = dir.Read("LETRTIDE.QTS");
  ASSERT_EQ(shuffled.size(), quotes.size());
  EXPECT_NE(shuffled, quotes);
  const auto records = [](const std::string& bytes) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at + 222 <= bytes.size(); at += 222) out.push_back(bytes.substr(at, 222));
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(records(shuffled), records(quotes));
  EXPECT_FALSE(dir.Has("LETRTIDE.XXX"));
}

TEST_F(ClockTest, MultiNodeVisitsEndAtMidnight) {
  dir.config.multi_node = "Y";
  dir.WriteConfig();
  dir.WriteDoorSys("Kim Tallow", 60);
  // The clock runs at its own pace here: the time-up check must fall in the
  // half second after 23:59:55.5 for the visit, with its 4-second time-up
  // pause, to end before midnight, and a clock run faster would make that
  // window a matter of the machine's load.
  auto run = Start("@2026-03-31 23:59:00");
  // A minute to midnight: the caller is asked first, and says yes.
  ASSERT_TRUE(run->WaitForText("Shall we play anyway?", 20, 25)) << Screen(*run);
  EXPECT_TRUE(run->CallerShows("this call has only 1 minutes left.", 19)) << Screen(*run);
  run->Send("y");
  ASSERT_TRUE(run->SendUntil(" ", [&] { return run->CallerShows(kMenuMarker); })) << Screen(*run);
  ASSERT_TRUE(ToBoard(*run));
  ASSERT_TRUE(run->WaitExit(90)) << Screen(*run);
  EXPECT_NE(run->CallerBytes().find("Your time is up for this call"), std::string::npos);
  EXPECT_EQ(LastLogEntry(dir).at(2), "OUT: 23:59 Time Limit Exceeded");
  EXPECT_EQ(dir.Players().at(0), MakePlayer("KIM TALLOW", 0, 1, "03-31-2026", PlayMapWith({31})));
  EXPECT_FALSE(dir.Has("LETRTIDE.TMP"));
}

}  // namespace
}  // namespace lt::e2e
