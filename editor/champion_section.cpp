// The champion view and the reset of the all-time champion.

#include "editor/champion_section.h"

#include "common/champion_record.h"
#include "editor/data_files.h"
#include "editor/edit_screens.h"
#include "editor/file_change.h"
#include "editor/prompts.h"
#include "editor/shown_text.h"
#include "sysopkit/keys.h"

namespace lt::editor {

namespace {

using common::ChampionRecord;
using common::kChampionRecordSize;

// Run reads the champion file afresh on every round, draws it with a state line, and waits for Esc
// or T. A confirmed reset goes through ChangeFile, which hands ResetTopChampion the bytes read
// under the write lock; the next round then shows what the file really holds. Only the text in
// done is carried from one round to the next.
constexpr int kStateLine = 13;

}  // namespace

std::optional<std::string> ResetTopChampion(std::string_view file_bytes) {
  if (file_bytes.size() < kChampionRecordSize) return std::nullopt;
  // The record is decoded and encoded as a whole, so last month's champion and the day fields pass
  // through with their values; bytes after the first record are copied untouched.
  ChampionRecord record = common::DecodeChampionRecord(file_bytes.substr(0, kChampionRecordSize));
  record.TopName = Padded("Nobody", 30);
  record.TopScore = 0;
  std::string out(file_bytes);
  out.replace(0, kChampionRecordSize, common::EncodeChampionRecord(record));
  return out;
}

std::string CurrencyText(long long value) {
  // Division rounds toward zero and the remainder takes the sign of the value. For -2500 the whole
  // is 0 and the part -2500, so the minus must be added by hand to give -0.2500; for -12500 the
  // whole is -1 and already carries it.
  const long long whole = value / common::kCurrencyScale;
  const long long part = value % common::kCurrencyScale;
  std::string text = WithSeparators(whole);
  if (part != 0) {
    std::string digits = std::to_string(part < 0 ? -part : part);
    // Leading zeros keep the fraction at four digits: a part of 50 becomes 0050, not 50.
    digits.insert(0, 4 - digits.size(), '0');
    if (whole == 0 && value < 0) text = "-" + text;
    text += "." + digits;
  }
  return text;
}

void ChampionSection::Run() {
  std::string done;
  for (;;) {
    const FileRead read = ReadWholeFile(kChampionFile, waiter_);
    if (read.status == FileRead::Status::kInUse) {
      Tell(console_, std::string(kChampionFile) + " is in use by another node at the moment.",
           "Try again in a moment.");
      return;
    }
    if (read.status == FileRead::Status::kFailed) {
      Tell(console_, std::string(kChampionFile) + " cannot be read:", read.error);
      return;
    }
    console_.ShowScreen(screen::kEditChampions, true);
    console_.ShowHelp(screen::kEditChampionsHelp);
    std::string state;
    const bool whole = read.status == FileRead::Status::kRead && read.bytes.size() >= kChampionRecordSize;
    if (read.status == FileRead::Status::kMissing) {
      state = std::string(kChampionFile) + " not found: the door makes it at its first visit.";
    } else if (!whole) {
      state = std::string(kChampionFile) + " is damaged: " + std::to_string(read.bytes.size()) +
              " bytes, a champion record has 90.";
    } else {
      const ChampionRecord r = common::DecodeChampionRecord(std::string_view(read.bytes).substr(0, kChampionRecordSize));
      const int c = kValueColumn;
      console_.PrintAt(3, c, ShownTrimmed(r.TopName), kValueColour);
      console_.PrintAt(4, c, CurrencyText(r.TopScore), kValueColour);
      console_.PrintAt(6, c, ShownTrimmed(r.LastChampName), kValueColour);
      console_.PrintAt(7, c, CurrencyText(r.LastChampScore), kValueColour);
      console_.PrintAt(9, c, ShownField(r.MonthStamp, 10), kValueColour);
      console_.PrintAt(10, c, std::to_string(r.CreatedDay), kValueColour);
      console_.PrintAt(11, c, std::to_string(r.CheckDay), kValueColour);
      state = done;
    }
    console_.PrintAt(kStateLine, 3, Padded(state, 76), kStateColour);
    done.clear();

    for (;;) {
      const int k = console_.ReadKey();
      if (k == sysopkit::key::kEsc) return;
      if ((k == 'T' || k == 't') && whole) break;
    }
    const ChampionRecord r = common::DecodeChampionRecord(std::string_view(read.bytes).substr(0, kChampionRecordSize));
    if (!Confirm(console_,
                 "Reset the all-time champion " + ShownTrimmed(r.TopName) + " (" + CurrencyText(r.TopScore) +
                     ") to Nobody with 0?",
                 "Last month's champion and the callers' scores stay as they are.")) {
      continue;
    }
    const ChangeResult result = ChangeFile(kChampionFile, waiter_, ResetTopChampion);
    if (result.status == ChangeStatus::kDone) {
      done = "The all-time champion is reset.";
    } else {
      Tell(console_, DescribeChange(result, kChampionFile));
    }
  }
}

}  // namespace lt::editor
