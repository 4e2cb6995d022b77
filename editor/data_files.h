#pragma once
// The door's data files that LT_EDIT works on, in the current directory (the
// door's data directory).

namespace lt::editor {

inline constexpr const char* kQuoteFile = "LETRTIDE.QTS";
inline constexpr const char* kPlayerFile = "LETRTIDE.DAT";
inline constexpr const char* kChampionFile = "LETRTIDE.CHP";
// The nodes' maintenance lock: its write lock is held while a node runs the
// daily check and the month's roll-over, which shuffles the quote file.
inline constexpr const char* kMaintenanceLock = "LETRTIDE.TMP";

}  // namespace lt::editor
