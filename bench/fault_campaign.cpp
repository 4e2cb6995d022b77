// A fault campaign, too long for the test suite: prints what it did and
// whether anything was lost; exit status 1 when something was.
//
// Kills: a visit's file work (leftover clean-up, daily check with the
// monthly roll-over or without it, the caller's look-up and save, the
// bulletins, the log) is killed at each file operation in turn, through the
// file layer's hook, single- and multi-node, on a board's first run, on the
// month's first day and mid-month (and each operation is also made to fail,
// as on a full disk); after each fault the next visit
// must run without waiting for any lock, lose no caller of either month,
// keep the quotations, and leave nothing behind.
//
// LT_EDIT's changes (a caller taken off the player file, the champion's
// name, two quotations swapped) are killed at each file operation the same
// way: the file must then be the old one or the new one, byte for byte, and
// the next visit must leave no hidden copy of it behind.
//
// Nodes: rounds of 16, 32 and 64 real doors at once (multi-node), each a new
// caller on the 1st of the month, so that they meet in the roll-over; a third
// of them are killed at random moments (half of them are meant to be; a
// kill that comes after the visit has ended is no kill). Then one more visit must finish,
// last month's callers must all be in the backup generation, every caller
// whose visit ended is in this month's file, and nothing is left behind.
//
//   build-test/bench/bench_fault_campaign            both parts
//   build-test/bench/bench_fault_campaign kills      the kills only
//   build-test/bench/bench_fault_campaign nodes 2    two rounds of each size

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/champion_record.h"
#include "common/player_record.h"
#include "common/quote_record.h"
#include "editor/file_change.h"
#include "game/champion_file.h"
#include "game/game.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"
#include "tests/e2e/door_directory.h"
#include "tests/e2e/perfect_play.h"
#include "tests/e2e/visit_harness.h"
#include "tests/game/month_files.h"
#include "tests/support/test_door.h"

namespace {

namespace fs = std::filesystem;
using lt::common::ChampionRecord;
using lt::common::PlayerRecord;
using lt::game::test_files::Padded;

int g_failures = 0;

void Lost(const std::string& what) {
  ++g_failures;
  std::fprintf(stderr, "LOST: %s\n", what.c_str());
}

std::vector<std::string> Records(const std::string& bytes, std::size_t size) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at + size <= bytes.size(); at += size)
    out.push_back(bytes.substr(at, size));
  std::sort(out.begin(), out.end());
  return out;
}

std::set<std::string> Names(const std::string& bytes) {
  std::set<std::string> names;
  for (std::size_t at = 0; at + lt::common::kPlayerRecordSize <= bytes.size();
       at += lt::common::kPlayerRecordSize) {
    names.insert(
        lt::common::DecodePlayerRecord(bytes.substr(at, lt::common::kPlayerRecordSize)).PlayerName);
  }
  return names;
}

std::string Read(const std::string& path) { return lt::e2e::ReadFileBytes(path); }

// A fresh directory, the current one while it lives.
class WorkDir {
 public:
  WorkDir() {
    char tmpl[] = "/tmp/lt-campaign-XXXXXX";
    path_ = ::mkdtemp(tmpl) != nullptr ? tmpl : "/tmp";
    old_ = fs::current_path();
    fs::current_path(path_);
  }
  ~WorkDir() {
    std::error_code ec;
    fs::current_path(old_, ec);
    fs::remove_all(path_, ec);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;

 private:
  std::string path_;
  fs::path old_;
};

// What a visit leaves that it should not: hidden copies, a lock file, a
// journal, a shuffle file.
std::vector<std::string> Leftovers(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if ((name.size() > 1 && name[0] == '.' && name.find(".~") != std::string::npos) ||
        name == "LETRTIDE.TMP" || name == "LETRTIDE.JNL" || name == "LETRTIDE.XXX") {
      found.push_back(name);
    }
  }
  return found;
}

// ------------------------------------------------------------------ kills

const std::vector<PlayerRecord> kLastMonth = {lt::game::test_files::Player("LOW", 100),
                                              lt::game::test_files::Player("TOP", 700),
                                              lt::game::test_files::Player("MIDDLE", 300)};

struct Scenario {
  const char* what;
  bool roll_over;  // the visit is the month's first
  bool multi;
  bool first_run = false;  // no champion file yet: last month's file is kept aside
};

void SetUpFiles(const Scenario& s) {
  if (s.first_run) {
    lt::e2e::WriteFileBytes("LETRTIDE.DAT", lt::game::test_files::PlayerFile(kLastMonth));
    lt::e2e::WriteFileBytes("LETRTIDE.QTS", lt::game::test_files::QuoteFile());
    return;
  }
  ChampionRecord c;
  c.LastChampName = Padded("JANUARY BEST");
  c.MonthStamp = s.roll_over ? "02-01-2026" : "03-01-2026";
  c.CreatedDay = 1000;
  c.TopName = Padded("BEST EVER");
  c.TopScore = 90000 * lt::common::kCurrencyScale;
  c.CheckDay = s.roll_over ? 27 : 14;
  lt::e2e::WriteFileBytes("LETRTIDE.CHP", lt::common::EncodeChampionRecord(c));
  std::vector<PlayerRecord> players = kLastMonth;
  if (!s.roll_over) {
    for (PlayerRecord& p : players) p.LastPlayed = "03-10-2026";
  }
  lt::e2e::WriteFileBytes("LETRTIDE.DAT", lt::game::test_files::PlayerFile(players));
  lt::e2e::WriteFileBytes("LETRTIDE.QTS", lt::game::test_files::QuoteFile());
}

// One visit's file work for `caller`, as the game does it.
void VisitFiles(const Scenario& s, const std::string& caller) {
  lt::test::TestDoor t;
  lt::game::Game g(t.door);
  t.door.hooks = &t.game;
  t.LocalRun();
  t.clock.SetDate(s.roll_over ? "03-01-2026" : "03-15-2026");
  t.door.Config.MultiNode = s.multi;
  t.door.Config.LogOption = "LOG";
  t.door.Config.PlainBulletinFile = "LTBULL.TXT";
  t.door.Config.AnsiBulletinFile = "LTBULL.ANS";
  t.door.LogInLine = "IN: " + caller + " 10:00 03-15-2026 Local Color";
  t.door.Caller.UserName = caller;
  const bool ended = t.Ends([&] {
    g.RemoveLeftovers();
    g.DailyCheck();
    g.FindPlayer();
    g.Player.MonthScore += 500;
    g.SavePlayer();
    g.WriteBulletins();
    t.door.UserLogOff(4);
  });
  if (ended) throw std::runtime_error("the visit was ended");
  if (t.waiter.sleeps + t.waiter.waits != 0)
    throw std::runtime_error("the visit waited for a lock");
}

int g_seen = 0;
int g_target = 0;
bool g_kill = true;

// At the target operation: the process dies there (a kill), or the call
// fails (a full disk).
void KillAt(std::string_view, const std::string&) {
  if (++g_seen != g_target) return;
  if (g_kill) ::_exit(0);
  throw lt::platform::BasicError(lt::platform::error_code::kDiskFull, "injected failure");
}

int CountOperations(const Scenario& s) {
  WorkDir dir;
  SetUpFiles(s);
  g_seen = 0;
  g_target = -1;
  lt::platform::SetFileOperationHookForTests(KillAt);
  VisitFiles(s, "KILLED CALLER");
  lt::platform::SetFileOperationHookForTests(nullptr);
  return g_seen;
}

int Kills() {
  const Scenario scenarios[] = {
      {"first run, single node", true, false, true}, {"first run, multi-node", true, true, true},
      {"roll-over, single node", true, false},       {"roll-over, multi-node", true, true},
      {"mid-month, single node", false, false},      {"mid-month, multi-node", false, true}};
  int kills = 0;
  for (const Scenario& s : scenarios) {
    const int operations = CountOperations(s);
    for (int run = 0; run < 2 * operations; ++run) {
      const int target = run % operations + 1;
      g_kill = run < operations;
      const std::string where = std::string(s.what) + (g_kill ? ", killed" : ", failed") +
                                " at file operation " + std::to_string(target);
      WorkDir dir;
      SetUpFiles(s);
      const std::string quotes = lt::game::test_files::QuoteFile();
      const pid_t pid = ::fork();
      if (pid == 0) {
        g_seen = 0;
        g_target = target;
        lt::platform::SetFileOperationHookForTests(KillAt);
        try {
          VisitFiles(s, "KILLED CALLER");
        } catch (...) {
        }
        ::_exit(0);
      }
      int status = 0;
      ::waitpid(pid, &status, 0);
      ++kills;
      g_target = -1;
      try {
        VisitFiles(s, "NEXT CALLER");
      } catch (const std::exception& e) {
        Lost(where + ": the next visit: " + e.what());
        continue;
      }
      const ChampionRecord c = lt::common::DecodeChampionRecord(Read("LETRTIDE.CHP"));
      if (!lt::game::ChampionFieldProblem(c).empty() || c.MonthStamp.substr(0, 2) != "03") {
        Lost(where + ": the champion record");
      }
      const std::set<std::string> now = Names(Read("LETRTIDE.DAT"));
      if (now.count(Padded("NEXT CALLER")) == 0) Lost(where + ": the next caller");
      // Last month's callers: in the backup generation after a roll-over;
      // after a first run killed between the new champion file and the move
      // of the player file, still in the player file (kept, not lost).
      std::set<std::string> kept = s.roll_over ? Names(Read("LETRTIDE.OLD")) : now;
      if (s.first_run) kept.insert(now.begin(), now.end());
      for (const PlayerRecord& p : kLastMonth) {
        if (kept.count(p.PlayerName) == 0) Lost(where + ": " + p.PlayerName);
      }
      if (Records(Read("LETRTIDE.QTS"), lt::common::kQuoteRecordSize) !=
          Records(quotes, lt::common::kQuoteRecordSize)) {
        Lost(where + ": the quotations");
      }
      for (const std::string& left : Leftovers(".")) Lost(where + ": left behind " + left);
    }
    std::printf("  %-24s %3d file operations, each killed once and failed once\n", s.what,
                operations);
  }
  return kills;
}

// One of LT_EDIT's changes: the file, the change.
struct EditorChange {
  const char* file;
  std::optional<std::string> (*change)(const std::string&);
};

std::optional<std::string> DropLastCaller(const std::string& bytes) {
  if (bytes.size() < lt::common::kPlayerRecordSize) return std::nullopt;
  return bytes.substr(0, bytes.size() - lt::common::kPlayerRecordSize);
}

std::optional<std::string> RenameChampion(const std::string& bytes) {
  ChampionRecord c = lt::common::DecodeChampionRecord(bytes);
  c.TopName = Padded("EDITED BEST");
  return lt::common::EncodeChampionRecord(c);
}

std::optional<std::string> SwapTwoQuotes(const std::string& bytes) {
  const std::size_t n = lt::common::kQuoteRecordSize;
  if (bytes.size() < 2 * n) return std::nullopt;
  return bytes.substr(n, n) + bytes.substr(0, n) + bytes.substr(2 * n);
}

int EditorKills() {
  const EditorChange changes[] = {{"LETRTIDE.DAT", DropLastCaller},
                                  {"LETRTIDE.CHP", RenameChampion},
                                  {"LETRTIDE.QTS", SwapTwoQuotes}};
  const Scenario mid_month{"mid-month, multi-node", false, true};
  int kills = 0;
  for (const EditorChange& c : changes) {
    int operations = 0;
    {
      WorkDir dir;
      SetUpFiles(mid_month);
      lt::test::TestDoor t;  // its waiter: a lock is waited for on the fake clock
      g_seen = 0;
      g_target = -1;
      lt::platform::SetFileOperationHookForTests(KillAt);
      lt::editor::ChangeFile(c.file, t.waiter, c.change);
      lt::platform::SetFileOperationHookForTests(nullptr);
      operations = g_seen;
    }
    for (int target = 1; target <= operations; ++target) {
      const std::string where = std::string("LT_EDIT changing ") + c.file +
                                ", killed at file operation " + std::to_string(target);
      WorkDir dir;
      SetUpFiles(mid_month);
      const std::string before = Read(c.file);
      const std::string after = *c.change(before);
      const pid_t pid = ::fork();
      if (pid == 0) {
        lt::test::TestDoor t;
        g_seen = 0;
        g_target = target;
        g_kill = true;
        lt::platform::SetFileOperationHookForTests(KillAt);
        lt::editor::ChangeFile(c.file, t.waiter, c.change);
        ::_exit(0);
      }
      int status = 0;
      ::waitpid(pid, &status, 0);
      ++kills;
      const std::string left = Read(c.file);
      if (left != before && left != after)
        Lost(where + ": the file is neither the old nor the new one");
      try {
        VisitFiles(mid_month, "NEXT CALLER");
      } catch (const std::exception& e) {
        Lost(where + ": the next visit: " + e.what());
      }
      for (const std::string& leftover : Leftovers(".")) Lost(where + ": left behind " + leftover);
    }
    std::printf("  LT_EDIT changing %-8s %3d file operations, each killed once\n", c.file,
                operations);
  }
  return kills;
}

// ------------------------------------------------------------------ nodes

constexpr int kMarchCallers = 50;
constexpr const char* kFirstOfApril = "@2026-04-01 00:00:10";

// One visit on `node`, title to the end; true when it ended by itself.
bool NodeVisit(const lt::e2e::DoorDirectory& dir, int node, std::atomic<pid_t>* pid) {
  lt::e2e::DoorRun::Options options;
  options.faketime = kFirstOfApril;
  options.env = {{"LTNODE", std::to_string(node)}};
  lt::e2e::DoorRun run(dir.path(), options);
  if (!run.Started()) return false;
  if (pid != nullptr) pid->store(run.Pid());
  const auto shows = [&](const char* text, int row = 0) {
    return run.WaitFor([&] { return run.CallerShows(text, row) || run.Exited(); }, 90) &&
           !run.Exited();
  };
  if (!shows("Press Any Key", 23)) return run.WaitExit(1) && run.ExitedCleanly();
  if (!run.SendUntil(
          " ", [&] { return run.CallerShows("to choose") || run.Exited(); }, 90) ||
      run.Exited()) {
    return false;
  }
  run.Send("1");
  if (!shows("]edraw", 19)) return false;
  run.Send(lt::e2e::PerfectKeys(dir.Puzzle(1)));
  if (!shows("You Score ", 19)) return false;
  if (!run.SendUntil(
          " ", [&] { return run.CallerShows("[Y]es / [N]o", 19) || run.Exited(); }, 90))
    return false;
  if (run.CallerShows("Check For", 19)) {
    run.Send("n");
    if (!shows("Game Over", 19)) return false;
  }
  run.Send("n");
  return run.WaitExit(90) && run.ExitedCleanly();
}

void NodeRound(int nodes, std::mt19937& random, int& visits, int& killed) {
  const std::string where = std::to_string(nodes) + " nodes";
  lt::e2e::DoorDirectory dir;
  dir.config.multi_node = "Y";
  dir.WriteConfig();
  dir.WriteChampion(lt::e2e::MakeChampion("03-01-2026", 31));
  std::vector<PlayerRecord> march;
  for (int i = 0; i < kMarchCallers; ++i) {
    march.push_back(lt::e2e::MakePlayer("MARCH " + std::to_string(i), 1000 + 37 * i, 1,
                                        "03-20-2026", lt::e2e::PlayMapWith({20})));
  }
  dir.WritePlayers(march);
  const std::string quotes = dir.Read("LETRTIDE.QTS");
  for (int n = 1; n <= nodes + 1; ++n) {
    dir.SetNode(n, "NODE" + std::to_string(n) + "\\");
    dir.WriteDoorSys("APRIL " + std::to_string(n), 45, "NODE" + std::to_string(n));
  }

  std::vector<std::atomic<pid_t>> pids(static_cast<std::size_t>(nodes));
  std::vector<int> ended(static_cast<std::size_t>(nodes), 0);
  std::vector<double> kill_after(static_cast<std::size_t>(nodes), -1);
  // A visit takes a few seconds: the kills fall anywhere in it, the
  // roll-over of the first node included.
  std::uniform_real_distribution<double> moment(0.05, 3.0);
  for (int n = 0; n < nodes; ++n) {
    if (random() % 2 == 0) kill_after[static_cast<std::size_t>(n)] = moment(random);
  }
  // A kill counts when it was delivered and the visit did not end by itself
  // (a door that had just exited may still take a signal as a zombie).
  std::vector<int> delivered(static_cast<std::size_t>(nodes), 0);
  std::vector<std::thread> threads;
  for (int n = 1; n <= nodes; ++n) {
    const std::size_t i = static_cast<std::size_t>(n - 1);
    pids[i] = 0;
    threads.emplace_back([&, n, i] { ended[i] = NodeVisit(dir, n, &pids[i]) ? 1 : 0; });
    if (kill_after[i] >= 0) {
      threads.emplace_back([&, i] {
        std::this_thread::sleep_for(std::chrono::duration<double>(kill_after[i]));
        const pid_t p = pids[i].load();
        if (p > 0 && ::kill(p, SIGKILL) == 0) delivered[i] = 1;
      });
    }
  }
  for (std::thread& t : threads) t.join();
  visits += nodes;

  // One more visit: it must not be locked out, and finishes what was left.
  if (!NodeVisit(dir, nodes + 1, nullptr))
    Lost(where + ": the visit after the round did not finish");
  ++visits;
  const ChampionRecord c = dir.Champion();
  if (c.MonthStamp != "04-01-2026") Lost(where + ": the champion file's month is " + c.MonthStamp);
  const std::set<std::string> old = Names(dir.Read("LETRTIDE.OLD"));
  for (const PlayerRecord& p : march) {
    if (old.count(p.PlayerName) == 0) Lost(where + ": last month's " + p.PlayerName);
  }
  const std::set<std::string> april = Names(dir.Read("LETRTIDE.DAT"));
  for (int n = 1; n <= nodes; ++n) {
    if (ended[static_cast<std::size_t>(n - 1)] != 0 &&
        april.count(Padded("APRIL " + std::to_string(n))) == 0) {
      Lost(where + ": APRIL " + std::to_string(n) + ", whose visit ended");
    }
  }
  if (april.count(Padded("APRIL " + std::to_string(nodes + 1))) == 0)
    Lost(where + ": the last caller");
  if (Records(dir.Read("LETRTIDE.QTS"), lt::common::kQuoteRecordSize) !=
      Records(quotes, lt::common::kQuoteRecordSize)) {
    Lost(where + ": the quotations");
  }
  for (const std::string& left : Leftovers(dir.path())) Lost(where + ": left behind " + left);
  int finished = 0;
  int round_kills = 0;
  for (std::size_t i = 0; i < ended.size(); ++i) {
    finished += ended[i];
    if (ended[i] == 0 && delivered[i] != 0) ++round_kills;
  }
  killed += round_kills;
  std::printf("  %2d nodes: %2d visits ended by themselves, %2d killed, %d neither\n", nodes, finished,
              round_kills, nodes - finished - round_kills);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string part = argc > 1 ? argv[1] : "";
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
  if (part.empty() || part == "kills") {
    std::printf("kills at every file operation of a visit:\n");
    const int faults = Kills();
    std::printf("  %d faults (half kills, half failed calls), the next visit checked after each\n",
                faults);
    const int edits = EditorKills();
    std::printf("  %d kills of LT_EDIT's changes, the next visit checked after each\n", edits);
  }
  if (part.empty() || part == "nodes") {
    std::printf("nodes meeting in the roll-over, half of them meant to be killed at random:\n");
    std::mt19937 random(2027);
    int visits = 0;
    int killed = 0;
    int total_nodes = 0;
    for (int r = 0; r < rounds; ++r) {
      for (const int nodes : {16, 32, 64}) {
        NodeRound(nodes, random, visits, killed);
        total_nodes += nodes;
      }
    }
    std::printf("  %d rounds, %d nodes, %d visits, %d of them killed\n", 3 * rounds, total_nodes,
                visits, killed);
  }
  std::printf("%s\n", g_failures == 0 ? "nothing lost"
                                      : (std::to_string(g_failures) + " things lost").c_str());
  return g_failures == 0 ? 0 : 1;
}
