// The month's standings on the screen: both champions, then every caller of
// the month ranked by monthly total, ten to a page.
//
// The player file is read once and closed before anything is shown, so no
// lock is held while the board waits for the caller's keys.

#include <string>

#include "common/config_file.h"
#include "game/game.h"
#include "game/read_player_file.h"
#include "game/standings_text.h"

namespace lt::game {

namespace {

using doorkit::kFilterLettersDigits;
// Ten lines fill rows 10 to 19, between the heading rule on row 9 and the frame on row 20; the row
// arithmetic and the ClearLine range below depend on it.
constexpr int kPageSize = 10;

}  // namespace

void Game::ShowScoreBoard() {
  const auto say = [this](int row, int col, int fg, int bg, std::string text) {
    door.PrintAt(text, row, col, fg, bg, 0);
  };
  const auto here = [this](int fg, std::string text) { door.PrintHere(text, fg, -1); };
  // A champion line, centred on column 40.
  const auto champion = [&](int row, const char* title, int fixed, const std::string& name,
                            std::int64_t score) {
    const std::string name_text = Shown(common::TrimBlanks(name));
    const std::string score_text = door.Dollar(std::to_string(WholeCurrency(score)));
    const int length = static_cast<int>(name_text.size() + score_text.size()) + fixed;
    const int col = ChampionLineStart(length, 1);
    say(row, col, 14, -1, title);
    here(12, "is ");
    here(11, name_text);
    here(12, " with ");
    here(11, score_text);
  };

  door.PrintAt("", 1, 1, 16, 0, 0);
  say(1, 28, 6, -1, "- ");
  here(15, "Lettertide Score Card");
  here(6, " -");
  say(2, 2, 6, -1, Repeat('\xDF', 78));
  champion(3, "All Time Champion ", 27, Champion.TopName, Champion.TopScore);
  say(4, 5, 6, -1, Repeat('\xC4', 70));
  champion(5, "Last Months Champion ", 30, Champion.LastChampName, Champion.LastChampScore);
  say(6, 2, 6, -1, Repeat('\xCD', 78));
  say(7, 2, 3, -1,
      "Rank       Players              Monthly        Last         Days       Perfect");
  say(8, 2, -1, -1,
      " ##         Name                 Score        Played       Played       Games");
  say(9, 2, 6, -1, Repeat('\xCD', 78));
  say(20, 2, -1, -1, Repeat('\xDF', 78));

  const std::string bytes = ReadPlayerFile(door, FileName(".DAT"));
  const std::vector<int> ranked = RankPlayerRecords(bytes);
  const int n = static_cast<int>(ranked.size());

  int line = 0;
  for (int k = 1; k <= n; ++k) {
    ++line;
    const PlayerRecord r = PlayerRecordAt(bytes, ranked[static_cast<std::size_t>(k - 1)]);
    say(line + 9, 2, 15, -1, (k < 10 ? " " : "") + std::to_string(k) + ". ");
    here(11, Shown(r.PlayerName.substr(0, 21)));
    here(15, RightAligned(door.Dollar(std::to_string(r.MonthScore)), 14));
    int day = common::IntegerValue(r.LastPlayed.substr(3, 2));
    const std::string symbol = door.DaySymbol(day);
    here(12, Repeat(' ', symbol.size() == 3 ? 9 : 8) + symbol);
    here(14, RightAligned(std::to_string(r.DaysPlayed), 11));
    here(14, RightAligned(std::to_string(r.PerfectGames), 13));

    if (k % kPageSize == 0 && k != n) {
      if (!ScoreBoardPageKey()) return;
      line = 0;
    }
  }

  ScoreBoardEndKey();
  ShowLeagueStandings();
}

bool Game::ScoreBoardPageKey() {
  door.PrintAt("*** ", 21, 26, 12, -1, 0);
  door.PrintHere("[ ]ontinue   [ ]bort ", 15, -1);
  door.PrintHere("***", 12, -1);
  door.PrintAt("C", 21, 31, -1, -1, 0);
  door.PrintAt("A", 21, 44, -1, -1, 0);
  door.GetKey(kFilterLettersDigits);
  if (common::UpperCase(door.InText) == "A") return false;
  door.PrintAt(Repeat(' ', 28), 21, 26, -1, -1, 0);
  door.ChangeColor(-1, 0);
  door.ClearLine(10, 1, 19);
  return true;
}

void Game::ScoreBoardEndKey() {
  door.PrintAt("Press any key to continue...", 21, 26, 15, -1, 0);
  door.GetKey(kFilterLettersDigits);
  door.PrintAt(Repeat(' ', 28), 21, 26, -1, -1, 0);
}

}  // namespace lt::game
