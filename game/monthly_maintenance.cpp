// The daily check with the monthly roll-over, and the all-time champion.
//
// Between nodes:
//   - The champion file is created exclusively: when several nodes find none
//     at once, exactly one creates it, and only that one deletes an old player
//     file. It does so holding the player file's write lock, so no other node
//     can look up or append a caller in the file about to go.
//   - The maintenance lock file is created exclusively too; a node that finds
//     it waits for it to go. The node holding it reads the champion record
//     again and decides on that reading, so a check another node finished in
//     the meantime is never repeated (a second roll-over would delete the new
//     month's player file).
//   - During the roll-over the player and champion files are held with write
//     locks; the player file is deleted before its lock is let go.

#include <cstdint>
#include <string>

#include "common/config_file.h"
#include "game/champion_file.h"
#include "game/game.h"
#include "platform/basic_error.h"
#include "platform/files.h"

namespace lt::game {

namespace {

using platform::BasicError;
using platform::File;
using platform::OpenMode;
using platform::Share;

constexpr int kLockWaits = 15;
constexpr const char* kLockText = "Temp File For Multi-Node Maintenance.\r\n";

bool IsPermissionDenied(const BasicError& e) {
  return e.code() == platform::error_code::kPermissionDenied;
}

// Creates `path` only if no file of that name exists; false when one does.
// Other failures go to the error trap.
bool CreateExclusively(const std::string& path, std::string_view contents, Share share) {
  File file;
  try {
    file = File::Open(path, OpenMode::kCreateNew, share);
  } catch (const BasicError& e) {
    if (IsPermissionDenied(e) && platform::FileExists(path)) return false;
    throw;
  }
  file.WriteAt(0, contents);
  file.Close();
  return true;
}

void RemoveIfPresent(const std::string& path) {
  if (platform::FileExists(path)) platform::RemoveFile(path);
}

std::int64_t Currency(std::int32_t total) {
  return static_cast<std::int64_t>(total) * kCurrencyScale;
}

}  // namespace

void Game::DailyCheck() {
  const std::string date = door.machine.clock.Date();
  Today = PlayDay = common::IntegerValue(date.substr(3, 2));
  const bool multi = door.MultiNode != 0;
  const Share exclusive = multi ? Share::kWrite : Share::kNone;
  const std::string chp = FileName(".CHP");
  const std::string dat = FileName(".DAT");
  const std::string tmp = FileName(".TMP");
  const ChampionRecord fresh = NewChampionRecord(date, door.DayNumber(), Today);

  // The first run: a new champion file, and a new month for the player file.
  if (!platform::FileExists(chp)) {
    bool created = false;
    door.RetryShared([&] {
      File dat_lock;
      if (multi) dat_lock = File::Open(dat, OpenMode::kReadWrite, Share::kWrite);
      created = CreateExclusively(chp, EncodeChampionRecord(fresh), Share::kNone);
      if (created) RemoveIfPresent(dat);
    });
    door.ShareRetries = 0;
    if (created) {
      Champion = fresh;
      return;
    }
    // Another node created it first: carry on as with any existing file.
  }

  door.RetryShared([&] {
    File file = File::Open(chp, OpenMode::kReadWrite, exclusive);
    bool short_file = false;
    Champion = ReadChampion(file, fresh, &short_file);
    // A record cut short is completed with the values of a new file and
    // stored so, rather than read differently on every visit.
    if (short_file) WriteChampion(file, Champion);
    file.Close();
  });
  door.ShareRetries = 0;
  if (Champion.CheckDay == Today) return;

  if (multi && !CreateExclusively(tmp, kLockText, Share::kRead)) {
    // Another node is at work: it does the check for everybody.
    for (int wait = 1; wait <= kLockWaits; ++wait) {
      door.TimeDelay(1.0, 0);
      if (wait < kLockWaits && !platform::FileExists(tmp)) return;
    }
    door.ExitReason = doorkit::exit_reason::kMaintenanceStuck;
    door.ExitGame();
  }

  bool done_already = false;
  door.RetryShared([&] {
    File file = File::Open(chp, OpenMode::kReadWrite, exclusive);
    Champion = ReadChampion(file, fresh);
    done_already = Champion.CheckDay == Today;
    if (!done_already) {
      Champion.CheckDay = static_cast<std::int16_t>(Today);
      WriteChampion(file, Champion);
    }
    file.Close();
  });
  door.ShareRetries = 0;

  const int current_month = common::IntegerValue(date.substr(0, 2));
  const int stored_month = common::IntegerValue(Champion.MonthStamp.substr(0, 2));
  if (done_already || stored_month == current_month) {
    RemoveIfPresent(tmp);
    return;
  }

  // The monthly roll-over.
  door.OutText.clear();
  door.PrintAt(1, 1, 16, 0, 0);
  door.OutText = "Doing Monthly Maintenance, Please Wait...";
  door.PrintAt(12, 20, 15, 0, 0);

  door.RetryShared([&] {
    File players = File::Open(dat, OpenMode::kReadWrite, exclusive);
    File champions = File::Open(chp, OpenMode::kReadWrite, exclusive);
    ChampionRecord record = ReadChampion(champions, fresh);
    const std::string ranked = RankedPlayerFile(players.ReadAll());
    if (!ranked.empty()) players.WriteAt(0, ranked);
    if (WholePlayerRecords(ranked) > 0) {
      const PlayerRecord best = PlayerRecordAt(ranked, 1);
      record.LastChampName = best.PlayerName;
      record.LastChampScore = Currency(best.MonthScore);
    } else {
      // Nobody played last month.
      record.LastChampName = std::string(30, ' ');
      record.LastChampScore = 0;
    }
    record.MonthStamp = date;
    WriteChampion(champions, record);
    champions.Close();
    Champion = record;
    // Every caller starts the new month with a new record. The file goes
    // while its lock is held, so no node writes into it after the ranking.
    RemoveIfPresent(dat);
    players.Close();
  });
  door.ShareRetries = 0;

  ShuffleQuotes();
  RemoveIfPresent(tmp);
}

void Game::CheckTopScore() {
  const std::string chp = FileName(".CHP");
  const Share share = door.MultiNode != 0 ? Share::kWrite : Share::kNone;
  const ChampionRecord fresh =
      NewChampionRecord(door.machine.clock.Date(), door.DayNumber(), Today);
  door.RetryShared([&] {
    File file = File::Open(chp, OpenMode::kReadWrite, share);
    ChampionRecord record = ReadChampion(file, fresh);
    // Passing the best ever counts; equalling it does not.
    if (Currency(Player.MonthScore) > record.TopScore) {
      record.TopName = Player.PlayerName;
      record.TopScore = Currency(Player.MonthScore);
      WriteChampion(file, record);
    }
    file.Close();
    Champion = record;
  });
  door.ShareRetries = 0;
}

}  // namespace lt::game
