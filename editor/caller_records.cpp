// Deleting, renaming and resetting one record of the player file in memory.

#include "editor/caller_records.h"

#include "common/config_file.h"
#include "common/ranking.h"

namespace lt::editor {

namespace {

using common::kPlayerNameSize;
using common::kPlayerRecordSize;

// Each change finds its record with LocateCaller, then returns a full new copy of the file's
// bytes; the input view is only read, and an empty optional means that nothing is to be written.
// Records count from 1 with nothing before the first, so record 3 starts at 2 * kPlayerRecordSize.
// Number 0 therefore never names a record: LocateCaller returns it for "not found" and accepts it
// as "no preferred number".
std::size_t Offset(int number) { return static_cast<std::size_t>(number - 1) * kPlayerRecordSize; }

std::string StoredName(std::string_view file_bytes, int number) {
  return std::string(file_bytes.substr(Offset(number), kPlayerNameSize));
}

// The file with record `number` replaced by `record`.
std::string Replaced(std::string_view file_bytes, int number, const common::PlayerRecord& record) {
  std::string out(file_bytes);
  out.replace(Offset(number), kPlayerRecordSize, common::EncodePlayerRecord(record));
  return out;
}

}  // namespace

std::string CallerKey(std::string_view name) {
  // An empty or all-blank name gives npos and so an empty key. For "Ann  " the last non-blank is
  // at 2, three characters are kept, and the key is "ANN"; leading blanks stay.
  const std::size_t end = name.find_last_not_of(' ');
  return common::UpperCase(end == std::string_view::npos ? std::string_view{}
                                                         : name.substr(0, end + 1));
}

int LocateCaller(std::string_view file_bytes, int number, std::string_view name) {
  const int count = common::WholePlayerRecords(file_bytes);
  const std::string key = CallerKey(name.substr(0, std::min(name.size(), kPlayerNameSize)));
  // The range is tested first because StoredName's substr throws for an offset past the end of the
  // bytes.
  if (number >= 1 && number <= count && CallerKey(StoredName(file_bytes, number)) == key) {
    return number;
  }
  for (int r = 1; r <= count; ++r) {
    if (CallerKey(StoredName(file_bytes, r)) == key) return r;
  }
  return 0;
}

std::optional<std::string> DeleteCaller(std::string_view file_bytes, int number,
                                        std::string_view name) {
  const int at = LocateCaller(file_bytes, number, name);
  if (at == 0) return std::nullopt;
  std::string out(file_bytes);
  out.erase(Offset(at), kPlayerRecordSize);
  return out;
}

std::optional<std::string> RenameCaller(std::string_view file_bytes, int number,
                                        std::string_view name, std::string_view new_name) {
  const int at = LocateCaller(file_bytes, number, name);
  if (at == 0) return std::nullopt;
  // The new name gets its stored form before it is tested, so the blank and duplicate checks see
  // just what would be written.
  std::string stored = common::UpperCase(common::TrimBlanks(new_name));
  stored.resize(kPlayerNameSize, ' ');
  if (CallerKey(stored).empty()) return std::nullopt;
  const int holder = LocateCaller(file_bytes, 0, stored);
  // A holder equal to the record itself is let through, so renaming a record to its present name
  // works.
  if (holder != 0 && holder != at) return std::nullopt;
  common::PlayerRecord record = common::PlayerRecordAt(file_bytes, at);
  record.PlayerName = stored;
  return Replaced(file_bytes, at, record);
}

std::optional<std::string> ResetCallerScore(std::string_view file_bytes, int number,
                                            std::string_view name) {
  const int at = LocateCaller(file_bytes, number, name);
  if (at == 0) return std::nullopt;
  common::PlayerRecord record = common::PlayerRecordAt(file_bytes, at);
  record.MonthScore = 0;
  return Replaced(file_bytes, at, record);
}

}  // namespace lt::editor
