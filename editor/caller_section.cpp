// The caller list, the record view and their changes.

#include "editor/caller_section.h"

#include <cstdio>

#include "common/config_file.h"
#include "common/player_record.h"
#include "common/ranking.h"
#include "editor/caller_records.h"
#include "editor/data_files.h"
#include "editor/edit_screens.h"
#include "editor/file_change.h"
#include "editor/list_screen.h"
#include "editor/list_window.h"
#include "editor/prompts.h"
#include "editor/shown_text.h"
#include "sysopkit/keys.h"

namespace lt::editor {

namespace {

using common::kPlayerRecordSize;
using common::PlayerRecord;

// Load reads the player file into bytes_ and ranks it into ranked_; the list, the view and the
// changes then work on that copy. An index here is a position in the ranking, counted from 0, and
// ranked_ turns it into the record number that the file functions take. A change asks first, then
// has ChangeFile apply a function of caller_records.h to bytes freshly read under the lock, so
// bytes_ and ranked_ are out of date until Run calls Load again. The outcome text waits in done_
// for the next drawing of the list.
constexpr std::uint8_t kPlayed = 0x0C, kNotPlayed = 0x0A;

}  // namespace

bool CallerSection::Load() {
  const FileRead read = ReadWholeFile(kPlayerFile, waiter_);
  // Cleared before the status is looked at, so a missing file goes on as an empty one and ranks to
  // an empty list. On the two failing paths ranked_ keeps its old numbers while bytes_ is empty,
  // so no index may be used after Load returns false.
  bytes_.clear();
  switch (read.status) {
    case FileRead::Status::kRead:
      bytes_ = read.bytes;
      break;
    case FileRead::Status::kMissing:
      break;
    case FileRead::Status::kInUse:
      Tell(console_, std::string(kPlayerFile) + " is in use by another node at the moment.",
           "Try again in a moment.");
      return false;
    case FileRead::Status::kFailed:
      Tell(console_, std::string(kPlayerFile) + " cannot be read:", read.error);
      return false;
  }
  ranked_ = common::RankPlayerRecords(bytes_);
  const int count = static_cast<int>(ranked_.size());
  if (read.status == FileRead::Status::kMissing) {
    state_ = std::string(kPlayerFile) + " not found: nobody has played this month yet.";
  } else {
    state_ = std::string(kPlayerFile) + ": " + std::to_string(count) +
             (count == 1 ? " caller this month" : " callers this month");
    const std::size_t stray = bytes_.size() % kPlayerRecordSize;
    if (stray != 0) {
      state_ += "; damaged: " + std::to_string(stray) + " stray bytes at the end";
    }
    state_ += ".";
  }
  return true;
}

std::string CallerSection::Line(int index) const {
  const int number = ranked_[static_cast<std::size_t>(index)];
  const PlayerRecord r = common::PlayerRecordAt(bytes_, number);
  char text[96];
  // With a name of 26 and a date of 10 characters the line takes 74 of the list's 76 columns: 5 +
  // 26 + 10 + 4 + 4 + 10, and five separators of 3. The remainder keeps the rank within four
  // digits, so rank 10000 shows as 0. The blank after each \xB3 also ends the hex escape, which
  // would otherwise take in a following hex digit.
  std::snprintf(text, sizeof text, " %4d \xB3 %s \xB3 %10s \xB3 %4d \xB3 %4d \xB3 %s", (index + 1) % 10000,
                ShownField(r.PlayerName, 26).c_str(), WithSeparators(r.MonthScore).c_str(),
                r.DaysPlayed, r.PerfectGames, ShownField(r.LastPlayed, 10).c_str());
  return text;
}

void CallerSection::DrawList() {
  console_.ShowScreen(screen::kEditCallerList, true);
  console_.ShowHelp(screen::kEditCallerListHelp);
  console_.PrintAt(kStateRow, 3, Padded(done_.empty() ? state_ : done_ + " " + state_, 76), kStateColour);
}

void CallerSection::Run() {
  if (!Load()) return;
  ListWindow list(console_, [this](int i) { return Line(i); });
  const auto draw = [this] {
    DrawList();
    done_.clear();  // a change's outcome is shown once
  };
  const auto count = [this] { return static_cast<int>(ranked_.size()); };
  const auto key = [&](int k) {
    if (ranked_.empty()) return ListKey::kIgnored;
    const int index = list.selected();
    bool changed = false;
    if (k == sysopkit::key::kEnter) {
      View(index);
      changed = true;  // the view may have changed the file
    } else if (UpperKey(k) == 'D') {
      changed = Delete(index);
    } else if (UpperKey(k) == 'N') {
      changed = Rename(index);
    } else if (UpperKey(k) == 'R') {
      changed = ResetScore(index);
    } else {
      return ListKey::kIgnored;
    }
    if (changed && !Load()) return ListKey::kLeave;
    return ListKey::kRedraw;
  };
  RunListScreen(console_, list, {draw, count, key});
}

void CallerSection::DrawView(int index) {
  const int number = ranked_[static_cast<std::size_t>(index)];
  const PlayerRecord r = common::PlayerRecordAt(bytes_, number);
  console_.ShowScreen(screen::kEditCallerView, true);
  console_.ShowHelp(screen::kEditCallerViewHelp);
  const int c = kValueColumn;
  console_.PrintAt(3, c,
                   std::to_string(number) + " of " + std::to_string(ranked_.size()) + ", rank " +
                       std::to_string(index + 1),
                   kValueColour);
  console_.PrintAt(4, c, ShownTrimmed(r.PlayerName), kValueColour);
  console_.PrintAt(5, c, WithSeparators(r.MonthScore), kValueColour);
  console_.PrintAt(6, c, std::to_string(r.DaysPlayed), kValueColour);
  console_.PrintAt(7, c, std::to_string(r.PerfectGames), kValueColour);
  console_.PrintAt(8, c, std::to_string(r.ExtraGamesToday), kValueColour);
  console_.PrintAt(9, c, ShownField(r.LastPlayed, 10), kValueColour);
  // One column a day, from column 33: all 31 days fit the 80 columns.
  for (int d = 1; d <= 31; ++d) {
    // Day 1 stands in column 33, day 20 in 52 and day 31 in 63. Only the last digit of the day is
    // printed, and days 10, 20 and 30 show a 0 in their own colour to mark the tens.
    const int col = kValueColumn + d - 1;
    console_.PrintAt(12, col, std::to_string(d % 10), d % 10 == 0 ? 0x0E : 0x07);
    // The map counts from 0, so day 1 is its element 0. A mark other than X or O is still shown,
    // in a third colour.
    const char mark = r.PlayMap[static_cast<std::size_t>(d - 1)];
    console_.PrintAt(13, col, ShownField(std::string(1, mark), 1),
                     mark == 'X' ? kPlayed : mark == 'O' ? kNotPlayed : 0x0E);
  }
}

void CallerSection::View(int index) {
  for (;;) {
    DrawView(index);
    const int k = console_.ReadKey();
    const int upper = UpperKey(k);
    if (k == sysopkit::key::kEsc) return;
    // After a change the list is read again and shown: the record may have
    // moved in the ranking, or be gone.
    if (upper == 'D' && Delete(index)) return;
    if (upper == 'N' && Rename(index)) return;
    if (upper == 'R' && ResetScore(index)) return;
  }
}

void CallerSection::Report(const ChangeResult& result, const std::string& done) {
  // Success is only noted here, as the list is about to be drawn again; the other outcomes are
  // told at once.
  if (result.status == ChangeStatus::kDone) {
    done_ = done;
    return;
  }
  // The functions of caller_records.h return an empty optional when they cannot find the record,
  // and ChangeFile turns that into this status.
  if (result.status == ChangeStatus::kUnchanged) {
    Tell(console_, "That record is no longer in " + std::string(kPlayerFile) +
                       " as shown (another node changed the file):",
         "nothing was changed.");
    return;
  }
  Tell(console_, DescribeChange(result, kPlayerFile));
}

bool CallerSection::Delete(int index) {
  const int number = ranked_[static_cast<std::size_t>(index)];
  const PlayerRecord r = common::PlayerRecordAt(bytes_, number);
  const std::string name = ShownTrimmed(r.PlayerName);
  if (!Confirm(console_, "Delete the record of " + name + " (record " + std::to_string(number) + ")?",
               "The other records stay as they are.")) {
    return false;
  }
  // The lambda works on b, the bytes read under the write lock, not on bytes_. If record 7 was
  // confirmed and another node has since removed record 3, the caller now sits at 6, and the
  // stored name finds it there. That is why the raw PlayerName is passed and not the text made for
  // display.
  const ChangeResult result = ChangeFile(kPlayerFile, waiter_, [&](const std::string& b) {
    return DeleteCaller(b, number, r.PlayerName);
  });
  Report(result, name + " deleted.");
  return result.status == ChangeStatus::kDone;
}

bool CallerSection::Rename(int index) {
  const int number = ranked_[static_cast<std::size_t>(index)];
  const PlayerRecord r = common::PlayerRecordAt(bytes_, number);
  console_.ShowHelp(screen::kEditRenameHelp);
  console_.PrintAt(sysopkit::kHelpTop, sysopkit::kHelpLeft, "New name for " + ShownTrimmed(r.PlayerName) + ":", 0x0E);
  int length = 0;
  int k = 0;
  const std::string typed = editor_.Edit(
      Padded(r.PlayerName, common::kPlayerNameSize), length, k,
      sysopkit::FieldStyle{false, true, kValueColour, sysopkit::kEditingColour, sysopkit::kHelpTop + 1, sysopkit::kHelpLeft});
  if (k != sysopkit::key::kEnter) return false;
  const std::string new_name = common::UpperCase(common::TrimBlanks(typed));
  if (new_name.empty()) {
    Tell(console_, "A name cannot be blank: nothing was changed.");
    return false;
  }
  const int holder = LocateCaller(bytes_, 0, new_name);
  if (holder != 0 && holder != number) {
    Tell(console_, new_name + " has a record of their own (record " + std::to_string(holder) + "):",
         "the door would only ever find the first of the two. Nothing was changed.");
    return false;
  }
  if (!Confirm(console_, "Rename " + ShownTrimmed(r.PlayerName) + " to " + ShownTrimmed(new_name) + "?",
               "The caller must log on under the new name to find this record.")) {
    return false;
  }
  const ChangeResult result = ChangeFile(kPlayerFile, waiter_, [&](const std::string& b) {
    return RenameCaller(b, number, r.PlayerName, new_name);
  });
  Report(result, ShownTrimmed(r.PlayerName) + " renamed to " + ShownTrimmed(new_name) + ".");
  return result.status == ChangeStatus::kDone;
}

bool CallerSection::ResetScore(int index) {
  const int number = ranked_[static_cast<std::size_t>(index)];
  const PlayerRecord r = common::PlayerRecordAt(bytes_, number);
  const std::string name = ShownTrimmed(r.PlayerName);
  if (!Confirm(console_, "Reset the month score of " + name + " (" + WithSeparators(r.MonthScore) + ") to 0?",
               "Days played, perfect games and the day map stay as they are.")) {
    return false;
  }
  // The score in the question comes from the copy in memory. The reset starts from the record as
  // it is under the lock, so days or games added since then are kept.
  const ChangeResult result = ChangeFile(kPlayerFile, waiter_, [&](const std::string& b) {
    return ResetCallerScore(b, number, r.PlayerName);
  });
  Report(result, "The month score of " + name + " is 0.");
  return result.status == ChangeStatus::kDone;
}

}  // namespace lt::editor
