// The champion file, the daily check with its maintenance lock, the monthly
// roll-over and the all-time champion.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/champion_record.h"
#include "common/player_record.h"
#include "common/quote_shuffle.h"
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

// Runs DailyCheck and CheckTopScore against small champion, player, quote and lock files in a
// temporary directory, and compares the files left behind with the expected bytes. Champion
// supplies a record whose month stamp and check day decide what the daily check has to do, and a
// Node is one visit on a given date, in single-node or multi-node mode. The files have to be
// written before the call under test, inside the temporary directory. A second node is played by a
// write lock that the test itself holds on LETRTIDE.TMP, and waiting is measured on the test
// clock.
ChampionRecord Champion(const std::string& month_stamp, int check_day) {
  ChampionRecord c;
  c.LastChampName = Padded("LAST ONE");
  c.LastChampScore = 4000000;
  c.MonthStamp = month_stamp;
  c.CreatedDay = 1000;
  c.TopName = Padded("BEST EVER");
  c.TopScore = 50000000;
  c.CheckDay = static_cast<std::int16_t>(check_day);
  return c;
}

struct Node {
  test::TestDoor t;
  Game g{t.door};

  explicit Node(const std::string& date, bool multi = false) {
    t.door.hooks = &t.game;
    t.LocalRun();
    t.clock.SetDate(date);
    t.door.Config.MultiNode = multi;
  }
  // Decodes the file afresh on each call, so a test can tell what was saved from what g.Champion
  // holds in memory.
  ChampionRecord FileChampion() const { return DecodeChampionRecord(ReadBytes("LETRTIDE.CHP")); }
};

// The 222-byte records of a quote file, sorted.
std::vector<std::string> SortedRecords(const std::string& bytes) {
  std::vector<std::string> records;
  for (std::size_t at = 0; at + 222 <= bytes.size(); at += 222) records.push_back(bytes.substr(at, 222));
  std::sort(records.begin(), records.end());
  return records;
}

TEST(ChampionRecordTest, EncodesEveryFieldAtItsOffset) {
  ChampionRecord c = Champion("03-01-1994", 15);
  // Scores are kept times 10000, so 1234 is stored as 12340000, which is 0xBC4B20, low byte first.
  c.LastChampScore = 1234 * 10000LL;
  // A negative score checks the sign: -1 in 64-bit two's complement is eight FF bytes.
  c.TopScore = -1;
  const std::string bytes = EncodeChampionRecord(c);
  // 30 + 8 + 10 + 2 for last month's champion, the stamp and the created day, then 30 + 8 + 2 for
  // the best ever and the check day.
  ASSERT_EQ(bytes.size(), 90u);
  EXPECT_EQ(bytes.substr(0, 30), Padded("LAST ONE"));
  // The length is given because the literal contains zero bytes, at which a plain C string would
  // end.
  EXPECT_EQ(bytes.substr(30, 8), std::string("\x20\x4B\xBC\x00\x00\x00\x00\x00", 8));  // 12340000
  EXPECT_EQ(bytes.substr(38, 10), "03-01-1994");
  EXPECT_EQ(bytes.substr(48, 2), std::string("\xE8\x03", 2));
  EXPECT_EQ(bytes.substr(50, 30), Padded("BEST EVER"));
  EXPECT_EQ(bytes.substr(80, 8), std::string(8, '\xFF'));
  EXPECT_EQ(bytes.substr(88, 2), std::string("\x0F\x00", 2));
  EXPECT_EQ(DecodeChampionRecord(bytes), c);
  // One byte short, 89 instead of 90, must be refused rather than decoded with shifted fields.
  EXPECT_THROW(DecodeChampionRecord(bytes.substr(1)), std::invalid_argument);
}

TEST(DailyCheckTest, FirstRunCreatesTheChampionFileAndKeepsAnOldPlayerFileAsBackup) {
  test::ScopedTempDir dir;
  WriteBytes("LETRTIDE.DAT", PlayerFile({Player("FROM BEFORE", 10)}));
  WriteBytes("LETRTIDE.QTS", QuoteFile());
  Node n("03-15-2026", true);
  n.g.DailyCheck();
  // A quote file in list order is mixed before the first month is played,
  // every record kept; a second visit the same day leaves it as it is.
  const std::string shuffled = ReadBytes("LETRTIDE.QTS");
  EXPECT_NE(shuffled, QuoteFile());
  EXPECT_EQ(SortedRecords(shuffled), SortedRecords(QuoteFile()));
  Node("03-15-2026", true).g.DailyCheck();
  EXPECT_EQ(ReadBytes("LETRTIDE.QTS"), shuffled);

  ChampionRecord expected;
  expected.LastChampName = Padded("No Champ");
  expected.LastChampScore = 0;
  expected.MonthStamp = "03-01-2026";
  expected.CreatedDay = static_cast<std::int16_t>(n.t.door.DayNumber());
  expected.TopName = Padded("Nobody");
  expected.TopScore = 0;
  expected.CheckDay = 15;
  EXPECT_EQ(ReadBytes("LETRTIDE.CHP"), EncodeChampionRecord(expected));
  EXPECT_EQ(n.g.Champion, expected);
  EXPECT_FALSE(Exists("LETRTIDE.DAT"));
  EXPECT_EQ(ReadBytes("LETRTIDE.OLD"), PlayerFile({Player("FROM BEFORE", 10)}));
  EXPECT_FALSE(Exists("LETRTIDE.TMP"));
  EXPECT_EQ(n.g.Today, 15);
  EXPECT_EQ(n.g.PlayDay, 15);
}

// The authors of records 1..31 of a quote file, and the most days any of
// them has.
int MostDaysOfOneAuthor(const std::string& bytes, std::string* who) {
  std::map<std::string, int> days;
  for (std::size_t day = 0; day < 31; ++day) {
    std::string author = bytes.substr(day * 222, 30);
    author.erase(author.find_last_not_of(' ') + 1);
    ++days[author];
  }
  int most = 0;
  for (const auto& [author, count] : days) {
    if (count > most) {
      most = count;
      *who = author;
    }
  }
  return most;
}

// A new door directory from the install (the shipped quote file, no champion
// or player file): the first visit's daily check mixes the whole library
// into the month, so no author holds more than 3 of its 31 days.
TEST(DailyCheckTest, ANewBoardsFirstMonthDrawsFromTheWholeLibrary) {
  test::ScopedTempDir dir;
  const std::string shipped = ReadBytes(std::string(LT_DATA_DIR) + "/LETRTIDE.QTS");
  ASSERT_GE(shipped.size(), 366u * 222);
  WriteBytes("LETRTIDE.QTS", shipped);
  Node n("03-15-2026");  // 10:00:00, as the first caller of the day might come
  n.g.SeedRandom();
  n.g.DailyCheck();
  const std::string month = ReadBytes("LETRTIDE.QTS");
  EXPECT_EQ(SortedRecords(month), SortedRecords(shipped));
  std::string who;
  EXPECT_LE(MostDaysOfOneAuthor(month, &who), 3) << who;

  // Not one lucky draw: for a thousand other first months (seeds 0 to 999)
  // the month's order spreads the authors too. Without the spread about 4 in
  // 100 of them gave one author four days or more.
  std::vector<std::string> authors;
  for (std::size_t e = 0; e < shipped.size() / 222; ++e) {
    std::string author = shipped.substr(e * 222, 30);
    author.erase(author.find_last_not_of(' ') + 1);
    authors.push_back(author);
  }
  int crowded = 0;
  for (std::uint32_t seed = 0; seed < 1000; ++seed) {
    std::mt19937 rng(seed);
    std::vector<std::size_t> order = common::ShuffledRecordOrder(authors.size(), rng);
    common::SpreadAuthorsOverMonth(order, authors);
    std::string month_order;
    for (const std::size_t e : order) month_order += shipped.substr(e * 222, 222);
    if (MostDaysOfOneAuthor(month_order, &who) > 3) ++crowded;
  }
  EXPECT_EQ(crowded, 0) << "first months with an author on more than 3 days, of 1000";
}

// Visits that must not roll the month over; the player file stays as it is.
TEST(DailyCheckTest, NoRollOverWithinTheMonth) {
  struct Case {
    const char* what;
    const char* stamp;
    int check_day;
    const char* date;
    int check_day_after;
  };
  // The first case has a stamp from another month, yet nothing happens, because a check day equal
  // to today's day already settles the visit. The last case shows that only the month number of
  // the stamp is compared, not the year.
  const std::vector<Case> cases = {
      {"second visit the same day", "02-01-2026", 15, "03-15-2026", 15},
      {"another day of the same month", "03-01-2026", 14, "03-15-2026", 15},
      {"the same month a year later", "03-01-2025", 14, "03-15-2026", 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScopedTempDir dir;
    const std::string players = PlayerFile({Player("A", 1), Player("B", 2)});
    WriteBytes("LETRTIDE.DAT", players);
    WriteBytes("LETRTIDE.CHP", EncodeChampionRecord(Champion(c.stamp, c.check_day)));
    Node n(c.date);
    n.g.DailyCheck();
    // The stamp keeps its old value; only the check day moves to today.
    ChampionRecord expected = Champion(c.stamp, c.check_day_after);
    EXPECT_EQ(n.FileChampion(), expected);
    EXPECT_EQ(n.g.Champion, expected);
    EXPECT_EQ(ReadBytes("LETRTIDE.DAT"), players);
  }
}

TEST(DailyCheckTest, RollOverMakesTheFirstOfTiedBestLastMonthsChampion) {
  for (const bool multi : {false, true}) {
    SCOPED_TRACE(multi ? "multi-node" : "single node");
    test::ScopedTempDir dir;
    // The two best are tied at 300 and not at the front of the file, so the test covers both the
    // ranking and the rule that the earlier record wins a tie.
    WriteBytes("LETRTIDE.DAT", PlayerFile({Player("LOW", 100), Player("FIRST TIED", 300),
                                           Player("SECOND TIED", 300), Player("LOWEST", -5)}));
    WriteBytes("LETRTIDE.CHP", EncodeChampionRecord(Champion("02-01-2026", 27)));
    WriteBytes("LETRTIDE.QTS", QuoteFile());
    Node n("03-01-2026", multi);
    n.g.DailyCheck();

    // The stamp and check day become today's, while the created day and the best ever stay as they
    // were.
    ChampionRecord expected = Champion("03-01-2026", 1);
    expected.LastChampName = Padded("FIRST TIED");
    // The player's 300 times 10000, the scale of the champion file.
    expected.LastChampScore = 3000000;
    EXPECT_EQ(n.FileChampion(), expected);
    EXPECT_EQ(n.g.Champion, expected);
    EXPECT_FALSE(Exists("LETRTIDE.DAT"));
    EXPECT_FALSE(Exists("LETRTIDE.TMP"));
    EXPECT_FALSE(Exists("LETRTIDE.JNL"));
    // The month just ended, ranked, as the backup generation.
    EXPECT_EQ(ReadBytes("LETRTIDE.OLD"), PlayerFile({Player("FIRST TIED", 300), Player("SECOND TIED", 300),
                                                     Player("LOW", 100), Player("LOWEST", -5)}));
    const std::string quotes = ReadBytes("LETRTIDE.QTS");
    EXPECT_EQ(quotes.size(), QuoteFile().size());
    // Each quote record has its own letter, so a changed order changes the bytes while the size
    // stays the same.
    EXPECT_NE(quotes, QuoteFile());
    // substr counts from 0 and At from 1, so offset 19 and column 20 are the same cell, the start
    // of the 41-character message.
    EXPECT_EQ(n.t.screen.RowText(12).substr(19, 41), "Doing Monthly Maintenance, Please Wait...");
    EXPECT_EQ(n.t.screen.At(12, 20).attr, 0x0F);
  }
}

TEST(DailyCheckTest, RollOverOfAnEmptyMonthGivesABlankChampion) {
  test::ScopedTempDir dir;
  WriteBytes("LETRTIDE.CHP", EncodeChampionRecord(Champion("02-01-2026", 27)));
  WriteBytes("LETRTIDE.QTS", QuoteFile());
  Node n("03-02-2026");
  n.g.DailyCheck();
  // The roll-over stamps the date of the visit itself, here the 2nd, and not the first of the
  // month.
  ChampionRecord expected = Champion("03-02-2026", 2);
  // With no player file there is nobody to name: the name is 30 spaces and the score 0, and last
  // month's values must not linger.
  expected.LastChampName = Padded("");
  expected.LastChampScore = 0;
  EXPECT_EQ(n.FileChampion(), expected);
  EXPECT_FALSE(Exists("LETRTIDE.DAT"));
}

TEST(DailyCheckTest, LeftOverLockFileIsDeletedOutsideMultiNode) {
  test::ScopedTempDir dir;
  WriteBytes("LETRTIDE.CHP", EncodeChampionRecord(Champion("03-01-2026", 14)));
  WriteBytes("LETRTIDE.TMP", "Temp File For Multi-Node Maintenance.\r\n");
  Node n("03-15-2026");
  n.g.DailyCheck();
  EXPECT_FALSE(Exists("LETRTIDE.TMP"));
  EXPECT_EQ(n.FileChampion().CheckDay, 15);
  EXPECT_EQ(n.t.waiter.sleeps + n.t.waiter.waits, 0);
}

// What killed visits and editors left, on a day already checked: hidden
// copies of unfinished writes and a lock file nobody holds go at the next
// visit's start; what a live writer or a running check holds stays.
TEST(DailyCheckTest, LeftoversNobodyHoldsGoAtTheNextStart) {
  test::ScopedTempDir dir;
  WriteBytes("LETRTIDE.CHP", EncodeChampionRecord(Champion("03-01-2026", 15)));
  for (const char* name : {".LETRTIDE.DAT.~a1b2c3", ".LETRTIDE.QTS.~x", ".LTBULL.TXT.~q", ".LETRTIDE.CHP.~held"}) {
    WriteBytes(name, "a whole copy");
  }
  WriteBytes("LETRTIDE.TMP", "Temp File For Multi-Node Maintenance.\r\n");
  const platform::File writer =
      platform::File::Open(".LETRTIDE.CHP.~held", platform::OpenMode::kReadWrite, platform::Share::kWrite);
  {
    Node n("03-15-2026", true);
    n.t.door.Config.PlainBulletinFile = "LTBULL.TXT";
    n.g.RemoveLeftovers();
  }
  for (const char* gone : {".LETRTIDE.DAT.~a1b2c3", ".LETRTIDE.QTS.~x", ".LTBULL.TXT.~q", "LETRTIDE.TMP"}) {
    EXPECT_FALSE(Exists(gone)) << gone;
  }
  EXPECT_TRUE(Exists(".LETRTIDE.CHP.~held"));

  // A check under way on another node holds its lock file.
  WriteBytes("LETRTIDE.TMP", "Temp File For Multi-Node Maintenance.\r\n");
  const platform::File check =
      platform::File::Open("LETRTIDE.TMP", platform::OpenMode::kReadWrite, platform::Share::kWrite);
  Node n("03-15-2026", true);
  n.g.RemoveLeftovers();
  EXPECT_TRUE(Exists("LETRTIDE.TMP"));
}

// Another node holding the maintenance lock (its write lock on the lock
// file) for good: after 15 s of short waits the visit ends with code 99, and
// this node has changed nothing.
TEST(DailyCheckTest, LockHeldForFifteenSecondsEndsTheVisitWithCode99) {
  test::ScopedTempDir dir;
  // Stamp and check day are from February, so a roll-over is due on this visit. That makes the
  // unchanged files below proof that the node did no work without the lock.
  const std::string champion = EncodeChampionRecord(Champion("02-01-2026", 27));
  WriteBytes("LETRTIDE.CHP", champion);
  WriteBytes("LETRTIDE.DAT", PlayerFile({Player("A", 1)}));
  // Keeping this object open to the end of the test is what holds the lock; the file's mere
  // existence would not make the node wait.
  const platform::File other =
      platform::File::Open("LETRTIDE.TMP", platform::OpenMode::kReadWrite, platform::Share::kWrite);
  Node n("03-01-2026", true);
  const double start = n.t.clock.Timeline();
  // Ends reports whether the visit was ended during the call, and exit_reasons then holds the
  // code.
  EXPECT_TRUE(n.t.Ends([&] { n.g.DailyCheck(); }));
  EXPECT_EQ(n.t.game.exit_reasons, std::vector<int>{99});
  EXPECT_NEAR(n.t.clock.Timeline() - start, 15.0, 0.5);
  // More than 100 sleeps in 15 s means steps shorter than 0.15 s on average.
  EXPECT_GT(n.t.waiter.sleeps, 100);  // short steps, not whole seconds
  EXPECT_EQ(ReadBytes("LETRTIDE.CHP"), champion);
  EXPECT_TRUE(Exists("LETRTIDE.DAT"));
}

// The other node finishes the roll-over and lets go after 3 s: this node
// takes the lock a moment later, reads the champion record again, and does
// nothing more.
TEST(DailyCheckTest, LockLetGoMeansTheOtherNodeDidTheCheck) {
  test::ScopedTempDir dir;
  WriteBytes("LETRTIDE.CHP", EncodeChampionRecord(Champion("02-01-2026", 27)));
  WriteBytes("LETRTIDE.QTS", QuoteFile());
  static platform::File other;
  other = platform::File::Open("LETRTIDE.TMP", platform::OpenMode::kReadWrite, platform::Share::kWrite);
  // What the other node leaves: stamp and check day already match this visit. A node still going
  // by the February record it read before waiting would roll over again and move the new month's
  // players away.
  const std::string done = EncodeChampionRecord(Champion("03-01-2026", 1));
  Node n("03-01-2026", true);
  const double start = n.t.clock.Timeline();
  const auto other_node_done = [&] {
    // IsOpen makes this run once only: after Close the later calls do nothing. The files are
    // written before the lock is released, so the waiting node cannot get in ahead of them.
    if (other.IsOpen() && n.t.clock.Timeline() - start >= 3.0) {
      WriteBytes("LETRTIDE.CHP", done);
      WriteBytes("LETRTIDE.DAT", PlayerFile({Player("NEW MONTH", 5)}));
      std::remove("LETRTIDE.TMP");
      other.Close();
    }
  };
  // Hooked to both kinds of waiting, so the release happens whichever one the lock loop uses.
  n.t.waiter.on_wait = other_node_done;
  n.t.waiter.on_sleep = other_node_done;
  EXPECT_FALSE(n.t.Ends([&] { n.g.DailyCheck(); }));
  // The narrow margin shows that the lock is tried again in short steps after its release.
  EXPECT_NEAR(n.t.clock.Timeline() - start, 3.0, 0.2);
  EXPECT_EQ(ReadBytes("LETRTIDE.CHP"), done);
  EXPECT_EQ(ReadBytes("LETRTIDE.DAT"), PlayerFile({Player("NEW MONTH", 5)}));
  EXPECT_EQ(ReadBytes("LETRTIDE.QTS"), QuoteFile());  // no second shuffle
  EXPECT_FALSE(Exists("LETRTIDE.TMP"));
}

// What a node that died leaves behind, found by the next visit: the work is
// taken over at once (no waiting), finished, and nothing is left over.
TEST(DailyCheckTest, LeftOversOfADeadNodeAreTakenOverAtOnce) {
  struct Case {
    const char* what;
    const char* file;
    const char* bytes;
  };
  for (const Case c : {Case{"lock file", "LETRTIDE.TMP", "Temp File For Multi-Node Maintenance.\r\n"},
                       Case{"shuffle file", "LETRTIDE.XXX", "half a shuffle"}}) {
    for (const bool multi : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (multi ? ", multi-node" : ", single node"));
      test::ScopedTempDir dir;
      // The first visit of the 15th: the check's writing part runs.
      WriteBytes("LETRTIDE.CHP", EncodeChampionRecord(Champion("03-01-2026", 14)));
      const std::string players = PlayerFile({Player("A", 1)});
      WriteBytes("LETRTIDE.DAT", players);
      WriteBytes("LETRTIDE.QTS", QuoteFile());
      WriteBytes(c.file, c.bytes);
      Node n("03-15-2026", multi);
      EXPECT_FALSE(n.t.Ends([&] { n.g.DailyCheck(); }));
      EXPECT_EQ(n.t.waiter.sleeps + n.t.waiter.waits, 0);
      EXPECT_FALSE(Exists("LETRTIDE.TMP"));
      EXPECT_FALSE(Exists("LETRTIDE.XXX"));
      EXPECT_EQ(ReadBytes("LETRTIDE.DAT"), players);
      EXPECT_EQ(n.FileChampion(), Champion("03-01-2026", 15));
      // An interrupted shuffle is done again.
      const std::string quotes = ReadBytes("LETRTIDE.QTS");
      // The month has not changed, so the quotes may differ only where a left-over shuffle file
      // asked for the shuffle to be repeated.
      EXPECT_EQ(quotes != QuoteFile(), std::string(c.file) == "LETRTIDE.XXX");
      EXPECT_EQ(quotes.size(), QuoteFile().size());
    }
  }
}

// A champion file whose fields make no date is reported (the failure
// report's error 255) and never taken for a new month: the month's callers stay.
TEST(DailyCheckTest, ChampionFieldsOutOfRangeAreReportedNotRolledOver) {
  struct Case {
    const char* stamp;
    int check_day;
  };
  // Bad values in turn: month 13, month 0, day 32, no date at all, check days 0 and 3000, and a
  // letter in the year. Several of these stamps differ from March, so a check that compared months
  // before checking the fields would throw away the callers. In the fourth stamp the hex escape
  // ends at the g, which is not a hex digit.
  for (const Case c : {Case{"13-01-2026", 14}, Case{"00-01-2026", 14}, Case{"03-32-2026", 14},
                       Case{"\x01\xFFgarbage!", 14}, Case{"02-01-2026", 0}, Case{"02-01-2026", 3000},
                       Case{"02-01-20x6", 14}}) {
    SCOPED_TRACE(c.stamp);
    test::ScopedTempDir dir;
    const std::string champion = EncodeChampionRecord(Champion(c.stamp, c.check_day));
    WriteBytes("LETRTIDE.CHP", champion);
    const std::string players = PlayerFile({Player("A", 1)});
    WriteBytes("LETRTIDE.DAT", players);
    Node n("03-15-2026");
    try {
      n.g.DailyCheck();
      // Reached only if DailyCheck returns normally, which would otherwise let the test pass
      // without an error having been raised.
      ADD_FAILURE() << "taken as a champion record";
    } catch (const platform::BasicError& e) {
      EXPECT_EQ(e.code(), platform::error_code::kDoorOwn);
    }
    EXPECT_EQ(ReadBytes("LETRTIDE.CHP"), champion);
    EXPECT_EQ(ReadBytes("LETRTIDE.DAT"), players);
    // A backup file would mean that a roll-over had at least begun.
    EXPECT_FALSE(Exists("LETRTIDE.OLD"));
  }
}

TEST(DailyCheckTest, ShortChampionFileIsCompletedAndKeepsThePlayerFile) {
  test::ScopedTempDir dir;
  const std::string full = EncodeChampionRecord(Champion("03-01-2026", 14));
  const std::string players = PlayerFile({Player("A", 1)});
  WriteBytes("LETRTIDE.DAT", players);
  // 50 bytes end right after the created day, so the best ever and the check day are missing. They
  // must be filled in as for a new file, but without the first run's move of the player file.
  WriteBytes("LETRTIDE.CHP", full.substr(0, 50));  // names and month survive
  Node n("03-15-2026");
  n.g.DailyCheck();
  const ChampionRecord c = n.FileChampion();
  EXPECT_EQ(c.LastChampName, Padded("LAST ONE"));
  EXPECT_EQ(c.MonthStamp, "03-01-2026");
  EXPECT_EQ(c.TopName, Padded("Nobody"));
  EXPECT_EQ(c.CheckDay, 15);
  EXPECT_EQ(ReadBytes("LETRTIDE.CHP").size(), 90u);
  EXPECT_EQ(ReadBytes("LETRTIDE.DAT"), players);
}

TEST(CheckTopScoreTest, OnlyPassingTheBestEverMakesTheAllTimeChampion) {
  struct Case {
    int score;
    bool new_champion;
  };
  // The best ever is 50000000, a score of 5000, so the cases are one below, a tie and one above.
  // The tie leaves the old champion in place.
  for (const Case c : {Case{4999, false}, Case{5000, false}, Case{5001, true}}) {
    SCOPED_TRACE(c.score);
    test::ScopedTempDir dir;
    WriteBytes("LETRTIDE.CHP", EncodeChampionRecord(Champion("03-01-2026", 15)));
    Node n("03-15-2026");
    n.g.Player.PlayerName = Padded("CHALLENGER");
    n.g.Player.MonthScore = c.score;
    // No DailyCheck has run, so g.Champion can match the file below only if CheckTopScore loads
    // the record itself, even when nothing changes.
    n.g.CheckTopScore();
    ChampionRecord expected = Champion("03-01-2026", 15);
    if (c.new_champion) {
      expected.TopName = Padded("CHALLENGER");
      // LL makes the product 64 bits wide, as the field is; an int would overflow from a score of
      // 214749 on.
      expected.TopScore = c.score * 10000LL;
    }
    EXPECT_EQ(n.FileChampion(), expected);
    EXPECT_EQ(n.g.Champion, expected);
  }
}

}  // namespace
}  // namespace lt::game
