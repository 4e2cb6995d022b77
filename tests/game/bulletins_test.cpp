// The two bulletin files, byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/champion_record.h"
#include "common/player_record.h"
#include "game/game.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_door.h"

namespace lt::game {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// Builds a month of callers and a champion record in a temporary directory, lets
// Game::WriteBulletins turn them into an ANSI and a plain bulletin, and compares both with stored
// fixtures. WriteMonth has to run before WriteBulletins and inside the directory of a
// ScopedTempDir, because the data and bulletin names are relative. Caller derives its record from
// its number alone, so each run feeds in the same bytes.
std::string Padded(std::string s) {
  s.resize(30, ' ');
  return s;
}

// Caller i of the month: varied names (one longer than the 21 shown, one in
// lower case), totals with ties (i and i + 13) and with a 0, days of every
// suffix kind.
PlayerRecord Caller(int i) {
  PlayerRecord r;
  if (i % 5 == 0) {
    // resize cuts as well as pads: number 5 just fills the 30 characters, while 10 makes 31 and is
    // stored ending in "NO 1".
    r.PlayerName = Padded("A RATHER LONG CALLER NAME NO " + std::to_string(i));
  } else {
    r.PlayerName = Padded((i == 7 ? "caller " : "CALLER ") + std::to_string(i));
  }
  // 7919 leaves 2 when divided by 13, so the factor is 2 * i mod 13: caller 6 gets 12 * 123457 =
  // 1481484, caller 13 gets 0, and caller 19 ties with caller 6.
  r.MonthScore = ((i * 7919) % 13) * 123457;
  const int day = (i * 5) % 31 + 1;
  r.LastPlayed = std::string("03-") + (day < 10 ? "0" : "") + std::to_string(day) + "-2026";
  r.DaysPlayed = static_cast<std::int16_t>(i % 17 + 1);
  r.PerfectGames = static_cast<std::int16_t>(i % 4);
  return r;
}

void WriteMonth(int callers, const std::string& top, long long top_score,
                const std::string& last, long long last_score) {
  std::string players;
  for (int i = 1; i <= callers; ++i) players += EncodePlayerRecord(Caller(i));
  // With no callers the player file is absent, not empty.
  if (callers > 0) WriteBytes("LETRTIDE.DAT", players);
  ChampionRecord c;
  c.TopName = Padded(top);
  // Champion scores are stored times 10000. 1481484 becomes 14814840000, too big for 32 bits,
  // hence the long long parameters.
  c.TopScore = top_score * 10000;
  c.LastChampName = Padded(last);
  c.LastChampScore = last_score * 10000;
  c.MonthStamp = "03-01-2026";
  c.CheckDay = 15;
  WriteBytes("LETRTIDE.CHP", EncodeChampionRecord(c));
}

struct Writer {
  test::TestDoor t;
  Game g{t.door};
  Writer() {
    t.door.hooks = &t.game;
    t.door.Config.AnsiBulletinFile = "BULL.ANS";
    t.door.Config.PlainBulletinFile = "BULL.ASC";
  }
};

std::string Fixture(const std::string& name) {
  return ReadBytes(std::string(LT_FIXTURES_DIR) + "/" + name);
}

TEST(BulletinsTest, MatchTheFixturesByteForByte) {
  struct Case {
    int callers;
    const char* top;
    long long top_score;
    const char* last;
    long long last_score;
  };
  for (const Case c : {Case{0, "Nobody", 0, "", 0},
                       Case{10, "CALLER 3", 1481484, "LAST MONTHS BEST", 98765},
                       Case{25, "A RATHER LONG CALLER NAME NO 30", 1234567, "X", 7}}) {
    SCOPED_TRACE(c.callers);
    test::ScopedTempDir dir;
    WriteMonth(c.callers, c.top, c.top_score, c.last, c.last_score);
    Writer w;
    w.g.WriteBulletins();
    const std::string n = std::to_string(c.callers);
    EXPECT_EQ(ReadBytes("BULL.ANS"), Fixture("BULLETIN" + n + ".ANS"));
    EXPECT_EQ(ReadBytes("BULL.ASC"), Fixture("BULLETIN" + n + ".ASC"));
    // Nothing but the two bulletins and the data files is left behind.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(".")) {
      (void)e;
      ++entries;
    }
    EXPECT_EQ(entries, c.callers > 0 ? 4 : 3);
  }
}

TEST(BulletinsTest, PartialLastRecordIsNotListed) {
  test::ScopedTempDir dir;
  // The same arguments as the ten-caller case above, because the result is held against the same
  // fixture.
  WriteMonth(10, "CALLER 3", 1481484, "LAST MONTHS BEST", 98765);
  // 41 bytes of an eleventh record: rounding the count up would list it.
  WriteBytes("LETRTIDE.DAT", ReadBytes("LETRTIDE.DAT") + EncodePlayerRecord(Caller(6)).substr(0, 41));
  Writer w;
  w.g.WriteBulletins();
  EXPECT_EQ(ReadBytes("BULL.ASC"), Fixture("BULLETIN10.ASC"));
}

TEST(BulletinsTest, EmptyPathWritesNothing) {
  for (const bool ansi_empty : {true, false}) {
    test::ScopedTempDir dir;
    WriteMonth(3, "Nobody", 0, "", 0);
    Writer w;
    (ansi_empty ? w.t.door.Config.AnsiBulletinFile : w.t.door.Config.PlainBulletinFile).clear();
    w.g.WriteBulletins();
    // One empty path is enough to suppress both bulletins, whichever of the two it is.
    EXPECT_FALSE(test::Exists("BULL.ANS"));
    EXPECT_FALSE(test::Exists("BULL.ASC"));
  }
}

TEST(BulletinsTest, ReplacesOldFilesAndTakesDosPaths) {
  test::ScopedTempDir dir;
  std::filesystem::create_directory("bull");
  WriteBytes("bull/OLD.ASC", std::string(5000, 'x'));
  WriteMonth(0, "Nobody", 0, "", 0);
  Writer w;
  // The ANSI path stays set, since an empty one would stop this bulletin too.
  w.t.door.Config.PlainBulletinFile = "bull\\OLD.ASC";
  w.g.WriteBulletins();
  EXPECT_EQ(ReadBytes("bull/OLD.ASC"), Fixture("BULLETIN0.ASC"));
}

}  // namespace
}  // namespace lt::game
