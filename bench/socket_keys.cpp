// What one key on the puzzle board costs on a socket line: the real LETRTIDE
// on a DOOR32.SYS socket (a SOCK_SEQPACKET pair, so each read on our end is
// exactly one write of the door), played to the board by a CP437 and by a
// UTF-8 caller, then the first keys of a perfect game (cursor moves and
// letter drops) typed one at a time, each read until the door falls quiet.
// Prints bytes and writes per key for each caller.
//
//   build/bench/bench_socket_keys

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include "tests/e2e/door_directory.h"
#include "tests/e2e/perfect_play.h"
#include "tests/e2e/socket_run.h"

using lt::e2e::DoorDirectory;
using lt::e2e::DoorRun;
using lt::e2e::SocketRun;

namespace {

constexpr std::size_t kKeys = 40;
constexpr double kQuiet = 0.25;  // seconds without a write: the key's update is over

bool Measure(bool utf8, int day) {
  DoorDirectory dir;
  dir.config.drop_file = "DOOR32.SYS";
  dir.WriteConfig();
  lt::e2e::SocketRunOptions options;
  options.utf8_terminal = utf8;
  options.socket_type = SOCK_SEQPACKET;
  SocketRun run(dir, options);
  const char* who = utf8 ? "UTF-8" : "CP437";
  const auto fail = [&](const char* what) {
    std::fprintf(stderr, "%s caller stopped: %s\n%s\n", who, what, run.Screen().DumpText().c_str());
    return false;
  };
  if (!run.WaitForText("Press Any Key", 20, 23)) return fail("no title");
  if (!run.SendUntil(" ", [&] { return DoorRun::Shows(run.Screen(), "to choose", 0); })) return fail("no menu");
  run.Send("1");
  if (!run.WaitForText("]edraw", 20, 19)) return fail("no board");
  run.ReadQuiet(kQuiet);

  const std::string keys = lt::e2e::PerfectKeys(dir.Puzzle(day)).substr(0, kKeys);
  std::size_t moves = 0, drops = 0, bytes = 0, writes = 0, most_writes = 0, most_bytes = 0;
  for (const char k : keys) {
    const std::size_t bytes_before = run.Bytes().size();
    const std::size_t reads_before = run.Reads();
    run.Send(std::string(1, k));
    run.ReadQuiet(kQuiet);
    const std::size_t b = run.Bytes().size() - bytes_before;
    const std::size_t w = run.Reads() - reads_before;
    bytes += b;
    writes += w;
    most_bytes = std::max(most_bytes, b);
    most_writes = std::max(most_writes, w);
    (k >= '0' && k <= '9' ? moves : drops) += 1;
  }
  const double n = static_cast<double>(keys.size());
  std::printf("%s caller, %zu keys (%zu moves, %zu drops): %.1f bytes and %.2f writes per key"
              " (at most %zu bytes, %zu writes)\n",
              who, keys.size(), moves, drops, static_cast<double>(bytes) / n,
              static_cast<double>(writes) / n, most_bytes, most_writes);
  return true;
}

}  // namespace

int main() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const bool cp437 = Measure(false, local.tm_mday);
  const bool utf8 = Measure(true, local.tm_mday);
  return cp437 && utf8 ? 0 : 1;
}
