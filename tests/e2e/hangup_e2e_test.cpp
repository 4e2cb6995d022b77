// A caller who goes away in any phase of the visit: SIGHUP, SIGTERM or the
// caller's side of the line closing, during the pauses (the opening picture,
// the score), the prompts and the sysop's chat. The door ends the visit in
// order at once (long before the pause it was in would have ended), saves the
// record, logs the visit, and spends next to no CPU time on the way out.

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/e2e/door_directory.h"
#include "tests/e2e/perfect_play.h"
#include "tests/e2e/visit_harness.h"
#include "tests/e2e/visit_steps.h"

namespace lt::e2e {
namespace {

enum class Phase { kPicture, kMenu, kBoard, kScorePause, kGameOver, kChat };
enum class Event { kSighup, kSigterm, kClose };

struct Case {
  Phase phase;
  Event event;
};

std::string Name(const ::testing::TestParamInfo<Case>& info) {
  static const char* const kPhases[] = {"Picture", "Menu", "Board", "ScorePause", "GameOver", "Chat"};
  static const char* const kEvents[] = {"Sighup", "Sigterm", "Close"};
  return std::string(kPhases[static_cast<int>(info.param.phase)]) +
         kEvents[static_cast<int>(info.param.event)];
}

// Seconds left of the pause the door is in, when the event comes: the door
// must be gone well before. Prompts have no end; a few seconds is plenty.
double ExitBound(Phase phase) {
  switch (phase) {
    case Phase::kPicture: return 3.5;      // of a 5 s pause
    case Phase::kScorePause: return 5.0;   // of a 15 s pause
    default: return 5.0;
  }
}

class HangupTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(HaveFaketime());
    ASSERT_TRUE(dir.Has("LETRTIDE.SLB") && dir.Has("LETRTIDE.QTS"));
  }
  DoorDirectory dir;
};

TEST_P(HangupTest, VisitEndsAtOnceInOrder) {
  const Case c = GetParam();
  dir.WriteDoorSys("Kim Tallow");
  DoorRun::Options options;
  options.faketime = kMidMonth;
  if (c.phase == Phase::kChat) {
    ASSERT_FALSE(SysopTerminfoDir().empty());
    options.args = {};
    options.uart = true;
  }
  DoorRun run(dir.path(), options);
  ASSERT_TRUE(run.Started());

  bool played = false;  // the caller's record exists by the event
  switch (c.phase) {
    case Phase::kPicture:
      ASSERT_TRUE(run.WaitForText(kTitlePrompt, 23)) << Screen(run);
      run.Send(" ");
      // The picture is drawn, then the door pauses on it.
      ASSERT_TRUE(run.WaitFor([&] { return !run.CallerShows(kTitlePrompt); })) << Screen(run);
      ASSERT_TRUE(run.Settle(0.3));
      ASSERT_FALSE(run.CallerShows(kMenuMarker)) << Screen(run);
      break;
    case Phase::kMenu:
      ASSERT_TRUE(ToMenu(run));
      ASSERT_TRUE(run.Settle());
      break;
    case Phase::kBoard:
    case Phase::kChat:
      ASSERT_TRUE(ToMenu(run));
      ASSERT_TRUE(ToBoard(run));
      ASSERT_TRUE(run.Settle());
      played = true;
      if (c.phase == Phase::kChat) {
        run.SendLocal(kF7);
        run.SendLocal("Hello caller");
        ASSERT_TRUE(run.WaitForText("Hello caller", 7)) << Screen(run);
      }
      break;
    case Phase::kScorePause:
    case Phase::kGameOver:
      ASSERT_TRUE(ToMenu(run));
      ASSERT_TRUE(ToBoard(run));
      run.Send(PerfectKeys(dir.Puzzle(15)));
      ASSERT_TRUE(run.WaitForText(kScoreLine, 19)) << Screen(run);
      if (c.phase == Phase::kGameOver) {
        ASSERT_TRUE(run.SendUntil(" ", [&] { return run.CallerShows(kCheckQuestion, 19); }));
        run.Send("n");
        ASSERT_TRUE(run.WaitForText(kGameOver, 19)) << Screen(run);
      }
      ASSERT_TRUE(run.Settle(0.2));
      played = true;
      break;
  }

  const double cpu_before = run.CpuSeconds();
  ASSERT_GE(cpu_before, 0);
  switch (c.event) {
    case Event::kSighup: ::kill(run.Pid(), SIGHUP); break;
    case Event::kSigterm: ::kill(run.Pid(), SIGTERM); break;
    case Event::kClose: run.HangUp(); break;
  }
  ASSERT_TRUE(run.WaitExit(ExitBound(c.phase))) << Screen(run);
  EXPECT_TRUE(run.ExitedCleanly());
  EXPECT_LT(run.CpuSeconds() - cpu_before, 0.1);

  const std::vector<std::string> entry = LastLogEntry(dir);
  ASSERT_EQ(entry.size(), 3u) << dir.Read("LETRTIDE.LOG");
  EXPECT_NE(entry[2].find("Carrier Dropped"), std::string::npos) << entry[2];
  const auto players = dir.Players();
  if (!played) {
    EXPECT_TRUE(players.empty());
    return;
  }
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0].PlayMap, PlayMapWith({15}));
  if (c.phase == Phase::kScorePause || c.phase == Phase::kGameOver) {
    EXPECT_EQ(players[0].MonthScore, 100 * LetterCellCount(dir.Puzzle(15)) + 1000);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Phases, HangupTest,
    ::testing::Values(Case{Phase::kPicture, Event::kSighup}, Case{Phase::kPicture, Event::kSigterm},
                      Case{Phase::kPicture, Event::kClose}, Case{Phase::kMenu, Event::kSighup},
                      Case{Phase::kMenu, Event::kClose}, Case{Phase::kBoard, Event::kSigterm},
                      Case{Phase::kScorePause, Event::kSighup},
                      Case{Phase::kScorePause, Event::kSigterm},
                      Case{Phase::kScorePause, Event::kClose},
                      Case{Phase::kGameOver, Event::kClose}, Case{Phase::kChat, Event::kSighup},
                      Case{Phase::kChat, Event::kSigterm}),
    Name);

}  // namespace
}  // namespace lt::e2e
