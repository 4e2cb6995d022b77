// The player file: the record layout, finding and creating the caller's
// record, the day bookkeeping of a visit, and nodes sharing the file.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "common/champion_record.h"
#include "common/player_record.h"
#include "doorkit/error_trap.h"
#include "game/game.h"
#include "platform/screen/presenter.h"
#include "platform/system/poll_waiter.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_door.h"

namespace lt::game {
namespace {

using test::ReadBytes;
using test::WriteBytes;

PlayerRecord Record(const std::string& name, int score, const std::string& last,
                    std::string map = std::string(31, 'O')) {
  PlayerRecord r;
  r.PlayerName = name;
  r.PlayerName.resize(30, ' ');
  r.MonthScore = score;
  r.DaysPlayed = 3;
  r.PerfectGames = 1;
  r.ExtraGamesToday = 2;
  r.LastPlayed = last;
  r.PlayMap = std::move(map);
  return r;
}

std::string FileOf(const std::vector<PlayerRecord>& records) {
  std::string bytes;
  for (const PlayerRecord& r : records) bytes += EncodePlayerRecord(r);
  return bytes;
}

// A visit of one caller: a door on fakes, run locally, and the game on it.
struct Visit {
  test::TestDoor t;
  Game g{t.door};

  Visit(const std::string& date, const std::string& user) {
    t.door.hooks = &t.game;
    t.LocalRun();
    t.clock.SetDate(date);
    t.door.Caller.UserName = user;
    g.Today = g.PlayDay = std::stoi(date.substr(3, 2));
  }
};

TEST(PlayerRecordTest, EncodesEveryFieldAtItsOffset) {
  PlayerRecord r = Record("JANE DOE", 0x01020304, "03-15-2026", "XO" + std::string(29, 'O'));
  r.DaysPlayed = -2;
  r.PerfectGames = 0x0506;
  r.ExtraGamesToday = 7;
  const std::string bytes = EncodePlayerRecord(r);
  ASSERT_EQ(bytes.size(), 81u);
  EXPECT_EQ(bytes.substr(0, 30), "JANE DOE" + std::string(22, ' '));
  EXPECT_EQ(bytes.substr(30, 4), std::string("\x04\x03\x02\x01", 4));
  EXPECT_EQ(bytes.substr(34, 2), std::string("\xFE\xFF", 2));
  EXPECT_EQ(bytes.substr(36, 2), std::string("\x06\x05", 2));
  EXPECT_EQ(bytes.substr(38, 2), std::string("\x07\x00", 2));
  EXPECT_EQ(bytes.substr(40, 10), "03-15-2026");
  EXPECT_EQ(bytes.substr(50, 31), "XO" + std::string(29, 'O'));
  EXPECT_EQ(DecodePlayerRecord(bytes), r);

  // Any 81 bytes decode and encode back unchanged, garbage included.
  std::string garbage(81, '\0');
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 37 + 200);
  EXPECT_EQ(EncodePlayerRecord(DecodePlayerRecord(garbage)), garbage);
  EXPECT_THROW(DecodePlayerRecord(garbage.substr(0, 80)), std::invalid_argument);
}

TEST(PlayerFileTest, FirstVisitOfTheMonthCreatesRecordOne) {
  test::ScopedTempDir dir;
  Visit v("03-15-2026", "JANE DOE");
  v.g.FindPlayer();

  // Stored at once without today, which the visit holds taken until the
  // puzzle has loaded.
  PlayerRecord expected = Record("JANE DOE", 0, "03-15-2026");
  expected.DaysPlayed = 0;
  expected.PerfectGames = 0;
  expected.ExtraGamesToday = 0;
  EXPECT_EQ(ReadBytes("LETRTIDE.DAT"), EncodePlayerRecord(expected));
  expected.DaysPlayed = 1;
  expected.PlayMap[14] = 'X';
  EXPECT_EQ(v.g.Player, expected);
  EXPECT_EQ(v.g.RecordNumber, 1);
  EXPECT_EQ(v.g.TodayAvailable, -1);
  EXPECT_EQ(v.g.MissedDays, 14);
  EXPECT_EQ(v.g.DaysAhead, 16);
  EXPECT_FALSE(test::Exists("LETRTIDE.CHP"));
}

// A visit that ended before today's puzzle loaded (a broken quote file)
// leaves the day to play; once the day is stored, a second visit of the day
// changes nothing.
TEST(PlayerFileTest, TodayStaysAvailableUntilItIsStored) {
  test::ScopedTempDir dir;
  { Visit("03-15-2026", "JANE DOE").g.FindPlayer(); }
  {
    Visit v("03-15-2026", "JANE DOE");
    v.g.FindPlayer();
    EXPECT_EQ(v.g.TodayAvailable, -1);
    EXPECT_EQ(v.g.Player.DaysPlayed, 1);
    EXPECT_EQ(v.g.MissedDays, 14);
    v.g.SavePlayer();  // as once the puzzle has loaded
  }
  const std::string before = ReadBytes("LETRTIDE.DAT");
  Visit v("03-15-2026", "JANE DOE");
  v.g.FindPlayer();
  EXPECT_EQ(ReadBytes("LETRTIDE.DAT"), before);
  EXPECT_EQ(v.g.RecordNumber, 1);
  EXPECT_EQ(v.g.TodayAvailable, 0);
  EXPECT_EQ(v.g.Player.DaysPlayed, 1);
}

TEST(PlayerFileTest, StoredNamesMatchWithoutTrailingBlanksAndInAnyCase) {
  const std::string long_name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";  // 36 characters
  // The 30th character of this one is a blank: the stored name has lost it.
  const std::string cut_at_blank = "JOHN JACOB JINGLEHEIMER SCHMI TWO";
  struct Case {
    std::string stored;
    std::string user;
  };
  const std::vector<Case> cases = {
      {"BOB", "BOB"},
      {"bob smith", "BOB SMITH"},
      {"Bob Smith", "BOB SMITH"},
      {long_name.substr(0, 30), long_name},
      {cut_at_blank.substr(0, 29), cut_at_blank},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    test::ScopedTempDir dir;
    WriteBytes("LETRTIDE.DAT", FileOf({Record("SOMEONE ELSE", 5, "03-14-2026"),
                                       Record(c.stored, 77, "03-15-2026")}));
    Visit v("03-15-2026", c.user);
    v.g.FindPlayer();
    EXPECT_EQ(v.g.RecordNumber, 2);
    EXPECT_EQ(v.g.Player.MonthScore, 77);
    EXPECT_EQ(ReadBytes("LETRTIDE.DAT").size(), 162u);
  }
}

TEST(PlayerFileTest, NameOverThirtyCharactersIsStoredOnItsFirstThirty) {
  test::ScopedTempDir dir;
  const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  { Visit("03-15-2026", name).g.FindPlayer(); }
  EXPECT_EQ(ReadBytes("LETRTIDE.DAT").substr(0, 30), name.substr(0, 30));
  Visit again("03-16-2026", name.substr(0, 30) + "-OTHER-TAIL");
  again.g.FindPlayer();
  EXPECT_EQ(again.g.RecordNumber, 1);
}

TEST(PlayerFileTest, FirstVisitOfANewDate) {
  struct Case {
    const char* what;
    char today_mark;
    int days_played;
    int today_available;
  };
  for (const Case c : {Case{"not played yet", 'O', 4, -1}, Case{"played ahead", 'X', 3, 0}}) {
    SCOPED_TRACE(c.what);
    test::ScopedTempDir dir;
    std::string map(31, 'O');
    map[0] = map[1] = 'X';
    map[19] = c.today_mark;
    WriteBytes("LETRTIDE.DAT", FileOf({Record("JANE DOE", 500, "03-02-2026", map)}));
    Visit v("03-20-2026", "JANE DOE");
    v.g.FindPlayer();

    PlayerRecord expected = Record("JANE DOE", 500, "03-20-2026", map);
    expected.ExtraGamesToday = 0;
    EXPECT_EQ(ReadBytes("LETRTIDE.DAT"), EncodePlayerRecord(expected));
    expected.PlayMap[19] = 'X';
    expected.DaysPlayed = static_cast<std::int16_t>(c.days_played);
    EXPECT_EQ(v.g.Player, expected);
    EXPECT_EQ(v.g.TodayAvailable, c.today_available);
    EXPECT_EQ(v.g.MissedDays, 17);  // days 3..19
    EXPECT_EQ(v.g.DaysAhead, 11);   // days 21..31
  }
}

TEST(PlayerFileTest, DaysAheadStopAtTheEndOfTheMonth) {
  struct Case {
    const char* date;
    int missed;
    int ahead;
  };
  // Position 31 stays "O" in a 30-day month and is never counted.
  for (const Case c : {Case{"03-31-2026", 30, 0}, Case{"04-30-2026", 29, 0},
                       Case{"04-29-2026", 28, 1}, Case{"02-28-2026", 27, 0}}) {
    SCOPED_TRACE(c.date);
    test::ScopedTempDir dir;
    Visit v(c.date, "JANE DOE");
    v.g.FindPlayer();
    EXPECT_EQ(v.g.MissedDays, c.missed);
    EXPECT_EQ(v.g.DaysAhead, c.ahead);
  }
}

TEST(PlayerFileTest, SavePlayerBeforeFindPlayerWritesNothing) {
  test::ScopedTempDir dir;
  Visit v("03-15-2026", "JANE DOE");
  v.g.Player.MonthScore = 900;
  v.g.SavePlayer();
  EXPECT_FALSE(test::Exists("LETRTIDE.DAT"));
  EXPECT_FALSE(test::Exists("LETRTIDE.CHP"));
}

TEST(PlayerFileTest, SavePlayerWritesOnlyTheCallersRecordThenChecksTheChampion) {
  test::ScopedTempDir dir;
  const PlayerRecord first = Record("FIRST", 10, "03-15-2026");
  const PlayerRecord third = Record("THIRD", 30, "03-15-2026");
  WriteBytes("LETRTIDE.DAT", FileOf({first, Record("JANE DOE", 20, "03-15-2026"), third}));
  Visit v("03-15-2026", "JANE DOE");
  v.g.FindPlayer();
  v.g.Player.MonthScore = 1234;
  v.g.SavePlayer();
  EXPECT_EQ(ReadBytes("LETRTIDE.DAT"), FileOf({first, v.g.Player, third}));
  const ChampionRecord champion = DecodeChampionRecord(ReadBytes("LETRTIDE.CHP"));
  EXPECT_EQ(champion.TopName, v.g.Player.PlayerName);
  EXPECT_EQ(champion.TopScore, 12340000);
}

// A visit that outlives the month: another node's roll-over replaces the
// player file while this caller plays. Saving must neither overwrite the new
// month's callers nor leave empty records in front of this one.
TEST(PlayerFileTest, SaveAfterTheFileWasReplacedKeepsEveryRecord) {
  test::ScopedTempDir dir;
  const PlayerRecord a = Record("ALPHA", 10, "03-31-2026");
  WriteBytes("LETRTIDE.DAT", FileOf({a, Record("JANE DOE", 20, "03-31-2026")}));
  Visit v("03-31-2026", "JANE DOE");
  v.g.FindPlayer();
  ASSERT_EQ(v.g.RecordNumber, 2);

  // The roll-over: a new month's file whose record 2 belongs to someone else.
  const PlayerRecord b = Record("BRAVO", 5, "04-01-2026");
  const PlayerRecord c = Record("CHARLIE", 7, "04-01-2026");
  WriteBytes("LETRTIDE.DAT", FileOf({b, c}));
  v.g.Player.MonthScore = 900;
  v.g.SavePlayer();
  EXPECT_EQ(ReadBytes("LETRTIDE.DAT"), FileOf({b, c, v.g.Player}));
  EXPECT_EQ(v.g.RecordNumber, 3);

  // A new file shorter than the old record number: appended, no gap.
  WriteBytes("LETRTIDE.DAT", FileOf({b}));
  v.g.RecordNumber = 5;
  v.g.SavePlayer();
  EXPECT_EQ(ReadBytes("LETRTIDE.DAT"), FileOf({b, v.g.Player}));
  EXPECT_EQ(v.g.RecordNumber, 2);
}

TEST(PlayerFileTest, DamagedFileLosesNoRecord) {
  test::ScopedTempDir dir;
  std::string garbage(81, '\x01');
  garbage[30] = '\x7F';  // a wild total too
  const PlayerRecord known = Record("KNOWN", 40, "03-15-2026");
  // A record with a garbage name, a good one, and 40 bytes of a cut record.
  WriteBytes("LETRTIDE.DAT", garbage + EncodePlayerRecord(known) + std::string(40, 'Z'));
  Visit v("03-15-2026", "NEW CALLER");
  v.g.FindPlayer();
  EXPECT_EQ(v.g.RecordNumber, 3);
  const std::string after = ReadBytes("LETRTIDE.DAT");
  ASSERT_EQ(after.size(), 243u);  // the cut record is overwritten, not kept beside
  EXPECT_EQ(after.substr(0, 162), garbage + EncodePlayerRecord(known));
  EXPECT_EQ(DecodePlayerRecord(after.substr(162)).PlayerName.substr(0, 10), "NEW CALLER");

  Visit known_visit("03-15-2026", "KNOWN");
  known_visit.g.FindPlayer();
  EXPECT_EQ(known_visit.g.RecordNumber, 2);
}

// A disk that fills up while a new caller's record goes in (here a file-size
// limit, in a child so the limit binds nobody else): the part that went in is
// cut off again, the file keeps whole records, and the failure report says
// "Disk Full".
TEST(PlayerFileTest, ADiskFullAppendLeavesWholeRecordsAndIsReportedAsDiskFull) {
  test::ScopedTempDir dir;
  std::vector<PlayerRecord> callers;
  for (int i = 1; i <= 5; ++i) callers.push_back(Record("CALLER " + std::to_string(i), i, "03-14-2026"));
  const std::string before = FileOf(callers);
  WriteBytes("LETRTIDE.DAT", before);

  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int status = 1;
    try {
      ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
      // Room for 46 bytes of the sixth record.
      const rlimit limit{5 * kPlayerRecordSize + 46, 5 * kPlayerRecordSize + 46};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
      Visit v("03-15-2026", "NEW CALLER");
      const bool trapped = doorkit::RunWithErrorTrap(v.t.door, [&] { v.g.FindPlayer(); });
      bool said = false;
      for (int row = 1; row <= 25; ++row) said = said || v.t.screen.RowText(row).rfind("Disk Full", 0) == 0;
      const std::string err = ReadBytes("LETRTIDE.ERR");
      status = !trapped ? 2 : !said ? 3 : err.find("Lettertide ERROR 61 on ") != 0 ? 4
               : err.find("Last Precedure Was: FindPlayer\r\n") == std::string::npos ? 5 : 0;
    } catch (...) {
      status = 11;
    }
    _exit(status);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: not trapped, 3: no \"Disk Full\", 4-5: error file";
  const std::string after = ReadBytes("LETRTIDE.DAT");
  EXPECT_EQ(after.size() % kPlayerRecordSize, 0u);
  EXPECT_EQ(after, before);
}

// 10:00:00 on 03-15-2026 and on by the real time since it was made.
class RunningClock final : public platform::Clock {
 public:
  double Seconds() override {
    return 36000.0 +
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  std::string Date() override { return "03-15-2026"; }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Eight nodes at once on one player file, each adding callers of its own and
// saving their scores; all of them start on a first run (no champion file,
// an old player file that the one node creating the champion file deletes).
TEST(PlayerFileTest, EightNodesAddCallersAtOnce) {
  test::ScopedTempDir dir;
  WriteBytes("LETRTIDE.DAT", FileOf({Record("OLD CALLER", 99999, "02-27-2026")}));
  constexpr int kNodes = 8;
  constexpr int kCallers = 6;
  const auto name = [](int node, int caller) {
    return "NODE " + std::to_string(node) + " CALLER " + std::to_string(caller);
  };
  const auto total = [](int node, int caller) { return node * 100 + caller * 3 + 1; };

  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> children;
  for (int node = 1; node <= kNodes; ++node) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int status = 1;
      try {
        close(gate[1]);
        char c;
        while (read(gate[0], &c, 1) > 0) {
        }
        test::FakeClock clock(36000.0, "03-15-2026");
        test::FakeKeyboard keyboard(clock);
        test::FakeLine line(clock);
        platform::TextScreen screen;
        platform::HeadlessPresenter presenter;
        platform::PollWaiter waiter(presenter, screen, keyboard, line);  // real one-second retries
        // The nodes wait for each other's maintenance lock by the clock: the
        // door's clock runs in real time (the keyboard and line need none).
        RunningClock running;
        platform::Machine machine{screen, keyboard, line, running, waiter};
        test::FakeGameHooks hooks;
        doorkit::DoorKit door(machine, &hooks);
        door.BaseName = "LETRTIDE";
        door.Config.MultiNode = true;
        door.LocalMode = -1;
        Game game(door);
        door.hooks = &hooks;
        game.DailyCheck();
        for (int caller = 1; caller <= kCallers; ++caller) {
          // Two visits: one adds the caller, the other finds the record again.
          for (int visit = 0; visit < 2; ++visit) {
            door.Caller.UserName = name(node, caller);
            game.RecordNumber = 0;
            game.FindPlayer();
            game.Player.MonthScore += visit == 0 ? 1 : total(node, caller) - 1;
            game.SavePlayer();
          }
        }
        status = 0;
      } catch (...) {
        status = 2;
      }
      _exit(status);
    }
    children.push_back(pid);
  }
  close(gate[0]);
  close(gate[1]);  // opens the gate for all at once
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "node exit status " << status;
  }

  const std::string bytes = ReadBytes("LETRTIDE.DAT");
  ASSERT_EQ(bytes.size() % 81, 0u);
  std::map<std::string, std::vector<int>> totals;
  for (std::size_t at = 0; at < bytes.size(); at += 81) {
    const PlayerRecord r = DecodePlayerRecord(bytes.substr(at, 81));
    std::string n = r.PlayerName;
    n.erase(n.find_last_not_of(' ') + 1);
    totals[n].push_back(r.MonthScore);
  }
  EXPECT_EQ(totals.size(), static_cast<std::size_t>(kNodes * kCallers));
  EXPECT_EQ(totals.count("OLD CALLER"), 0u);
  for (int node = 1; node <= kNodes; ++node) {
    for (int caller = 1; caller <= kCallers; ++caller) {
      EXPECT_EQ(totals[name(node, caller)], std::vector<int>{total(node, caller)})
          << name(node, caller);
    }
  }
  const ChampionRecord champion = DecodeChampionRecord(ReadBytes("LETRTIDE.CHP"));
  std::string best = name(kNodes, kCallers);
  best.resize(30, ' ');
  EXPECT_EQ(champion.TopName, best);
  EXPECT_EQ(champion.TopScore, total(kNodes, kCallers) * 10000LL);
}

}  // namespace
}  // namespace lt::game
