// How long a caller waits from the board starting the door to the title:
// the real LETRTIDE, from the fork before its exec until the title's
// "Press Any Key" stands on the caller's screen, for a terminal that answers
// the start-up position requests at once, on the two lines a Linux board
// hands over:
//   FOSSIL   the caller on the door's standard input and output (a
//            pseudo-terminal), the local screen headless;
//   socket   DOOR32.SYS comm type 2, the caller on a socket.
// Each is run several times; prints the median and the fastest.
//
//   build/bench/bench_start_to_title

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/door_directory.h"
#include "tests/e2e/socket_run.h"
#include "tests/e2e/visit_harness.h"

using lt::e2e::DoorDirectory;
using lt::e2e::DoorRun;
using lt::e2e::SocketRun;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRuns = 9;
constexpr const char* kTitlePrompt = "Press Any Key";
constexpr double kGiveUp = 20.0;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds to the title, or a negative value when it never came.
double FossilRun() {
  DoorDirectory dir;
  dir.WriteDoorSys("KIM TALLOW");
  DoorRun::Options options;
  options.answers_position = true;
  const Clock::time_point start = Clock::now();
  DoorRun run(dir.path(), options);
  while (!run.CallerShows(kTitlePrompt, 23)) {
    if (Since(start) > kGiveUp) return -1;
    run.Pump(0.001);
  }
  const double took = Since(start);
  run.HangUp();
  run.WaitExit();
  return took;
}

double SocketRunToTitle() {
  DoorDirectory dir;
  dir.config.drop_file = "DOOR32.SYS";
  dir.WriteConfig();
  lt::e2e::SocketRunOptions options;
  const Clock::time_point start = Clock::now();
  SocketRun run(dir, options);
  if (!run.ReadUntil([&] { return DoorRun::Shows(run.Screen(), kTitlePrompt, 23); }, kGiveUp)) return -1;
  const double took = Since(start);
  run.HangUp();
  run.Wait(kGiveUp);
  return took;
}

bool Report(const char* what, const std::function<double()>& one_run, double& median) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    const double t = one_run();
    if (t < 0) {
      std::fprintf(stderr, "%s: no title\n", what);
      return false;
    }
    times.push_back(t);
  }
  std::sort(times.begin(), times.end());
  median = times[times.size() / 2];
  std::printf("%-7s exec to title: median %.1f ms, fastest %.1f ms (%d runs)\n", what,
              median * 1000, times.front() * 1000, kRuns);
  return true;
}

}  // namespace

int main() {
  double fossil = 0;
  double socket = 0;
  if (!Report("FOSSIL", FossilRun, fossil) || !Report("socket", SocketRunToTitle, socket)) return 1;
  std::printf("FOSSIL minus socket: %.1f ms\n", (fossil - socket) * 1000);
  return 0;
}
