#pragma once
// The changes LT_EDIT makes to the player file LETRTIDE.DAT (record layout in
// common/player_record.h), worked out on the file's bytes as read under its
// write lock. Each change names the record by its number and by the name the
// sysop saw there: when the record at that number no longer carries that name
// (another node's roll-over replaced the file meanwhile), the record is looked
// for by name, as the door looks a caller up (trailing blanks dropped, upper
// case); when no record has the name, nothing is changed.
//
// Every record but the one changed stays byte for byte as it was, and so does
// a partial record at the end of the file (left by a failed write; the door
// writes its next new caller over it).

#include <optional>
#include <string>
#include <string_view>

#include "common/player_record.h"

namespace lt::editor {

// The stored name as the door compares it.
std::string CallerKey(std::string_view name);

// The record number of the caller named `name`, preferring `number`; 0 when
// no record carries the name.
int LocateCaller(std::string_view file_bytes, int number, std::string_view name);

// The file without that record: the records after it move up by one.
std::optional<std::string> DeleteCaller(std::string_view file_bytes, int number,
                                        std::string_view name);

// The record renamed to `new_name` (upper-cased, cut or blank-padded to 30).
// Nothing when the new name is blank or another record already has it (the
// door would only ever find the first of two).
std::optional<std::string> RenameCaller(std::string_view file_bytes, int number,
                                        std::string_view name, std::string_view new_name);

// The record's month score set to 0; everything else kept.
std::optional<std::string> ResetCallerScore(std::string_view file_bytes, int number,
                                            std::string_view name);

}  // namespace lt::editor
