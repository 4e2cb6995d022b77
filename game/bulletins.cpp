// The two bulletin files the board shows outside the game: the top of the
// score board with ANSI colours, and the same in plain text.
//
// Each file is written whole to a temporary file beside it and renamed into
// place: a reader never sees half a bulletin, and two nodes writing at once
// never mix their lines (the last rename wins).

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "common/config_file.h"
#include "doorkit/error_trap.h"
#include "game/champion_file.h"
#include "game/game.h"
#include "game/read_player_file.h"
#include "game/standings_text.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"

namespace lt::game {

namespace {

using platform::Share;

constexpr int kEntries = 10;
constexpr const char* kLineEnd = "\r\n";

const std::string kBrightWhite = "\x1B[1;37m";
const std::string kBrightYellow = "\x1B[1;33m";
const std::string kBrightRed = "\x1B[1;31m";
const std::string kBrightCyan = "\x1B[1;36m";
const std::string kBrown = "\x1B[0;33m";
const std::string kCyan = "\x1B[0;36m";
const std::string kRed = "\x1B[0;31m";
const std::string kClearScreen = "\x1B[2J";
const std::string kReset = "\x1B[0m";

// Both files at once: every line goes to each in its own form.
struct Bulletins {
  std::string ansi;
  std::string plain;

  // One line; `colours` are the ANSI sequences in front of each piece.
  void Line(std::initializer_list<std::pair<std::string, std::string>> pieces) {
    for (const auto& [colour, text] : pieces) {
      ansi += colour;
      ansi += text;
      plain += text;
    }
    ansi += kLineEnd;
    plain += kLineEnd;
  }
};

}  // namespace

void Game::WriteBulletins() {
  door.LastProcedure = "WriteBulletins";
  if (door.Config.AnsiBulletinFile.empty() || door.Config.PlainBulletinFile.empty()) return;
  const bool multi = door.Config.MultiNode;

  // The champions as the file has them now.
  const std::string chp = FileName(".CHP");
  door.RetryShared([&] {
    if (!platform::FileExists(chp)) return;  // nothing newer than the visit's copy
    const platform::File file =
        platform::File::Open(chp, platform::OpenMode::kRead, multi ? Share::kRead : Share::kNone);
    Champion = ReadChampion(file, Champion);
  });

  const std::string bytes = ReadPlayerFile(door, FileName(".DAT"));
  const std::vector<int> ranked = RankPlayerRecords(bytes);

  const auto champion_line = [this](Bulletins& b, const char* title, int fixed,
                                    const std::string& name, std::int64_t score) {
    const std::string name_text = Shown(common::TrimBlanks(name));
    const std::string score_text = door.Dollar(std::to_string(WholeCurrency(score)));
    const int length = static_cast<int>(name_text.size() + score_text.size()) + fixed;
    const int p = ChampionLineStart(length, 0);
    b.Line({{"", Repeat(' ', p)},
            {kBrightYellow, title},
            {kBrightRed, "is "},
            {kBrightCyan, name_text},
            {kBrightRed, " with "},
            {kBrightCyan, score_text}});
  };

  Bulletins b;
  b.ansi += kClearScreen;
  b.ansi += kLineEnd;
  b.plain += "\f";
  b.plain += kLineEnd;
  b.Line({{kBrightWhite, Repeat(' ', 27) + "- Lettertide Score Card -"}});
  b.Line({{kBrown, Repeat('\xDF', 79)}});
  champion_line(b, "All Time Champion ", 27, Champion.TopName, Champion.TopScore);
  b.Line({{kBrown, Repeat(' ', 5) + Repeat('\xC4', 70)}});
  champion_line(b, "Last Months Champion ", 30, Champion.LastChampName, Champion.LastChampScore);
  b.Line({{kBrown, Repeat('\xCD', 79)}});
  b.Line({{kCyan,
           " Rank       Players              Monthly        Last         Days       Perfect"}});
  b.Line({{kCyan,
           "  ##         Name                 Score        Played       Played       Games"}});
  b.Line({{kBrown, Repeat('\xCD', 79)}});

  const int m = std::min(static_cast<int>(ranked.size()), kEntries);
  for (int k = 1; k <= m; ++k) {
    const PlayerRecord r = PlayerRecordAt(bytes, ranked[static_cast<std::size_t>(k - 1)]);
    int day = common::IntegerValue(r.LastPlayed.substr(3, 2));
    const std::string symbol = door.DaySymbol(day);
    b.Line({{kBrightWhite, std::string(" ") + (k < 10 ? " " : "") + std::to_string(k) + ". "},
            {kBrightCyan, Shown(r.PlayerName.substr(0, 21))},
            {kBrightWhite, RightAligned(door.Dollar(std::to_string(r.MonthScore)), 14)},
            {kRed, Repeat(' ', symbol.size() == 3 ? 9 : 8) + symbol},
            {kBrightYellow, RightAligned(std::to_string(r.DaysPlayed), 11)},
            {kBrightYellow, RightAligned(std::to_string(r.PerfectGames), 13)}});
  }
  b.Line({{kBrown, Repeat('\xDF', 79)}});
  b.ansi += kReset;
  b.ansi += kLineEnd;

  // Dollar$ and DaySymbol% above named themselves.
  door.LastProcedure = "WriteBulletins";
  door.RetryShared([&] {
    platform::WriteFileAtomicOrInPlace(door.Config.AnsiBulletinFile, b.ansi);
    platform::WriteFileAtomicOrInPlace(door.Config.PlainBulletinFile, b.plain);
  });
}

void Game::ReportBulletinFailure(const platform::BasicError& e) {
  try {
    doorkit::AppendErrorFile(
        door, doorkit::ErrorFileHeading(door, "ERROR " + std::to_string(e.code())) + "\r\n" +
                  "Last Precedure Was: " + door.LastProcedure + "\r\n" +
                  "Bulletins not written: " + e.what() + "\r\n");
  } catch (const platform::BasicError&) {
    // No error file either: the visit still ends as it would have.
  }
}

}  // namespace lt::game
