// The caller's record in the player file: found or created at the start of a
// visit, written back after every change.
//
// Sharing between nodes. Looking a caller up and writing the caller's own
// record happen under a read lock ("deny none"): any number of nodes may do
// that at once, each touching only its own record. Appending a new caller
// takes the write lock, and the look-up is repeated under it, so two nodes
// adding callers at the same moment get a record each, and one caller arriving
// on two nodes at once gets one record.

#include <algorithm>
#include <string>
#include <string_view>

#include "common/config_file.h"
#include "game/game.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"

namespace lt::game {

namespace {

using platform::File;
using platform::OpenMode;
using platform::Share;

// The run-time's "Overflow": record numbers are 16-bit.
constexpr int kOverflow = 6;
constexpr int kMaxRecords = 32767;

// The stored name as the look-up compares it: trailing blanks removed, upper
// case.
std::string NameKey(std::string_view name) {
  const std::size_t end = name.find_last_not_of(' ');
  return common::UpperCase(end == std::string_view::npos ? std::string_view{} : name.substr(0, end + 1));
}

struct Lookup {
  int count = 0;   // whole records in the file
  int number = 0;  // the caller's record, 0 when not found
  PlayerRecord record;
};

// One pass over the whole records of the file from record `first` on (the
// records before it are known not to match); the first match wins.
Lookup Find(const File& file, const std::string& key, int first = 1) {
  Lookup found;
  const std::uint64_t skip = static_cast<std::uint64_t>(first - 1) * kPlayerRecordSize;
  const std::string bytes = file.ReadAt(skip, static_cast<std::size_t>(file.Size() - std::min(skip, file.Size())));
  found.count = first - 1 + static_cast<int>(bytes.size() / kPlayerRecordSize);
  const std::string_view all(bytes);
  for (int r = first; r <= found.count; ++r) {
    const std::string_view rec = all.substr(static_cast<std::size_t>(r - first) * kPlayerRecordSize,
                                            kPlayerRecordSize);
    if (NameKey(rec.substr(0, kPlayerNameSize)) == key) {
      found.number = r;
      found.record = DecodePlayerRecord(rec);
      break;
    }
  }
  return found;
}

std::uint64_t Offset(int record_number) {
  return static_cast<std::uint64_t>(record_number - 1) * kPlayerRecordSize;
}

// Stores what the start of a visit changes in the record found (a new
// caller's record appended, or the first visit of a new date), in `file`.
void StoreArrival(File& file, Lookup& found, const std::string& user_name,
                  const std::string& today, const std::string& path) {
  if (found.number == 0) {
    if (found.count >= kMaxRecords) {
      throw platform::BasicError(kOverflow, path + ": player file full (32767 callers)");
    }
    PlayerRecord r;
    r.PlayerName = user_name.substr(0, kPlayerNameSize);
    r.PlayerName.resize(kPlayerNameSize, ' ');
    r.MonthScore = 0;
    r.DaysPlayed = 0;
    r.PerfectGames = 0;
    r.ExtraGamesToday = 0;
    r.LastPlayed = today;
    r.PlayMap = std::string(31, 'O');
    found.number = found.count + 1;
    found.record = r;
    // Record n + 1 begins at n * 81: a partial record left at the end is
    // overwritten, never kept beside the new one.
    file.WriteAt(Offset(found.number), EncodePlayerRecord(r));
  } else if (found.record.LastPlayed != today) {
    // First visit of a new date.
    found.record.ExtraGamesToday = 0;
    found.record.LastPlayed = today;
    file.WriteAt(Offset(found.number), EncodePlayerRecord(found.record));
  }
}

}  // namespace

void Game::FindPlayer() {
  door.LastProcedure = "FindPlayer";
  const std::string path = FileName(".DAT");
  const std::string today = door.machine.clock.Date();
  const bool multi = door.Config.MultiNode;
  // The first 30 characters of the caller's name; trailing blanks go too, as
  // the stored name is compared without them (a cut may end in a blank).
  const std::string key =
      NameKey(std::string_view(door.Caller.UserName).substr(0, kPlayerNameSize));

  Lookup found;
  bool today_marked = false;
  // The first look, under the read lock. A caller not found is appended under
  // the write lock, after looking again: another node may have added callers
  // (this one among them) since the first look. Only the records added since
  // are read again, unless the file was replaced (a roll-over) or cut
  // meanwhile; and while the write lock is refused (other nodes reading),
  // only that lock is tried again, not the whole first look.
  std::string first_file;
  int seen = 0;
  door.RetryShared([&] {
    File file = File::Open(path, OpenMode::kReadWrite, multi ? Share::kRead : Share::kNone);
    found = Find(file, key);
    first_file = file.Identity();
    seen = found.count;
    if (found.number != 0 || !multi) StoreArrival(file, found, door.Caller.UserName, today, path);
    file.Close();
  });
  if (found.number == 0 && multi) {
    door.RetryShared([&] {
      File file = File::Open(path, OpenMode::kReadWrite, Share::kWrite);
      const bool same = file.Identity() == first_file &&
                        file.Size() >= static_cast<std::uint64_t>(seen) * kPlayerRecordSize;
      found = Find(file, key, same ? seen + 1 : 1);
      StoreArrival(file, found, door.Caller.UserName, today, path);
      file.Close();
    });
  }
  // Today, unless played already (or ahead on an earlier date), is taken
  // here but stored only once its puzzle has loaded (PlayBoard): a quote
  // file that fails to load does not cost the caller the day.
  if (Today >= 1 && Today <= 31) {
    char& mark = found.record.PlayMap[static_cast<std::size_t>(Today - 1)];
    if (mark != 'X') {
      found.record.DaysPlayed = static_cast<std::int16_t>(found.record.DaysPlayed + 1);
      mark = 'X';
      today_marked = true;
    }
  }

  Player = found.record;
  RecordNumber = found.number;
  // Today's game is available when this visit took today: a new caller, or
  // a visit of a date whose day has not been played (nor played ahead).
  TodayAvailable = today_marked ? -1 : 0;

  MissedDays = 0;
  DaysAhead = 0;
  const int days = door.DaysInMonth();
  for (int d = 1; d <= days && d <= static_cast<int>(Player.PlayMap.size()); ++d) {
    if (Player.PlayMap[static_cast<std::size_t>(d - 1)] != 'O') continue;
    if (d <= Today) {
      ++MissedDays;
    } else {
      ++DaysAhead;
    }
  }
}

void Game::SavePlayer() {
  if (RecordNumber < 1) return;
  door.LastProcedure = "SavePlayer";
  const std::string path = FileName(".DAT");
  const bool multi = door.Config.MultiNode;
  const std::string bytes = EncodePlayerRecord(Player);
  const std::string key = NameKey(Player.PlayerName);
  door.RetryShared([&] {
    File file = File::Open(path, OpenMode::kReadWrite, multi ? Share::kRead : Share::kNone);
    const std::string slot = file.ReadAt(Offset(RecordNumber), kPlayerRecordSize);
    if (slot.size() == kPlayerRecordSize && NameKey(slot.substr(0, kPlayerNameSize)) == key) {
      file.WriteAt(Offset(RecordNumber), bytes);
      file.Close();
      return;
    }
    // The caller's record is no longer where this visit found it: another
    // node's monthly roll-over has replaced the file meanwhile. Writing at the
    // old number would overwrite another caller's record, or leave a run of
    // empty records in front of this one; look the caller up again (under the
    // write lock, as an append) and write there, or append.
    if (multi) {
      file.Close();
      file = File::Open(path, OpenMode::kReadWrite, Share::kWrite);
    }
    const Lookup found = Find(file, key);
    int number = found.number;
    if (number == 0) {
      if (found.count >= kMaxRecords) {
        throw platform::BasicError(kOverflow, path + ": player file full (32767 callers)");
      }
      number = found.count + 1;
    }
    file.WriteAt(Offset(number), bytes);
    file.Close();
    RecordNumber = number;
  });
  CheckTopScore();
}

}  // namespace lt::game
