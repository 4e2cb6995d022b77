// The score board: heading, champions, the ranked listing ten to a page, and
// its prompts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/player_record.h"
#include "game/game.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_door.h"

namespace lt::game {
namespace {

std::string Padded(std::string s) {
  s.resize(30, ' ');
  return s;
}

// n callers; caller i has total 1000 * (n - i) + 7, except that callers 2
// and 3 tie (listed in file order).
void WriteCallers(int n) {
  std::string bytes;
  for (int i = 1; i <= n; ++i) {
    PlayerRecord r;
    r.PlayerName = Padded("CALLER " + std::to_string(i));
    r.MonthScore = i == 3 ? 1000 * (n - 2) + 7 : 1000 * (n - i) + 7;
    r.LastPlayed = i % 2 == 0 ? "03-01-2026" : "03-22-2026";
    r.DaysPlayed = static_cast<std::int16_t>(i);
    r.PerfectGames = 2;
    bytes += EncodePlayerRecord(r);
  }
  if (n > 0) test::WriteBytes("LETRTIDE.DAT", bytes);
}

std::string Row(const platform::TextScreen& s, int row) {
  std::string text = s.RowText(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The board, with the screen's rows 10..21 taken down each time it waits for
// a key (one snapshot per distinct screen).
struct Board {
  test::TestDoor t;
  Game g{t.door};
  std::vector<std::vector<std::string>> shown;

  Board() {
    t.door.hooks = &t.game;
    t.LocalRun();
    g.Champion.TopName = Padded("  THE BEST");
    g.Champion.TopScore = 1234567 * 10000LL;
    g.Champion.LastChampName = Padded("");
    g.Champion.LastChampScore = 0;
    t.waiter.on_wait = [this] {
      std::vector<std::string> rows;
      for (int row = 10; row <= 21; ++row) rows.push_back(Row(t.screen, row));
      if (shown.empty() || shown.back() != rows) shown.push_back(rows);
    };
  }
  // Keys the caller types, one a second.
  void Keys(const std::string& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      t.keyboard.Press(std::string(1, keys[i]), static_cast<double>(i + 1));
    }
  }
};

// A listed line by the columns under the headings: rank text from column 2,
// name from 6 (or 7 for ranks of three digits), and the score, last-played
// day, days played and perfect games ending at columns 40, 52, 63 and 76.
std::string Listed(const std::string& rank, const std::string& name, const std::string& score,
                   const std::string& day, const std::string& days) {
  const std::size_t shift = rank.size() - 4;
  std::string line = " " + rank + name;
  const auto end_at = [&line](std::size_t col, const std::string& text) {
    line.resize(col - text.size(), ' ');
    line += text;
  };
  end_at(40 + shift, score);
  end_at(52 + shift, day);
  end_at(63 + shift, days);
  end_at(76 + shift, "2");
  return line;
}

const std::string kPagePrompt = std::string(25, ' ') + "*** [C]ontinue   [A]bort ***";
const std::string kFinalPrompt = std::string(25, ' ') + "Press any key to continue...";

TEST(ScoreBoardTest, EmptyMonthShowsHeadingChampionsAndTheFinalPrompt) {
  test::ScopedTempDir dir;
  Board b;
  b.Keys("x");
  b.g.ShowScoreBoard();
  const platform::TextScreen& s = b.t.screen;
  EXPECT_EQ(Row(s, 1), std::string(27, ' ') + "- Lettertide Score Card -");
  EXPECT_EQ(Row(s, 2), " " + std::string(78, '\xDF'));
  // L = 8 + 9 + 27 = 44: column 40 - 22 = 18.
  EXPECT_EQ(Row(s, 3), std::string(17, ' ') + "All Time Champion is THE BEST with 1,234,567");
  EXPECT_EQ(Row(s, 4), "    " + std::string(70, '\xC4'));
  // L = 0 + 1 + 30 = 31: 40 - 15.5 = 24.5, the half going to the even 24.
  EXPECT_EQ(Row(s, 5), std::string(23, ' ') + "Last Months Champion is  with 0");
  EXPECT_EQ(Row(s, 6), " " + std::string(78, '\xCD'));
  EXPECT_EQ(Row(s, 7),
            " Rank       Players              Monthly        Last         Days       Perfect");
  EXPECT_EQ(Row(s, 8),
            "  ##         Name                 Score        Played       Played       Games");
  EXPECT_EQ(Row(s, 20), " " + std::string(78, '\xDF'));
  ASSERT_EQ(b.shown.size(), 1u);
  EXPECT_EQ(b.shown[0][11], kFinalPrompt);
  for (int row = 0; row < 10; ++row) EXPECT_EQ(b.shown[0][static_cast<std::size_t>(row)], "");
  EXPECT_EQ(Row(s, 21), "");  // the prompt is wiped after the key

  struct Colour {
    int row, col, attr;
  };
  for (const Colour k : {Colour{1, 28, 0x06}, Colour{1, 30, 0x0F}, Colour{3, 18, 0x0E},
                         Colour{3, 36, 0x0C}, Colour{3, 39, 0x0B}, Colour{3, 48, 0x0C},
                         Colour{3, 54, 0x0B}, Colour{7, 2, 0x03}, Colour{8, 2, 0x03},
                         Colour{20, 2, 0x06}}) {
    EXPECT_EQ(s.At(k.row, k.col).attr, k.attr) << "row " << k.row << " col " << k.col;
  }
}

TEST(ScoreBoardTest, TenCallersFitOnePage) {
  test::ScopedTempDir dir;
  WriteCallers(10);
  Board b;
  b.Keys("x");
  b.g.ShowScoreBoard();
  ASSERT_EQ(b.shown.size(), 1u);
  const std::vector<std::string>& page = b.shown[0];
  // Callers 2 and 3 tie: file order.
  EXPECT_EQ(page[0], Listed(" 1. ", "CALLER 1", "9,007", "22nd", "1"));
  EXPECT_EQ(page[1], Listed(" 2. ", "CALLER 2", "8,007", "1st", "2"));
  EXPECT_EQ(page[2], Listed(" 3. ", "CALLER 3", "8,007", "22nd", "3"));
  EXPECT_EQ(page[9], Listed("10. ", "CALLER 10", "7", "1st", "10"));
  EXPECT_EQ(page[11], kFinalPrompt);
  EXPECT_EQ(b.t.keyboard.Unread(), 0u);
}

TEST(ScoreBoardTest, EleventhCallerIsOnTheSecondPage) {
  test::ScopedTempDir dir;
  WriteCallers(11);
  Board b;
  b.Keys("\rx");  // any key but A goes on, Enter included
  b.g.ShowScoreBoard();
  ASSERT_EQ(b.shown.size(), 2u);
  EXPECT_EQ(b.shown[0][9].substr(0, 14), " 10. CALLER 10");
  EXPECT_EQ(b.shown[0][11], kPagePrompt);
  EXPECT_EQ(b.shown[1][0].substr(0, 14), " 11. CALLER 11");
  for (std::size_t row = 1; row < 10; ++row) EXPECT_EQ(b.shown[1][row], "");
  EXPECT_EQ(b.shown[1][11], kFinalPrompt);
}

TEST(ScoreBoardTest, AbortLeavesAtOnce) {
  for (const char* key : {"A", "a"}) {
    test::ScopedTempDir dir;
    WriteCallers(11);
    Board b;
    b.Keys(std::string(key) + "x");
    b.g.ShowScoreBoard();
    ASSERT_EQ(b.shown.size(), 1u);
    EXPECT_EQ(b.shown[0][11], kPagePrompt);
    EXPECT_EQ(Row(b.t.screen, 21), kPagePrompt);  // not wiped, no final prompt
    EXPECT_EQ(b.t.keyboard.Unread(), 1u);  // the x is never asked for
  }
}

TEST(ScoreBoardTest, RankOfAHundredShiftsItsLineOneColumn) {
  test::ScopedTempDir dir;
  WriteCallers(105);
  Board b;
  b.Keys("ccccccccccx");
  b.g.ShowScoreBoard();
  ASSERT_EQ(b.shown.size(), 11u);
  EXPECT_EQ(b.shown[9][8], Listed("99. ", "CALLER 99", "6,007", "22nd", "99"));
  EXPECT_EQ(b.shown[9][9], Listed("100. ", "CALLER 100", "5,007", "1st", "100"));
  EXPECT_EQ(b.shown[10][4].substr(0, 16), " 105. CALLER 105");
}

}  // namespace
}  // namespace lt::game
