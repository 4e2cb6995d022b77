// The game's files that a visit will write, for the door kit's check before
// the title: the player and champion files every visit; on the day of a
// monthly roll-over (or when a roll-over is left to finish) the door
// directory itself, where the month's backup, the journal and the shuffled
// quote file are made, and the quote file; in multi-node operation on the
// first visit of a day, the maintenance lock file. And what a killed visit
// or editor left of those files that nobody holds any more: the hidden
// copies of a write that never finished, and the maintenance lock file.

#include <string>
#include <vector>

#include "common/champion_record.h"
#include "common/config_file.h"
#include "game/game.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"

namespace lt::game {

std::vector<doorkit::DoorKit::WrittenFile> Game::VisitFiles() {
  using Written = doorkit::DoorKit::WrittenFile;
  const std::string chp = FileName(".CHP");
  std::vector<Written> files = {{FileName(".DAT"), "the player file"}, {chp, "the champion file"}};

  // What today's daily check will do, as far as the champion file tells; a
  // file that cannot be read now is left to the check itself to report.
  const std::string date = door.machine.clock.Date();
  bool roll_over = !platform::FileExists(chp) || platform::FileExists(FileName(".JNL")) ||
                   platform::FileExists(FileName(".XXX"));
  bool checked_today = false;
  if (!roll_over) {
    try {
      const platform::File file = platform::File::Open(
          chp, platform::OpenMode::kRead,
          door.Config.MultiNode ? platform::Share::kRead : platform::Share::kNone);
      const std::string bytes = file.ReadAt(0, kChampionRecordSize);
      if (bytes.size() == kChampionRecordSize) {
        const ChampionRecord record = DecodeChampionRecord(bytes);
        roll_over = record.MonthStamp.substr(0, 2) != date.substr(0, 2);
        checked_today = record.CheckDay == common::IntegerValue(date.substr(3, 2));
      }
    } catch (const platform::BasicError&) {
    }
  }
  if (roll_over) {
    files.push_back({".", "the door directory", true});
    files.push_back({FileName(".QTS"), "the quote file"});
  }
  if (door.Config.MultiNode && (roll_over || !checked_today)) {
    files.push_back({FileName(".TMP"), "the maintenance lock file"});
  }
  return files;
}

void Game::RemoveLeftovers() {
  for (const char* extension : {".DAT", ".CHP", ".QTS", ".OLD", ".JNL", ".CFG"}) {
    platform::RemoveAbandonedTemporariesOf(FileName(extension));
  }
  for (const std::string& bulletin :
       {door.Config.PlainBulletinFile, door.Config.AnsiBulletinFile}) {
    if (!bulletin.empty()) platform::RemoveAbandonedTemporariesOf(bulletin);
  }
  // A maintenance lock file whose lock nobody holds is left by a daily check
  // that was killed: it goes, under its lock, as a finished check removes it
  // (a node opening it meanwhile takes its lock on a new one).
  const std::string tmp = FileName(".TMP");
  if (!platform::FileExists(tmp)) return;
  try {
    platform::File lock =
        platform::File::Open(tmp, platform::OpenMode::kReadWrite, platform::Share::kWrite);
    platform::RemoveFile(tmp);
    lock.Close();
  } catch (const platform::BasicError&) {
    // Held (a check under way on another node), or not ours to remove.
  }
}

}  // namespace lt::game
