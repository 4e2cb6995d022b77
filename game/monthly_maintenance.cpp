// The daily check with the monthly roll-over, and the all-time champion.
//
// Crash safety. A visit may die at any moment (a power cut, a kill), and the
// next visit must find the old month whole or the new month whole:
//   - CheckDay is written together with the month's stamp, never before the
//     roll-over is done.
//   - The roll-over shuffles the quotations first (atomic by itself; redone
//     when the roll-over is redone), then keeps the ranked month as the one
//     backup generation LETRTIDE.OLD, then commits by writing the new champion
//     record to the journal LETRTIDE.JNL. Only then does the player file go
//     and the champion file get the record; the journal goes last. A journal
//     found by a later visit is finished first: the player file goes (its
//     month is safe in LETRTIDE.OLD) and the champion record is written,
//     unless the champion file holds it already.
//   - A shuffle file LETRTIDE.XXX left by an interrupted shuffle means the
//     shuffle is done again.
//   - A champion file whose month stamp or check day is out of range is
//     reported (the failure report), never taken for a new month.
//
// Between nodes:
//   - The champion file is created exclusively: when several nodes find none
//     at once, exactly one creates it, and only that one moves an old player
//     file aside. It does so holding the player file's write lock, so no other
//     node can look up or append a caller in the file about to go.
//   - The maintenance lock is the write lock on LETRTIDE.TMP, held for the
//     whole writing part: a node that dies lets go of it with its last
//     descriptor, and a file left over with no holder is simply taken over.
//     A node that finds the lock held retries in short steps for up to 15 s;
//     once it has the lock it reads the champion record again and decides on
//     that reading, so a check another node finished in the meantime is never
//     repeated (a second roll-over would empty the new month's player file).
//   - During the roll-over the player and champion files are held with write
//     locks; the player file is deleted before its lock is let go.

#include <cstdint>
#include <string>

#include "common/config_file.h"
#include "doorkit/exit_reason.h"
#include "game/champion_file.h"
#include "game/game.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"
#include "platform/files/lock_wait.h"

namespace lt::game {

namespace {

using platform::BasicError;
using platform::File;
using platform::OpenMode;
using platform::Share;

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

// A champion record whose fields a check may go by; the failure report
// otherwise.
void CheckChampionFields(const std::string& path, const ChampionRecord& record) {
  const std::string problem = ChampionFieldProblem(record);
  if (!problem.empty()) {
    throw BasicError(platform::error_code::kDoorOwn,
                     path + ": the champion file is damaged (" + problem +
                         "): put it back from a backup; without it the next visit starts a "
                         "new month and keeps the player file as " +
                         path.substr(0, path.rfind('.')) + ".OLD");
  }
}

}  // namespace

bool Game::TakeMaintenanceLock(platform::File& lock) {
  const std::string tmp = FileName(".TMP");
  try {
    // Another node is at work; its lock goes when it is done (or dies). The
    // pauses are not ended by keys.
    platform::WaitOutLock(
        platform::kMaintenanceLockPatience, [&](double seconds) { door.TimeDelay(seconds, 0); },
        [&] { lock = File::Open(tmp, OpenMode::kReadWrite, Share::kWrite); });
  } catch (const platform::LockConflict&) {
    return false;
  }
  lock.WriteAt(0, kLockText);
  lock.Truncate(std::string_view(kLockText).size());
  return true;
}

void Game::FinishRollOver() {
  const std::string chp = FileName(".CHP");
  const std::string dat = FileName(".DAT");
  const std::string jnl = FileName(".JNL");
  const Share exclusive = door.Config.MultiNode ? Share::kWrite : Share::kNone;
  const ChampionRecord fresh =
      NewChampionRecord(door.machine.clock.Date(), door.DayNumber(), Today);
  door.LastProcedure = "DailyCheck";
  door.RetryShared([&] {
    if (!platform::FileExists(jnl)) return;
    std::string bytes;
    {
      const File journal = File::Open(jnl, OpenMode::kRead);
      bytes = journal.ReadAll();
    }
    // The journal is written whole or not at all; anything else is no commit,
    // and the roll-over is simply done again from the player file.
    if (bytes.size() == kChampionRecordSize) {
      ChampionRecord pending = DecodeChampionRecord(bytes);
      File players = File::Open(dat, OpenMode::kReadWrite, exclusive);
      File champions = File::Open(chp, OpenMode::kReadWrite, exclusive);
      const ChampionRecord current = ReadChampion(champions, fresh);
      if (current.MonthStamp != pending.MonthStamp || current.CheckDay != pending.CheckDay) {
        // The month is in LETRTIDE.OLD: the player file goes, the record is
        // written. An all-time best reached meanwhile stays.
        if (current.TopScore > pending.TopScore) {
          pending.TopName = current.TopName;
          pending.TopScore = current.TopScore;
        }
        RemoveIfPresent(dat);
        WriteChampion(champions, pending);
        champions.Sync();
        Champion = pending;
      }
      champions.Close();
      players.Close();
    }
    platform::RemoveFile(jnl);
  });
}

void Game::RollOver(const std::string& date) {
  const std::string chp = FileName(".CHP");
  const std::string dat = FileName(".DAT");
  const std::string old = FileName(".OLD");
  const std::string jnl = FileName(".JNL");
  const Share exclusive = door.Config.MultiNode ? Share::kWrite : Share::kNone;
  const ChampionRecord fresh = NewChampionRecord(date, door.DayNumber(), Today);

  door.PrintAt("", 1, 1, 16, 0, 0);
  door.PrintAt("Doing Monthly Maintenance, Please Wait...", 12, 20, 15, 0, 0);

  // First the new month's order of the quotations: a crash before the commit
  // below does the whole roll-over again, this included.
  ShuffleQuotes();

  door.LastProcedure = "DailyCheck";
  door.RetryShared([&] {
    File players = File::Open(dat, OpenMode::kReadWrite, exclusive);
    File champions = File::Open(chp, OpenMode::kReadWrite, exclusive);
    ChampionRecord record = ReadChampion(champions, fresh);
    const std::string ranked = RankedPlayerFile(players.ReadAll());
    // The month just ended, kept as one backup generation.
    platform::WriteFileAtomic(old, ranked);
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
    record.CheckDay = static_cast<std::int16_t>(Today);
    // The commit: from here on the next visit finishes this roll-over.
    platform::WriteFileAtomic(jnl, EncodeChampionRecord(record));
    // Every caller starts the new month with a new record. The file goes
    // while its lock is held, so no node writes into it after the ranking.
    RemoveIfPresent(dat);
    WriteChampion(champions, record);
    champions.Sync();
    champions.Close();
    players.Close();
    Champion = record;
    platform::RemoveFile(jnl);
  });
}

// The first run: the quotations shuffled, a new champion file, and a new
// month for the player file. A player file without a champion file is kept as
// the backup generation. The shuffle comes first, so that a visit that dies
// before the champion file is made leaves a first run to be done again,
// shuffle included; in multi-node operation under the maintenance lock, so
// that one node shuffles and the others find the file made. False when
// another node made it.
bool Game::FirstRun(const std::string& date) {
  const bool multi = door.Config.MultiNode;
  const std::string chp = FileName(".CHP");
  const std::string dat = FileName(".DAT");
  const ChampionRecord fresh = NewChampionRecord(date, door.DayNumber(), Today);
  door.LastProcedure = "DailyCheck";
  File lock;
  if (multi && !TakeMaintenanceLock(lock)) {
    door.ExitReason = doorkit::exit_reason::kMaintenanceStuck;
    door.ExitGame();
  }
  bool created = false;
  if (!platform::FileExists(chp)) {
    // A list built in list order (a sysop's own) must not give a new board's
    // first month to the first author of the list. Without a quote file there
    // is nothing to shuffle; the day's puzzle reports it.
    if (platform::FileExists(FileName(".QTS"))) ShuffleQuotes();
    door.LastProcedure = "DailyCheck";
    door.RetryShared([&] {
      File dat_lock;
      if (multi) dat_lock = File::Open(dat, OpenMode::kReadWrite, Share::kWrite);
      created = CreateExclusively(chp, EncodeChampionRecord(fresh), Share::kNone);
      if (created && platform::FileExists(dat)) platform::RenameFile(dat, FileName(".OLD"));
    });
  }
  if (multi) {
    RemoveIfPresent(FileName(".TMP"));
    lock.Close();
  }
  if (created) Champion = fresh;
  return created;
}

void Game::DailyCheck() {
  const std::string date = door.machine.clock.Date();
  Today = PlayDay = common::IntegerValue(date.substr(3, 2));
  const bool multi = door.Config.MultiNode;
  const Share exclusive = multi ? Share::kWrite : Share::kNone;
  const std::string chp = FileName(".CHP");
  const std::string dat = FileName(".DAT");
  const std::string tmp = FileName(".TMP");
  const std::string jnl = FileName(".JNL");
  const std::string xxx = FileName(".XXX");
  const ChampionRecord fresh = NewChampionRecord(date, door.DayNumber(), Today);
  // The failing routine, for the failure report (DayNumber% named itself).
  door.LastProcedure = "DailyCheck";

  // The first run; when another node made the champion file first, carry on
  // as with any existing file.
  if (!platform::FileExists(chp) && FirstRun(date)) return;

  const auto read_champion = [&] {
    door.RetryShared([&] {
      File file = File::Open(chp, OpenMode::kReadWrite, exclusive);
      bool short_file = false;
      Champion = ReadChampion(file, fresh, &short_file);
      // A record cut short is completed with the values of a new file and
      // stored so, rather than read differently on every visit.
      if (short_file) WriteChampion(file, Champion);
      file.Close();
    });
    CheckChampionFields(chp, Champion);
  };
  read_champion();
  // Checked today, and nothing left unfinished by a visit that died.
  if (Champion.CheckDay == Today && !platform::FileExists(jnl) && !platform::FileExists(xxx)) {
    return;
  }

  File lock;
  if (multi && !TakeMaintenanceLock(lock)) {
    door.ExitReason = doorkit::exit_reason::kMaintenanceStuck;
    door.ExitGame();
  }
  door.LastProcedure = "DailyCheck";

  FinishRollOver();
  read_champion();
  if (Champion.CheckDay != Today) {
    const int current_month = common::IntegerValue(date.substr(0, 2));
    const int stored_month = common::IntegerValue(Champion.MonthStamp.substr(0, 2));
    if (stored_month != current_month) {
      RollOver(date);
    } else {
      door.RetryShared([&] {
        File file = File::Open(chp, OpenMode::kReadWrite, exclusive);
        Champion = ReadChampion(file, fresh);
        Champion.CheckDay = static_cast<std::int16_t>(Today);
        WriteChampion(file, Champion);
        file.Close();
      });
    }
  }
  // A shuffle that a visit did not live to finish.
  if (platform::FileExists(xxx)) ShuffleQuotes();
  door.LastProcedure = "DailyCheck";

  // The lock file goes while it is held; a node that opened it meanwhile
  // takes its lock on a new one.
  RemoveIfPresent(tmp);
  lock.Close();
}

void Game::CheckTopScore() {
  const std::string chp = FileName(".CHP");
  const Share share = door.Config.MultiNode ? Share::kWrite : Share::kNone;
  const ChampionRecord fresh =
      NewChampionRecord(door.machine.clock.Date(), door.DayNumber(), Today);
  door.LastProcedure = "CheckTopScore";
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
}

}  // namespace lt::game
