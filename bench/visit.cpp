// One whole visit of the real LETRTIDE, title to game over, with the caller
// on a pseudo-terminal (FOSSIL run, real clock): what the visit cost the door.
// Prints the bytes sent to the caller, the door's write calls and bytes
// written (from /proc/<pid>/io, which counts the player file, log and
// bulletins too), its CPU time and its peak resident memory.
//
//   build/bench/bench_visit

#include <sys/resource.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "tests/e2e/door_directory.h"
#include "tests/e2e/perfect_play.h"
#include "tests/e2e/visit_harness.h"

using lt::e2e::DoorDirectory;
using lt::e2e::DoorRun;

namespace {

bool Fail(const char* what, const DoorRun& run) {
  std::fprintf(stderr, "visit stopped: %s\n%s\n", what, run.Caller().DumpText().c_str());
  return false;
}

bool PlayVisit(DoorRun& run, const DoorDirectory& dir, int day) {
  if (!run.WaitForText("Press Any Key", 23)) return Fail("no title", run);
  if (!run.SendUntil(" ", [&] { return run.CallerShows("to choose"); })) return Fail("no menu", run);
  run.Send("1");
  if (!run.WaitForText("]edraw", 19)) return Fail("no board", run);
  run.Send(lt::e2e::PerfectKeys(dir.Puzzle(day)));
  if (!run.WaitForText("You Score ", 19)) return Fail("no score", run);
  const auto asked = [&] { return run.CallerShows("[Y]es / [N]o", 19); };
  if (!run.SendUntil(" ", asked)) return Fail("no question after the score", run);
  if (run.CallerShows("Check For", 19)) {
    run.Send("n");
    if (!run.WaitForText("Game Over", 19)) return Fail("no game over", run);
  }
  run.Send("y");
  if (!run.WaitForText("Press any key to continue...", 21)) return Fail("no score board", run);
  run.Send(" ");
  if (!run.WaitExit()) return Fail("door still running", run);
  return true;
}

long Counter(const std::string& io, const std::string& name) {
  const std::size_t at = io.find(name + ": ");
  return at == std::string::npos ? -1 : std::atol(io.c_str() + at + name.size() + 2);
}

}  // namespace

int main() {
  DoorDirectory dir;
  dir.WriteDoorSys("Kim Tallow");
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  DoorRun run(dir.path(), DoorRun::Options{});
  if (!run.Started() || !PlayVisit(run, dir, local.tm_mday)) return 1;

  const rusage& u = run.Usage();
  const double cpu = static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                     static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  std::printf("whole visit, title to game over (day %d, perfect play)\n", local.tm_mday);
  std::printf("  bytes sent to the caller   %zu\n", run.CallerBytes().size());
  std::printf("  write calls of the door    %ld\n", Counter(run.IoCounters(), "syscw"));
  std::printf("  bytes written by the door  %ld\n", Counter(run.IoCounters(), "wchar"));
  std::printf("  CPU time (user + system)   %.3f s\n", cpu);
  std::printf("  peak resident memory       %.1f MB\n", static_cast<double>(u.ru_maxrss) / 1024.0);
  return 0;
}
