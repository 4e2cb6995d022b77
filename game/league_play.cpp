// The door in a league (LTLEAGUE.CFG in the door directory): the day's puzzle
// from the league's month file, each game on it queued for LT_LEAGUE RUN,
// and the league's standings as a page after the score board's own. Without
// LTLEAGUE.CFG none of this is seen: the board's own library is played.
//
// The league never ends a visit: a league file that cannot be read is as if
// it were not there, and a result that cannot be queued is a warning.

#include <optional>
#include <string>

#include "common/config_file.h"
#include "common/league_config.h"
#include "common/league_door_files.h"
#include "common/league_month.h"
#include "doorkit/error_trap.h"
#include "game/game.h"
#include "game/standings_text.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"
#include "platform/files/lock_wait.h"

namespace lt::game {

namespace {

// LT_LEAGUE RUN holds the queue for a moment.
constexpr platform::LockPatience kQueuePatience{5.0};

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace

const std::string& Game::LeagueName() {
  if (!LeagueRead) {
    LeagueRead = true;
    try {
      if (platform::FileExists(common::kLeagueConfigFile)) {
        const common::LeagueConfigReading r =
            common::ParseLeagueConfig(platform::ReadLines(common::kLeagueConfigFile));
        if (r.problems.empty()) League = r.config.league;
      }
    } catch (const platform::BasicError&) {
      League.clear();
    }
  }
  return League;
}

std::string Game::DayPuzzleFile() {
  LeaguePuzzle = false;
  const std::string own = FileName(".QTS");
  if (!platform::FileExists(common::kLeagueConfigFile) || LeagueName().empty()) return own;
  const std::optional<common::LeagueDate> date = common::LeagueDateOf(door.machine.clock.Date());
  if (!date) return own;
  const std::optional<std::string> file = common::LeaguePuzzleFile(
      League, date->month, door.Config.MultiNode ? platform::Share::kRead : platform::Share::kNone);
  if (!file) return own;
  LeaguePuzzle = true;
  LeagueMonthPlayed = date->month;
  return *file;
}

void Game::QueueLeagueResult(int score, bool perfect) {
  common::QueuedResult q;
  q.month = LeagueMonthPlayed;
  q.result.name = common::TrimBlanks(Player.PlayerName);
  q.result.day = PlayDay;
  q.result.perfect = perfect;
  q.result.score = score < 0 ? 0 : (score > common::kMaxGameScore ? common::kMaxGameScore : score);
  if (!common::IsEntryName(q.result.name, common::kEntryNameSize)) return;
  // LT_LEAGUE RUN empties the queue under its write lock: the append waits
  // it out, in single-node operation too.
  try {
    platform::WaitOutLock(
        kQueuePatience, [this](double seconds) { door.machine.waiter.Sleep(seconds); },
        [&] {
          platform::File f = platform::File::Open(common::kLeagueQueue, platform::OpenMode::kAppend,
                                                  platform::Share::kWrite);
          f.Append(common::EncodeQueuedResult(q));
          f.Close();
        });
  } catch (const platform::BasicError& e) {
    doorkit::AppendWarning(door, "The league's result of " + q.result.name +
                                     " could not be queued in LTLEAGUE.RES: " + e.what());
  }
}

void Game::ShowLeagueStandings() {
  if (!platform::FileExists(common::kLeagueConfigFile) || LeagueName().empty()) return;
  const std::optional<common::LeagueStandings> s = common::ReadStoredStandings(
      League, door.Config.MultiNode ? platform::Share::kRead : platform::Share::kNone);
  const auto say = [this](int row, int col, int fg, std::string text) {
    door.PrintAt(text, row, col, fg, -1, 0);
  };
  const auto here = [this](int fg, std::string text) { door.PrintHere(text, fg, -1); };
  const auto centred = [&](int row, int fg, const std::string& text) {
    say(row, ChampionLineStart(static_cast<int>(text.size()), 1), fg, text);
  };

  door.PrintAt("", 1, 1, 16, 0, 0);
  say(1, 30, 6, "- ");
  here(15, "Lettertide League");
  here(6, " -");
  say(2, 2, 6, Repeat('\xDF', 78));
  centred(3, 11, Shown(League));
  say(4, 5, 6, Repeat('\xC4', 70));
  if (s) {
    int month = s->header.month.month;
    centred(5, 14, door.MonthName(month) + " " + std::to_string(s->header.month.year) +
                       ", as of day " + std::to_string(s->header.day));
  } else {
    centred(5, 14, "No standings from the league's hub yet");
  }
  say(6, 2, 6, Repeat('\xCD', 78));
  say(7, 2, 3, Padded("Rank", 5) + Padded("Players", 20) + Padded(" Board", 21) +
                   RightAligned("Monthly", 12) + RightAligned("Days", 7) +
                   RightAligned("Perfect", 9));
  say(8, 2, -1, Padded(" ##", 5) + Padded("Name", 20) + Padded(" Name", 21) +
                    RightAligned("Score", 12) + RightAligned("Played", 7) +
                    RightAligned("Games", 9));
  say(9, 2, 6, Repeat('\xCD', 78));
  say(20, 2, -1, Repeat('\xDF', 78));

  const int n = s ? static_cast<int>(s->month.size()) : 0;
  int line = 0;
  for (int k = 1; k <= n; ++k) {
    ++line;
    const common::StandingRow& r = s->month[static_cast<std::size_t>(k - 1)];
    say(line + 9, 2, 15, (k < 10 ? " " : "") + std::to_string(k) + ". ");
    here(11, Shown(Padded(r.name.substr(0, 21), 21)));
    here(3, " " + Shown(Padded(r.board.substr(0, 20), 20)));
    here(15, RightAligned(door.Dollar(std::to_string(r.score)), 12));
    here(14, RightAligned(std::to_string(r.days), 7));
    here(14, RightAligned(std::to_string(r.perfect), 9));
    if (k % 10 == 0 && k != n) {
      if (!ScoreBoardPageKey()) return;
      line = 0;
    }
  }
  ScoreBoardEndKey();
}

}  // namespace lt::game
