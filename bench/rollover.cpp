// A full month: 32,767 callers in the player file. Times the monthly
// roll-over (ranking, last month's champion, deleting the file), ranking the
// file for the score board, and writing the bulletins.
//
//   bench_rollover [directory]   (default: a fresh directory under /tmp)

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/champion_record.h"
#include "common/config_file.h"
#include "common/player_record.h"
#include "common/ranking.h"
#include "game/game.h"
#include "game/read_player_file.h"
#include "tests/support/test_door.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// The temporary stream is closed at the end of this statement, so the whole file is on disk before
// the next step opens it by name. An older file of that name is replaced.
void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Builds n encoded records end to end in memory. The seed is fixed, so each run ranks the same
// scores and timings can be compared.
std::string PlayerFile(int n) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(n) * lt::common::kPlayerRecordSize);
  unsigned seed = 12345;
  for (int i = 1; i <= n; ++i) {
    lt::common::PlayerRecord r;
    r.PlayerName = "CALLER NUMBER " + std::to_string(i);
    // Unsigned arithmetic wraps by definition, so the overflow here is harmless. The score below
    // skips the low eight bits, which repeat soonest in a generator of this kind.
    seed = seed * 1103515245u + 12345u;
    r.MonthScore = static_cast<std::int32_t>((seed >> 8) % 40000);  // many ties
    r.DaysPlayed = static_cast<std::int16_t>(i % 31 + 1);
    // Days run from 01 to 28, so each date exists in February. The zero is added below ten: i = 8
    // gives "09", i = 9 gives "10".
    r.LastPlayed = "02-" + std::string(i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1) + "-2026";
    bytes += lt::common::EncodePlayerRecord(r);
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::string dir = argc > 1 ? argv[1] : "";
  if (dir.empty()) {
    // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
    // real directory name.
    std::string pattern = (fs::temp_directory_path() / "lt-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    dir = pattern;
  }
  // The data files are named without a path from here on, so this must come before the first
  // Write.
  fs::current_path(dir);
  constexpr int kCallers = 32767;
  const std::string players = PlayerFile(kCallers);
  std::string quotes;
  for (int i = 0; i < 31; ++i) quotes += std::string(222, static_cast<char>('A' + i));

  lt::common::ChampionRecord last_month;
  // A month behind the clock date set before DailyCheck, so that the timed call meets a file from
  // last month.
  last_month.MonthStamp = "02-01-2026";
  last_month.CheckDay = 28;

  lt::test::TestDoor t;
  lt::game::Game game(t.door);
  t.door.hooks = &t.game;
  t.LocalRun();
  t.door.Config.MultiNode = true;
  t.door.Config.AnsiBulletinFile = "BULL.ANS";
  t.door.Config.PlainBulletinFile = "BULL.ASC";

  // Ranking as the score board and the bulletins do it: one read, one sort.
  Write("LETRTIDE.DAT", players);
  Write("LETRTIDE.CHP", lt::common::EncodeChampionRecord(last_month));
  auto start = Clock::now();
  const std::string bytes = lt::game::ReadPlayerFile(t.door, "LETRTIDE.DAT");
  const std::vector<int> ranked = lt::common::RankPlayerRecords(bytes);
  const double rank_ms = Ms(start);

  start = Clock::now();
  game.WriteBulletins();
  const double bulletins_ms = Ms(start);

  // Written outside the timed span. The roll-over comes last because it deletes the player file
  // that ranking and bulletins read.
  Write("LETRTIDE.QTS", quotes);
  t.clock.SetDate("03-01-2026");
  start = Clock::now();
  game.DailyCheck();
  const double rollover_ms = Ms(start);

  std::printf("callers                      %d (%zu bytes)\n", kCallers, players.size());
  std::printf("score-board ranking          %8.2f ms  (best: record %d)\n", rank_ms, ranked.front());
  std::printf("bulletins (read, rank, write)%8.2f ms\n", bulletins_ms);
  std::printf("monthly roll-over            %8.2f ms  (champion: %s, file deleted: %s)\n",
              rollover_ms, lt::common::TrimBlanks(game.Champion.LastChampName).c_str(),
              fs::exists("LETRTIDE.DAT") ? "no" : "yes");
  // A directory given on the command line is kept with its files.
  if (argc <= 1) fs::remove_all(dir);
  return 0;
}
