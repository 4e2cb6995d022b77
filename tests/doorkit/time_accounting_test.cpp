// Time accounting: the allowance, the time left and its displays, the
// warning, F1 / F2, the end of the time, and the pause.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/screen_library.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_door.h"

namespace lt::doorkit {
namespace {

const std::string E = "\x1B";

TEST(TimeAccounting, SetTimes) {
  struct Case {
    double clock;
    int multi_node;
    int minutes;
    int seconds_left, visit_end, to_midnight, minutes_after;
  };
  const Case cases[] = {
      {36000, 0, 30, 1795, 37795, 0, 30},
      {36000, -1, 30, 1795, 37795, 0, 30},
      {36000, 0, 150, 5935, 41935, 0, 99},  // capped, in the caller's variable too
      {84600, -1, 60, 1795, 86395, 30, 60},  // cut at midnight
      {84600, 0, 60, 3595, 88195, 0, 60},    // runs past midnight
      {36000, 0, 0, -5, 35995, 0, 0},
  };
  for (const Case& c : cases) {
    test::TestDoor t;
    t.clock.Set(c.clock);
    t.door.Config.MultiNode = c.multi_node != 0;
    int minutes = c.minutes;
    t.door.SetTimes(minutes);
    EXPECT_EQ(t.door.Time.SecondsLeft, c.seconds_left) << c.clock << " " << c.minutes;
    EXPECT_EQ(t.door.Time.VisitEnd, c.visit_end) << c.clock << " " << c.minutes;
    EXPECT_EQ(t.door.Time.MinutesToMidnight, c.to_midnight) << c.clock << " " << c.minutes;
    EXPECT_EQ(t.door.Time.VisitStart, static_cast<int>(c.clock));
    EXPECT_EQ(minutes, c.minutes_after);
    EXPECT_EQ(t.door.ErrorStage, 8);
    EXPECT_EQ(t.door.LastProcedure, "SetTimes");
  }
}

TEST(TimeAccounting, FirstCheckShowsOneMinuteLessThanTheAllowance) {
  test::TestDoor t;
  t.door.Time.ShownMinutes = VisitTime::kNoMinutesShown;  // as a door that has not checked yet
  int minutes = 30;
  t.door.SetTimes(minutes);
  t.door.CheckTime(0, 0);
  EXPECT_EQ(t.door.Time.MinutesLeft, 29);
  EXPECT_EQ(t.screen.RowText(24).substr(76, 4), " 29 ");
  EXPECT_EQ(t.screen.At(24, 77).attr, 0x70);
  EXPECT_EQ(t.screen.WindowBottom(), 23);
}

TEST(TimeAccounting, PastMidnightWithoutMultiNodeTheClockIsUnwrapped) {
  test::ScopedTempDir dir;
  test::WriteBytes("LETRTIDE.SLB", common::BuildLibrary({{23, "time", "TIME IS UP"}}));
  test::TestDoor t;
  t.clock.Set(84600);
  int minutes = 60;
  t.door.SetTimes(minutes);
  t.clock.Advance(1800 + 60);  // 00:01:00
  t.door.CheckTime(-1, 0);
  EXPECT_EQ(t.door.Time.SecondsLeft, 88195 - 86460);
  EXPECT_EQ(t.door.Time.MinutesLeft, 28);
  t.clock.Set(1794);  // 00:29:54
  t.door.CheckTime(-1, 0);
  EXPECT_EQ(t.door.Time.SecondsLeft, 1);
  t.clock.Set(1795);  // 00:29:55: used up
  EXPECT_TRUE(t.Ends([&] { t.door.CheckTime(-1, 0); }));
  EXPECT_EQ(t.game.exit_reasons, std::vector<int>{9});
  EXPECT_EQ(t.screen.RowText(1).substr(0, 10), "TIME IS UP");
}

// The closing routine clears the screen at once, so the time-up screen stays
// for a pause first; the caller's key cuts it short.
TEST(TimeAccounting, TimeUpScreenStaysForItsPause) {
  for (const bool key : {false, true}) {
    SCOPED_TRACE(key ? "a key" : "no key");
    test::ScopedTempDir dir;
    test::WriteBytes("LETRTIDE.SLB", common::BuildLibrary({{23, "time", "TIME IS UP"}}));
    test::TestDoor t;
    t.door.LocalMode = 0;
    t.door.Line.PortOpen = -1;
    t.door.RunPhase = 2;
    int minutes = 1;
    t.door.SetTimes(minutes);
    t.clock.Advance(56);
    if (key) t.line.Receive("x", 1.0);
    const double start = t.clock.Timeline();
    EXPECT_TRUE(t.Ends([&] { t.door.CheckTime(-1, 0); }));
    EXPECT_EQ(t.game.exit_reasons, std::vector<int>{9});
    EXPECT_EQ(t.screen.RowText(1).substr(0, 10), "TIME IS UP");
    EXPECT_NEAR(t.clock.Timeline() - start, key ? 1.0 : 4.0, 0.1);
  }
}

TEST(TimeAccounting, WarningBelowFourMinutesOnlyWithTheGamesDisplayOn) {
  struct Case {
    int seconds_left;
    int display_on;
    int no_warning;
    int minutes, warning;
  };
  const Case cases[] = {
      {240, -1, 0, 4, 0},
      {239, -1, 0, 3, -1},
      {239, 0, 0, 3, 0},
      {239, -1, -1, 3, 0},
      {-1, -1, 0, -1, -1},
  };
  for (const Case& c : cases) {
    test::TestDoor t;
    t.door.RunPhase = 1;  // a used-up time is only noted
    t.door.Time.TimeDisplayOn = c.display_on;
    t.door.Time.VisitEnd = 36000 + c.seconds_left;
    t.door.CheckTime(-1, c.no_warning);
    EXPECT_EQ(t.door.Time.MinutesLeft, c.minutes) << c.seconds_left;
    EXPECT_EQ(t.door.Time.TimeWarning, c.warning) << c.seconds_left << " " << c.display_on;
  }
}

TEST(TimeAccounting, UnforcedCheckWorksOncePerMinute) {
  test::TestDoor t;
  t.door.CheckTime(0, 0);
  EXPECT_TRUE(t.line.sends.empty());  // the minute is already shown
  t.clock.Advance(60);
  t.door.CheckTime(0, 0);
  EXPECT_EQ(t.door.Time.MinutesLeft, 58);
  EXPECT_FALSE(t.line.sends.empty());
  EXPECT_EQ(t.screen.RowText(24).substr(76, 4), " 58 ");
}

TEST(TimeAccounting, GameFiguresAndTheCursorPutBack) {
  test::TestDoor t;
  t.door.Time.TimeDisplayOn = -1;
  t.door.Time.TimeUsedRow = 22;
  t.door.Time.TimeUsedCol = 60;
  t.door.Time.TimeLeftRow = 22;
  t.door.Time.TimeLeftCol = 73;
  t.door.ChangeColor(10, 1);
  t.screen.MoveCursor(7, 12);
  t.clock.Advance(90);  // 1.5 minutes used: rounds to 2
  t.door.OutText = "kept";
  t.line.ClearSends();
  t.door.CheckTime(-1, 0);
  EXPECT_EQ(t.line.sends,
            (std::vector<std::string>{E + "[1;33m" + E + "[40m", E + "[22;60H2 ", E + "[1;33m" + E + "[40m",
                                      E + "[22;73H58", E + "[1;32m" + E + "[44m", E + "[7;12H"}));
  EXPECT_EQ(t.screen.RowText(22).substr(59, 2), "2 ");
  EXPECT_EQ(t.screen.At(22, 73), (platform::Cell{'5', 0x0E}));
  EXPECT_EQ(t.screen.CursorRow(), 7);
  EXPECT_EQ(t.screen.CursorCol(), 12);
  EXPECT_EQ(t.screen.CurrentAttr(), 0x1A);
  EXPECT_EQ(t.door.OutText, "kept");
  // A one-digit figure gets a blank after it.
  t.door.Time.VisitEnd = static_cast<int>(t.clock.Seconds()) + 9 * 60 + 30;
  t.door.CheckTime(-1, 0);
  EXPECT_EQ(t.screen.RowText(22).substr(72, 3), "9  ");
}

TEST(TimeAccounting, SysopMinutes) {
  struct Case {
    bool increase;
    int seconds_left;
    int multi_node;
    double clock;
    int seconds_after;
  };
  const Case cases[] = {
      {true, 5870, 0, 36000, 5930},
      {true, 5880, 0, 36000, 5880},   // 98 minutes: no more
      {true, 100, 0, 86300, 100},     // would end past midnight
      {true, 94, 0, 86300, 154},
      {true, 95, -1, 86300, 95},      // multi-node: 5 seconds before midnight
      {true, 94, -1, 86300, 154},
      {false, 61, 0, 36000, 1},
      {false, 60, 0, 36000, 60},
  };
  for (const Case& c : cases) {
    test::TestDoor t;
    t.clock.Set(c.clock);
    t.door.Time.VisitStart = static_cast<int>(c.clock);
    t.door.Config.MultiNode = c.multi_node != 0;
    t.door.Time.VisitEnd = static_cast<int>(c.clock) + c.seconds_left;
    t.door.Time.SecondsLeft = c.seconds_left;
    t.door.LastKeyTime = 0;
    t.door.Time.TimeDisplayOn = -1;
    if (c.increase) {
      t.door.IncreaseTime();
    } else {
      t.door.DecreaseTime();
    }
    EXPECT_EQ(t.door.Time.SecondsLeft, c.seconds_after) << c.seconds_left << " " << c.clock;
    EXPECT_EQ(t.door.LastKeyTime, c.seconds_after != c.seconds_left ? static_cast<int>(c.clock) : 0);
    // F1 never raises the warning; F2 does when under four minutes.
    EXPECT_EQ(t.door.Time.TimeWarning, !c.increase && c.seconds_after < 240 ? -1 : 0)
        << c.seconds_left;
  }
}

TEST(TimeAccounting, TimeUsedUpDuringStartUpIsOnlyNoted) {
  test::TestDoor t;
  t.door.RunPhase = 1;
  t.door.Time.VisitEnd = 36000;
  t.door.CheckTime(-1, 0);
  EXPECT_EQ(t.door.ExitReason, 9);
  EXPECT_TRUE(t.game.exit_reasons.empty());
}

TEST(TimeAccounting, TimeDelay) {
  // A plain pause sleeps its length and reads no keys.
  {
    test::TestDoor t;
    t.line.Receive("k");
    t.door.TimeDelay(3.0, 0);
    EXPECT_NEAR(t.clock.Timeline(), 36003.0, 1e-6);
    EXPECT_EQ(t.line.Unread(), 1u);
    EXPECT_EQ(t.waiter.waits, 0);
    EXPECT_EQ(t.door.LastProcedure, "TimeDelay");
  }
  // Keys typed before an abortable pause are thrown away; a new caller's key ends it.
  {
    test::TestDoor t;
    t.line.Receive("old");
    t.line.Receive("n", 2.5);
    t.keyboard.Press("l", 1);  // a local key with a caller on line is dropped
    t.door.TimeDelay(5.0, -1);
    EXPECT_EQ(t.door.InText, "n");
    EXPECT_NEAR(t.clock.Timeline(), 36002.5, 1e-6);
  }
  {
    test::TestDoor t;
    t.line.Receive("old");
    t.door.TimeDelay(5.0, -1);
    EXPECT_TRUE(t.door.InText.empty());
    EXPECT_GE(t.clock.Timeline(), 36005.0);
    EXPECT_LT(t.clock.Timeline(), 36005.01);
  }
  // In local mode the local key ends it.
  {
    test::TestDoor t;
    t.LocalRun();
    t.keyboard.Press("s", 1);
    t.door.TimeDelay(5.0, -1);
    EXPECT_EQ(t.door.InText, "s");
  }
  // Across midnight: 86399.5 + 2 returns at 1.5 seconds after midnight.
  for (int abortable : {0, -1}) {
    test::TestDoor t;
    t.clock.Set(86399.5);
    t.door.TimeDelay(2.0, abortable);
    EXPECT_NEAR(t.clock.Seconds(), 1.5, 0.01);
    EXPECT_EQ(t.clock.Date(), "03-16-2026");
  }
  // A pause ending just after midnight does not wait a whole day.
  {
    test::TestDoor t;
    t.clock.Set(86399.9);
    t.door.TimeDelay(0.2, 0);
    EXPECT_NEAR(t.clock.Seconds(), 0.1, 0.01);
  }
}

}  // namespace
}  // namespace lt::doorkit
