// The door in a league: today's puzzle from the league's month file only
// while LTLEAGUE.CFG and the month stamp say so, each game on it queued for
// LT_LEAGUE, and the league's page after the score board.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/crc32.h"
#include "common/league_door_files.h"
#include "common/quote_record.h"
#include "game/game.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_door.h"

namespace lt::game {
namespace {

const std::string kConfig =
    "league Tide League\r\naddress 2:5020/10\r\nhub 2:5020/1\r\noutbound o\r\ninbound i\r\n";

// A month of puzzles told apart by their first word: "LEAGUE" or "OWN".
std::string Month(const std::string& word, int days) {
  std::string bytes;
  for (int d = 1; d <= days; ++d) {
    QuoteRecord r;
    r.solution.replace(0, word.size(), word);
    r.pool.replace(0, word.size(), word);
    bytes += common::EncodeQuoteRecord(r);
  }
  return bytes;
}

struct Door {
  test::TestDoor t;
  Game g{t.door};
  Door() {
    t.door.hooks = &t.game;
    t.LocalRun();
    t.clock.SetDate("03-02-2027");
    g.Today = g.PlayDay = 2;
  }
  std::string Loaded() {
    g.LoadDayPuzzle();
    return g.SolutionGrid.substr(0, g.SolutionGrid.find('\xFE'));
  }
};

std::string Row(const platform::TextScreen& s, int row) {
  std::string text = s.RowText(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(LeaguePlayTest, TheLeaguesPuzzleOnlyWhileItsFileHoldsThisMonth) {
  test::ScopedTempDir dir;
  test::WriteBytes("LETRTIDE.QTS", Month("OWN", 31));
  const std::string league = Month("LEAGUE", 31);
  test::WriteBytes("LTLEAGUE.QTS", league);
  const auto stamp = [&](common::LeagueMonth m, std::uint32_t crc, const char* name) {
    test::WriteBytes("LTLEAGUE.MON",
                     common::FormatMonthStamp({{common::kLeaguePuzzles, m, crc, name}}));
  };
  stamp({2027, 3}, common::Crc32(league), "Tide League");
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* played;
  };
  const std::vector<Case> cases = {
      {"no LTLEAGUE.CFG", [] {}, "OWN"},
      {"a league, this month", [] { test::WriteBytes("LTLEAGUE.CFG", kConfig); }, "LEAGUE"},
      {"last month's file", [&] { stamp({2027, 2}, common::Crc32(league), "Tide League"); }, "OWN"},
      {"another league's", [&] { stamp({2027, 3}, common::Crc32(league), "Other"); }, "OWN"},
      {"bytes not the stamp's", [&] { stamp({2027, 3}, common::Crc32(league) ^ 1, "Tide League"); }, "OWN"},
      {"a configuration LT_LEAGUE cannot use",
       [&] {
         stamp({2027, 3}, common::Crc32(league), "Tide League");
         test::WriteBytes("LTLEAGUE.CFG", "league Tide League\r\n");
       },
       "OWN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    Door d;
    EXPECT_EQ(d.Loaded(), c.played);
    EXPECT_EQ(d.g.LeaguePuzzle, std::string(c.played) == "LEAGUE");
  }
}

TEST(LeaguePlayTest, AGameOnTheLeaguesPuzzleIsQueued) {
  test::ScopedTempDir dir;
  test::WriteBytes("LTLEAGUE.CFG", kConfig);
  const std::string league = Month("LEAGUE", 31);
  test::WriteBytes("LTLEAGUE.QTS", league);
  test::WriteBytes("LTLEAGUE.MON", common::FormatMonthStamp(
                                       {{common::kLeaguePuzzles, {2027, 3}, common::Crc32(league), "Tide League"}}));
  Door d;
  d.g.Player.PlayerName = "ANN READER";
  d.g.Player.PlayerName.resize(30, ' ');
  d.Loaded();
  d.g.EntryGrid = d.g.SolutionGrid;  // every letter right, no miss
  d.t.keyboard.Press(" ", 1.0);
  d.g.ScorePuzzle(-1);
  EXPECT_EQ(common::DecodeQueue(test::ReadBytes("LTLEAGUE.RES")),
            (std::vector<common::QueuedResult>{{{2027, 3}, {"ANN READER", 2, true, 6 * 100 + 1000}}}));
  // The interim check queues nothing.
  d.t.keyboard.Press(" ", 2.0);
  d.g.ScorePuzzle(0);
  EXPECT_EQ(test::ReadBytes("LTLEAGUE.RES").size(), common::kQueueRecordSize);
}

TEST(LeaguePlayTest, TheLeaguesPageFollowsTheScoreBoard) {
  test::ScopedTempDir dir;
  test::WriteBytes("LTLEAGUE.CFG", kConfig);
  common::LeagueStandings s;
  s.header.from = {2, 5020, 1};
  s.header.to = {2, 5020, 10};
  s.header.league = "Tide League";
  s.header.month = {2027, 3};
  s.header.day = 2;
  s.month = {{"ANN READER", "Alpha BBS", 7600, 1, 1}, {"BOB WRITER", "Beta Board", 3500, 2, 0}};
  test::WriteBytes("LTLEAGUE.STD", common::EncodeStandingsPacket(s));
  Door d;
  std::vector<std::string> pages;
  d.t.waiter.on_wait = [&] {
    const std::string top = Row(d.t.screen, 1) + "|" + Row(d.t.screen, 10) + "|" + Row(d.t.screen, 21);
    if (pages.empty() || pages.back() != top) pages.push_back(top);
  };
  d.t.keyboard.Press("x", 1.0);
  d.t.keyboard.Press("x", 2.0);
  d.g.ShowScoreBoard();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].substr(0, pages[0].find('|')), std::string(27, ' ') + "- Lettertide Score Card -");
  const platform::TextScreen& sc = d.t.screen;
  EXPECT_EQ(Row(sc, 1), std::string(29, ' ') + "- Lettertide League -");
  EXPECT_EQ(Row(sc, 3), std::string(33, ' ') + "Tide League");
  EXPECT_EQ(Row(sc, 5), std::string(27, ' ') + "March 2027, as of day 2");
  EXPECT_EQ(Row(sc, 7), " Rank Players              Board                    Monthly   Days  Perfect");
  EXPECT_EQ(Row(sc, 8), "  ##  Name                 Name                       Score Played    Games");
  EXPECT_EQ(Row(sc, 10), "  1. ANN READER            Alpha BBS                  7,600      1        1");
  EXPECT_EQ(Row(sc, 11), "  2. BOB WRITER            Beta Board                 3,500      2        0");
  EXPECT_EQ(pages[1].substr(pages[1].rfind('|') + 1), std::string(25, ' ') + "Press any key to continue...");
  EXPECT_EQ(sc.At(10, 6).attr, 0x0B);
  EXPECT_EQ(sc.At(10, 28).attr, 0x03);

  // Without LTLEAGUE.CFG the score board is all there is.
  std::remove("LTLEAGUE.CFG");
  Door plain;
  plain.t.keyboard.Press("x", 1.0);
  plain.t.keyboard.Press("x", 2.0);
  plain.g.ShowScoreBoard();
  EXPECT_EQ(Row(plain.t.screen, 1), std::string(27, ' ') + "- Lettertide Score Card -");
  EXPECT_EQ(plain.t.keyboard.Unread(), 1u);  // the second key was never asked for
}

}  // namespace
}  // namespace lt::game
