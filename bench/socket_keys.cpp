// What one key on the puzzle board costs on a socket line: the real LETRTIDE
// on a DOOR32.SYS socket (a SOCK_SEQPACKET pair, so each read on our end is
// exactly one write of the door), played to the board by a CP437 and by a
// UTF-8 caller, then the first keys of a perfect game (cursor moves and
// letter drops) typed one at a time, each read until the door falls quiet.
// Prints bytes and writes per key for each caller, and the most a cursor
// move and a drop took.
//
// Then keys that change nothing, on a puzzle of one row (every column holds
// one letter cell, so up and down have nowhere to go): what a blocked move,
// a letter with no place in the column and an undo with nothing to undo send.
//
//   build/bench/bench_socket_keys

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include "common/quote_record.h"
#include "tests/e2e/door_directory.h"
#include "tests/e2e/perfect_play.h"
#include "tests/e2e/socket_run.h"

using lt::e2e::DoorDirectory;
using lt::e2e::DoorRun;
using lt::e2e::SocketRun;

namespace {

constexpr std::size_t kKeys = 40;
constexpr double kQuiet = 0.25;  // seconds without a write: the key's update is over

struct KeyCost {
  std::size_t bytes = 0;
  std::size_t writes = 0;
};

// Bytes and writes of the door's answer to one key.
KeyCost Type(SocketRun& run, char key) {
  const std::size_t bytes_before = run.Bytes().size();
  const std::size_t reads_before = run.Reads();
  run.Send(std::string(1, key));
  run.ReadQuiet(kQuiet);
  return {run.Bytes().size() - bytes_before, run.Reads() - reads_before};
}

// The door on a socket, played to a drawn board; false (and why) when it
// does not get there.
bool ToBoard(SocketRun& run, const char* who) {
  const auto fail = [&](const char* what) {
    std::fprintf(stderr, "%s caller stopped: %s\n%s\n", who, what, run.Screen().DumpText().c_str());
    return false;
  };
  if (!run.WaitForText("Press Any Key", 20, 23)) return fail("no title");
  if (!run.SendUntil(" ", [&] { return DoorRun::Shows(run.Screen(), "to choose", 0); })) return fail("no menu");
  run.Send("1");
  if (!run.WaitForText("]edraw", 20, 19)) return fail("no board");
  run.ReadQuiet(kQuiet);
  return true;
}

lt::e2e::SocketRunOptions Options(bool utf8) {
  lt::e2e::SocketRunOptions options;
  options.utf8_terminal = utf8;
  options.socket_type = SOCK_SEQPACKET;
  return options;
}

void UseDoor32(DoorDirectory& dir) {
  dir.config.drop_file = "DOOR32.SYS";
  dir.WriteConfig();
}

bool Measure(bool utf8, int day) {
  DoorDirectory dir;
  UseDoor32(dir);
  SocketRun run(dir, Options(utf8));
  const char* who = utf8 ? "UTF-8" : "CP437";
  if (!ToBoard(run, who)) return false;

  const std::string keys = lt::e2e::PerfectKeys(dir.Puzzle(day)).substr(0, kKeys);
  std::size_t moves = 0, drops = 0, bytes = 0, writes = 0;
  KeyCost most_move, most_drop;
  for (const char k : keys) {
    const KeyCost c = Type(run, k);
    bytes += c.bytes;
    writes += c.writes;
    const bool move = k >= '0' && k <= '9';
    KeyCost& most = move ? most_move : most_drop;
    most.bytes = std::max(most.bytes, c.bytes);
    most.writes = std::max(most.writes, c.writes);
    (move ? moves : drops) += 1;
  }
  const double n = static_cast<double>(keys.size());
  std::printf("%s caller, %zu keys (%zu moves, %zu drops): %.1f bytes and %.2f writes per key\n"
              "  a cursor move at most %zu bytes in %zu writes, a drop at most %zu bytes in %zu writes\n",
              who, keys.size(), moves, drops, static_cast<double>(bytes) / n,
              static_cast<double>(writes) / n, most_move.bytes, most_move.writes, most_drop.bytes,
              most_drop.writes);
  return true;
}

// A quote file whose every day is the one row "NOTHING MOVES UP" (each
// letter's pool place straight above its cell).
void WriteOneRowPuzzles(const DoorDirectory& dir) {
  const std::string row = "NOTHING MOVES UP";
  lt::common::QuoteRecord record;
  record.text.replace(0, 4, "Test");
  for (std::size_t c = 0; c < row.size(); ++c) {
    if (row[c] == ' ') continue;
    record.solution[c] = row[c];
    record.pool[c] = row[c];
  }
  std::string bytes;
  for (int day = 1; day <= 31; ++day) bytes += lt::common::EncodeQuoteRecord(record);
  lt::e2e::WriteFileBytes(dir.File("LETRTIDE.QTS"), bytes);
}

bool MeasureNothingChanges() {
  DoorDirectory dir;
  UseDoor32(dir);
  WriteOneRowPuzzles(dir);
  SocketRun run(dir, Options(false));
  if (!ToBoard(run, "CP437")) return false;
  // The cursor stands on N; its column's pool holds N only.
  const KeyCost up = Type(run, '8');
  const KeyCost down = Type(run, '2');
  const KeyCost no_place = Type(run, 'Z');
  const KeyCost no_undo = Type(run, '?');
  const KeyCost right = Type(run, '6');
  std::printf("keys that change nothing (CP437 caller): up %zu bytes, down %zu, a letter with no "
              "place %zu, undo with nothing to undo %zu; a move right for comparison %zu bytes in "
              "%zu writes\n",
              up.bytes, down.bytes, no_place.bytes, no_undo.bytes, right.bytes, right.writes);
  return true;
}

}  // namespace

int main() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const bool cp437 = Measure(false, local.tm_mday);
  const bool utf8 = Measure(true, local.tm_mday);
  const bool nothing = MeasureNothingChanges();
  return cp437 && utf8 && nothing ? 0 : 1;
}
