// A caller cannot hold the node past the visit's time: one who sends keys
// as fast as the line takes them (on a pseudo-terminal and on a DOOR32.SYS
// socket), and one who stops reading while asking for redraws (on a
// pseudo-terminal, and on a socket with small buffers), are all ended by the time limit of a
// one-minute allowance, the visit logged and the caller's record kept.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/door_directory.h"
#include "tests/e2e/socket_run.h"
#include "tests/e2e/visit_harness.h"
#include "tests/e2e/visit_steps.h"

namespace lt::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The door's clock runs this much faster than the test's.
constexpr double kSpeed = 5;
// A one-minute allowance is 55 seconds of visit (5 are kept back); the door
// must be gone within 15 seconds after that, on its own clock.
constexpr double kVisitSeconds = 55;
constexpr double kGraceSeconds = 15;

std::string Faketime() {
  return std::string(kMidMonth) + " x" + std::to_string(static_cast<int>(kSpeed));
}

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Door seconds until the door must be gone, from its start.
constexpr double kBound = (kVisitSeconds + kGraceSeconds) / kSpeed;

// Moves left and right on the board, over and over: every key is one the
// board takes and answers.
const std::string kFlood = [] {
  std::string keys;
  for (int i = 0; i < 2048; ++i) keys += "46";
  return keys;
}();

std::string LastLogLine(const DoorDirectory& dir) {
  const std::vector<std::string> lines = dir.LogLines();
  return lines.empty() ? std::string() : lines.back();
}

bool HasPlayer(const DoorDirectory& dir, const std::string& name) {
  std::string padded = name;
  padded.resize(common::kPlayerNameSize, ' ');
  for (const common::PlayerRecord& p : dir.Players()) {
    if (p.PlayerName == padded && p.LastPlayed == kMidMonthDate) return true;
  }
  return false;
}

class TimeLimitTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(HaveFaketime()); }
  DoorDirectory dir;
};

TEST_F(TimeLimitTest, AFloodingCallerOnAPseudoTerminalIsEndedAtTheTimeLimit) {
  dir.WriteDoorSys("Kim Tallow", 1);
  DoorRun::Options options;
  options.faketime = Faketime();
  const Clock::time_point start = Clock::now();
  DoorRun run(dir.path(), options);
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(ToMenu(run));
  ASSERT_TRUE(ToBoard(run));
  while (!run.Exited() && Since(start) < kBound) {
    run.SendNow(kFlood);
    run.Pump(0.01);
  }
  EXPECT_TRUE(run.Exited()) << "still running " << Since(start) * kSpeed
                            << " door seconds after its start";
  ASSERT_TRUE(run.WaitExit(20));
  EXPECT_TRUE(run.ExitedCleanly());
  EXPECT_NE(LastLogLine(dir).find("Time Limit Exceeded"), std::string::npos) << LastLogLine(dir);
  EXPECT_TRUE(HasPlayer(dir, "KIM TALLOW"));
}

// The door has ended (a zombie until the run reaps it, or gone).
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return true;
  const std::size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z';
}

TEST_F(TimeLimitTest, ACallerWhoStopsReadingOnAPseudoTerminalIsEndedAtTheTimeLimit) {
  dir.WriteDoorSys("Kim Tallow", 1);
  DoorRun::Options options;
  options.faketime = Faketime();
  const Clock::time_point start = Clock::now();
  DoorRun run(dir.path(), options);
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(ToMenu(run));
  ASSERT_TRUE(ToBoard(run));
  // Redraws asked for, nothing read any more: the terminal's buffer fills.
  while (!Ended(run.Pid()) && Since(start) < kBound) {
    run.SendNow("+r");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(Ended(run.Pid())) << "still running " << Since(start) * kSpeed
                                << " door seconds after its start";
  ASSERT_TRUE(run.WaitExit(20));
  EXPECT_TRUE(run.ExitedCleanly());
  const std::string out = LastLogLine(dir);
  EXPECT_TRUE(out.find("Carrier Dropped") != std::string::npos ||
              out.find("Time Limit Exceeded") != std::string::npos)
      << out;
  EXPECT_TRUE(HasPlayer(dir, "KIM TALLOW"));
}

SocketRunOptions OneMinuteOnASocket() {
  SocketRunOptions o;
  o.door32 = {"2",        SocketRun::kHandle,
              "115200",   "Harbor Light",
              "17",       "Kim Tallow",
              "TIDELINE", "30",
              "1",        "1",
              "1"};
  o.faketime = Faketime();
  return o;
}

// Start-up, the opening picture and the menu, to the board.
::testing::AssertionResult SocketToBoard(SocketRun& run) {
  if (!run.WaitForText(kTitlePrompt)) return ::testing::AssertionFailure() << "no title";
  if (!run.SendUntil(" ", [&] { return DoorRun::Shows(run.Screen(), kMenuMarker, 0); }))
    return ::testing::AssertionFailure() << "no menu:\n" << run.Screen().DumpText();
  run.Send("1");
  if (!run.WaitForText(kBoardMarker, 20, 19))
    return ::testing::AssertionFailure() << "no board:\n" << run.Screen().DumpText();
  return ::testing::AssertionSuccess();
}

TEST_F(TimeLimitTest, AFloodingCallerOnADoor32SocketIsEndedAtTheTimeLimit) {
  dir.config.drop_file = "DOOR32.SYS";
  dir.WriteConfig();
  const Clock::time_point start = Clock::now();
  SocketRun run(dir, OneMinuteOnASocket());
  ASSERT_TRUE(SocketToBoard(run));
  int status = -1;
  while (status == -1 && Since(start) < kBound) {
    run.SendNow(kFlood);
    status = run.Wait(0.01);
  }
  EXPECT_EQ(status, 0) << "still running " << Since(start) * kSpeed
                       << " door seconds after its start";
  if (status == -1) status = run.Wait(20);
  EXPECT_NE(LastLogLine(dir).find("Time Limit Exceeded"), std::string::npos) << LastLogLine(dir);
  EXPECT_TRUE(HasPlayer(dir, "KIM TALLOW"));
}

TEST_F(TimeLimitTest, ACallerWhoStopsReadingIsEndedAtTheTimeLimit) {
  dir.config.drop_file = "DOOR32.SYS";
  dir.WriteConfig();
  SocketRunOptions o = OneMinuteOnASocket();
  o.buffer_bytes = 4096;
  const Clock::time_point start = Clock::now();
  SocketRun run(dir, o);
  ASSERT_TRUE(SocketToBoard(run));
  // Redraw after redraw, and nothing read any more: the door's writes stop
  // being taken.
  int status = -1;
  while (status == -1 && Since(start) < kBound) {
    run.SendNow("+r");
    status = run.Wait(0.05, false);
  }
  EXPECT_EQ(status, 0) << "still running " << Since(start) * kSpeed
                       << " door seconds after its start";
  if (status == -1) status = run.Wait(20);
  const std::string out = LastLogLine(dir);
  EXPECT_TRUE(out.find("Carrier Dropped") != std::string::npos ||
              out.find("Time Limit Exceeded") != std::string::npos)
      << out;
  EXPECT_TRUE(HasPlayer(dir, "KIM TALLOW"));
}

}  // namespace
}  // namespace lt::e2e
