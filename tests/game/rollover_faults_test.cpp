// The monthly roll-over under faults: the visit doing it is killed (or the
// file call fails) at each file operation of the daily check in turn, single-
// and multi-node. The next visit must find a month whole, finish the roll-
// over, lose no caller and wait for no lock.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/champion_record.h"
#include "common/player_record.h"
#include "common/quote_record.h"
#include "game/game.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"
#include "tests/game/month_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_door.h"

namespace lt::game {
namespace {

using test::Exists;
using test::ReadBytes;
using test::WriteBytes;
using test_files::Padded;
using test_files::Player;
using test_files::PlayerFile;
using test_files::QuoteFile;

ChampionRecord OldMonth() {
  ChampionRecord c;
  c.LastChampName = Padded("JANUARY BEST");
  c.LastChampScore = 1000 * kCurrencyScale;
  c.MonthStamp = "02-01-2026";
  c.CreatedDay = 1000;
  c.TopName = Padded("BEST EVER");
  c.TopScore = 90000 * kCurrencyScale;
  c.CheckDay = 27;
  return c;
}

std::vector<std::string> QuoteRecords(const std::string& bytes) {
  std::vector<std::string> records;
  for (std::size_t at = 0; at + common::kQuoteRecordSize <= bytes.size(); at += common::kQuoteRecordSize) {
    records.push_back(bytes.substr(at, common::kQuoteRecordSize));
  }
  std::sort(records.begin(), records.end());
  return records;
}

const std::vector<PlayerRecord> kFebruary = {Player("LOW", 100), Player("TOP", 700),
                                             Player("MIDDLE", 300)};

void SetUpMonthEnd() {
  WriteBytes("LETRTIDE.CHP", EncodeChampionRecord(OldMonth()));
  WriteBytes("LETRTIDE.DAT", PlayerFile(kFebruary));
  WriteBytes("LETRTIDE.QTS", QuoteFile());
}

// The fault: at operation number g_target (from 1) of the file layer.
int g_seen = 0;
int g_target = 0;
bool g_kill = false;

void Fault(std::string_view, const std::string&) {
  if (++g_seen != g_target) return;
  if (g_kill) ::_exit(0);  // a crash: no unwinding, no clean-up
  throw platform::BasicError(platform::error_code::kDiskFull, "injected failure");
}

struct Visit {
  test::TestDoor t;
  Game g{t.door};
  explicit Visit(bool multi) {
    t.door.hooks = &t.game;
    t.LocalRun();
    t.clock.SetDate("03-01-2026");
    t.door.Config.MultiNode = multi;
  }
};

// A new board: the shipped quote file in list order, no champion file, a
// player file from before.
void SetUpNewBoard() {
  WriteBytes("LETRTIDE.DAT", PlayerFile(kFebruary));
  WriteBytes("LETRTIDE.QTS", QuoteFile());
}

int CountOperations(bool multi, void (*set_up)() = SetUpMonthEnd) {
  test::ScopedTempDir dir;
  set_up();
  g_seen = 0;
  g_target = -1;
  platform::SetFileOperationHookForTests(Fault);
  {
    Visit v(multi);
    v.g.DailyCheck();
  }
  platform::SetFileOperationHookForTests(nullptr);
  return g_seen;
}

// One run of the first visit's daily check with the fault at `target`.
void FaultedVisit(bool multi, int target, bool kill) {
  g_seen = 0;
  g_target = target;
  g_kill = kill;
  if (kill) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      platform::SetFileOperationHookForTests(Fault);
      try {
        Visit v(multi);
        v.g.DailyCheck();
      } catch (...) {
      }
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    return;
  }
  platform::SetFileOperationHookForTests(Fault);
  try {
    Visit v(multi);
    v.g.DailyCheck();
  } catch (const platform::BasicError&) {
  }
  platform::SetFileOperationHookForTests(nullptr);
}

TEST(RollOverFaults, NextVisitFindsAMonthWholeAndFinishesTheRollOver) {
  ChampionRecord expected = OldMonth();
  expected.LastChampName = Padded("TOP");
  expected.LastChampScore = 700 * kCurrencyScale;
  expected.MonthStamp = "03-01-2026";
  expected.CheckDay = 1;
  const std::string ranked = PlayerFile({Player("TOP", 700), Player("MIDDLE", 300), Player("LOW", 100)});

  for (const bool multi : {false, true}) {
    const int operations = CountOperations(multi);
    ASSERT_GT(operations, 10);
    for (const bool kill : {true, false}) {
      for (int target = 1; target <= operations; ++target) {
        SCOPED_TRACE(std::string(multi ? "multi-node" : "single node") + (kill ? ", killed" : ", failed") +
                     " at file operation " + std::to_string(target) + " of " + std::to_string(operations));
        test::ScopedTempDir dir;
        SetUpMonthEnd();
        FaultedVisit(multi, target, kill);

        // Whatever the fault left: the old month whole, or the new one.
        const ChampionRecord left = DecodeChampionRecord(ReadBytes("LETRTIDE.CHP"));
        if (left.MonthStamp == OldMonth().MonthStamp) {
          EXPECT_EQ(left, OldMonth());
          EXPECT_TRUE(ReadBytes("LETRTIDE.DAT") == PlayerFile(kFebruary) ||
                      ReadBytes("LETRTIDE.OLD") == ranked);
        } else {
          EXPECT_EQ(left, expected);
          EXPECT_EQ(ReadBytes("LETRTIDE.OLD"), ranked);
        }

        // The next visit: a new caller on another node, no waiting.
        Visit next(multi);
        next.t.door.Caller.UserName = "NEW CALLER";
        EXPECT_FALSE(next.t.Ends([&] {
          next.g.DailyCheck();
          next.g.FindPlayer();
        }));
        EXPECT_EQ(next.t.waiter.sleeps + next.t.waiter.waits, 0);
        EXPECT_EQ(DecodeChampionRecord(ReadBytes("LETRTIDE.CHP")), expected);
        EXPECT_EQ(ReadBytes("LETRTIDE.OLD"), ranked);
        const std::string dat = ReadBytes("LETRTIDE.DAT");
        ASSERT_EQ(dat.size(), kPlayerRecordSize);
        EXPECT_EQ(DecodePlayerRecord(dat).PlayerName, Padded("NEW CALLER"));
        EXPECT_EQ(QuoteRecords(ReadBytes("LETRTIDE.QTS")), QuoteRecords(QuoteFile()));
        for (const char* gone : {"LETRTIDE.JNL", "LETRTIDE.XXX"}) {
          EXPECT_FALSE(Exists(gone)) << gone;
        }
        // A lock file that outlived a finished check holds nobody up: it goes
        // at the next check's writing part.
        EXPECT_NO_THROW(platform::File::Open("LETRTIDE.TMP", platform::OpenMode::kReadWrite,
                                             platform::Share::kWrite));
      }
    }
  }
}

// The first visit of a new board shuffles the quotations before it makes the
// champion file: killed or failed anywhere, the next visit finds every
// record, and the month it starts is a mixed one.
TEST(RollOverFaults, FirstRunLeavesTheQuotationsWholeAndTheMonthMixed) {
  for (const bool multi : {false, true}) {
    const int operations = CountOperations(multi, SetUpNewBoard);
    ASSERT_GT(operations, 5);
    for (const bool kill : {true, false}) {
      for (int target = 1; target <= operations; ++target) {
        SCOPED_TRACE(std::string(multi ? "multi-node" : "single node") + (kill ? ", killed" : ", failed") +
                     " at file operation " + std::to_string(target) + " of " + std::to_string(operations));
        test::ScopedTempDir dir;
        SetUpNewBoard();
        FaultedVisit(multi, target, kill);
        EXPECT_EQ(QuoteRecords(ReadBytes("LETRTIDE.QTS")), QuoteRecords(QuoteFile()));

        Visit next(multi);
        EXPECT_FALSE(next.t.Ends([&] { next.g.DailyCheck(); }));
        EXPECT_EQ(next.t.waiter.sleeps + next.t.waiter.waits, 0);
        EXPECT_TRUE(Exists("LETRTIDE.CHP"));
        const std::string quotes = ReadBytes("LETRTIDE.QTS");
        EXPECT_EQ(QuoteRecords(quotes), QuoteRecords(QuoteFile()));
        EXPECT_NE(quotes, QuoteFile()) << "the first month in list order";
        EXPECT_FALSE(Exists("LETRTIDE.XXX"));
      }
    }
  }
}

// The new month's champion record as the roll-over of the first visit
// commits it to the journal.
ChampionRecord NewMonth() {
  ChampionRecord c = OldMonth();
  c.LastChampName = Padded("TOP");
  c.LastChampScore = 700 * kCurrencyScale;
  c.MonthStamp = "03-01-2026";
  c.CheckDay = 1;
  return c;
}

// The next visit's daily check, on a node of its own.
void NextVisitsCheck(bool multi) {
  Visit next(multi);
  EXPECT_FALSE(next.t.Ends([&] { next.g.DailyCheck(); }));
}

TEST(RollOverFaults, AJournalCutShortIsNoCommitAndTheRollOverIsDoneAgain) {
  for (const bool multi : {false, true}) {
    SCOPED_TRACE(multi ? "multi-node" : "single node");
    test::ScopedTempDir dir;
    SetUpMonthEnd();
    // A journal whose champion would be another's, one byte short of a record.
    ChampionRecord other = NewMonth();
    other.LastChampName = Padded("NOT COMMITTED");
    const std::string journal = EncodeChampionRecord(other);
    WriteBytes("LETRTIDE.JNL", journal.substr(0, journal.size() - 1));
    NextVisitsCheck(multi);
    EXPECT_EQ(DecodeChampionRecord(ReadBytes("LETRTIDE.CHP")), NewMonth());
    EXPECT_EQ(ReadBytes("LETRTIDE.OLD"),
              PlayerFile({Player("TOP", 700), Player("MIDDLE", 300), Player("LOW", 100)}));
    EXPECT_FALSE(Exists("LETRTIDE.DAT"));
    EXPECT_FALSE(Exists("LETRTIDE.JNL"));
  }
}

TEST(RollOverFaults, AnAllTimeBestReachedBeforeTheRollOverIsFinishedIsKept) {
  for (const bool multi : {false, true}) {
    SCOPED_TRACE(multi ? "multi-node" : "single node");
    test::ScopedTempDir dir;
    SetUpMonthEnd();
    // A visit died after the commit; then a caller still in the old month
    // beat the all-time best in the champion file.
    WriteBytes("LETRTIDE.JNL", EncodeChampionRecord(NewMonth()));
    WriteBytes("LETRTIDE.OLD", PlayerFile({Player("TOP", 700), Player("MIDDLE", 300), Player("LOW", 100)}));
    ChampionRecord beaten = OldMonth();
    beaten.TopName = Padded("NEW BEST");
    beaten.TopScore = 95000 * kCurrencyScale;
    WriteBytes("LETRTIDE.CHP", EncodeChampionRecord(beaten));
    NextVisitsCheck(multi);
    ChampionRecord expected = NewMonth();
    expected.TopName = Padded("NEW BEST");
    expected.TopScore = 95000 * kCurrencyScale;
    EXPECT_EQ(DecodeChampionRecord(ReadBytes("LETRTIDE.CHP")), expected);
    EXPECT_FALSE(Exists("LETRTIDE.DAT"));
    EXPECT_FALSE(Exists("LETRTIDE.JNL"));
  }
}

}  // namespace
}  // namespace lt::game
