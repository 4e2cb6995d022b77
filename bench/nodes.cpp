// Sixteen nodes at once on a player file of 30,000 callers, every one of the
// sixteen a new caller (so each look-up ends in an append under the write
// lock): the slowest visit against a lone visit on the same file, and the
// lock requests refused by another node's lock (each one a retry), counted by
// a preload library in every door.
//
//   build/bench/bench_nodes

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/door_directory.h"
#include "tests/e2e/perfect_play.h"
#include "tests/e2e/visit_harness.h"

using lt::e2e::DoorDirectory;
using lt::e2e::DoorRun;

namespace {

constexpr int kNodes = 16;
constexpr int kCallers = 30000;

// One visit, title to the end; its wall time in seconds, or -1.
double Visit(const DoorDirectory& dir, int node, int day) {
  DoorRun::Options options;
  options.env = {{"LTNODE", std::to_string(node)},
                 {"LD_PRELOAD", std::string(LT_BENCH_DIR) + "/liblock_refusals.so"},
                 {"LT_BENCH_LOCK_REFUSALS", dir.File("refusals.txt")}};
  const auto start = std::chrono::steady_clock::now();
  DoorRun run(dir.path(), options);
  if (!run.Started()) return -1;
  if (!run.WaitForText("Press Any Key", 23, 60)) return -1;
  if (!run.SendUntil(" ", [&] { return run.CallerShows("to choose"); }, 60)) return -1;
  run.Send("1");
  if (!run.WaitForText("]edraw", 19, 60)) return -1;
  run.Send(lt::e2e::PerfectKeys(dir.Puzzle(day)));
  if (!run.WaitForText("You Score ", 19, 60)) return -1;
  if (!run.SendUntil(" ", [&] { return run.CallerShows("[Y]es / [N]o", 19); }, 60)) return -1;
  if (run.CallerShows("Check For", 19)) {
    run.Send("n");
    if (!run.WaitForText("Game Over", 19, 60)) return -1;
  }
  run.Send("n");
  if (!run.WaitExit(60)) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long Refusals(const DoorDirectory& dir) {
  std::ifstream in(dir.File("refusals.txt"));
  long total = 0, n = 0;
  while (in >> n) total += n;
  std::remove(dir.File("refusals.txt").c_str());
  return total;
}

}  // namespace

int main() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16];
  std::strftime(date, sizeof date, "%m-%d-%Y", &local);
  const int day = local.tm_mday;

  DoorDirectory dir;
  dir.config.multi_node = "Y";
  dir.WriteConfig();
  // This month's file: 30,000 callers who came on the 1st; checked today.
  std::string month = date;
  month.replace(3, 2, "01");
  dir.WriteChampion(lt::e2e::MakeChampion(month, day));
  std::vector<lt::common::PlayerRecord> players;
  players.reserve(kCallers);
  for (int i = 0; i < kCallers; ++i) {
    players.push_back(lt::e2e::MakePlayer("CALLER " + std::to_string(i), 1000 + i % 5000, 1, month,
                                          lt::e2e::PlayMapWith({1})));
  }
  dir.WritePlayers(players);
  for (int n = 1; n <= kNodes + 1; ++n) {
    dir.SetNode(n, "NODE" + std::to_string(n) + "\\");
    dir.WriteDoorSys("NEW CALLER " + std::to_string(n), 45, "NODE" + std::to_string(n));
  }

  const double lone = Visit(dir, kNodes + 1, day);
  const long lone_refusals = Refusals(dir);
  if (lone < 0) {
    std::fprintf(stderr, "the lone visit did not finish\n");
    return 1;
  }

  std::vector<double> times(kNodes, -1);
  std::vector<std::thread> threads;
  for (int n = 1; n <= kNodes; ++n) {
    threads.emplace_back([&, n] { times[static_cast<std::size_t>(n - 1)] = Visit(dir, n, day); });
  }
  for (std::thread& t : threads) t.join();
  double slowest = 0;
  for (double t : times) {
    if (t < 0) {
      std::fprintf(stderr, "a visit did not finish\n");
      return 1;
    }
    slowest = std::max(slowest, t);
  }
  std::printf("%d nodes at once, %d callers on file, every visit a new caller\n", kNodes, kCallers);
  std::printf("  lone visit                  %.2f s (%ld lock refusals)\n", lone, lone_refusals);
  std::printf("  slowest of %d at once       %.2f s (%.2f s over the lone visit)\n", kNodes, slowest,
              slowest - lone);
  std::printf("  lock refusals (retries)     %ld\n", Refusals(dir));
  return 0;
}
