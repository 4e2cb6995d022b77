#pragma once
// The month's ranking of the player file (record layout in common/player_record.h):
// highest MonthScore first; callers with equal totals keep their order in the
// file, so the one stored first (the earlier first visit of the month) ranks
// higher. The file is read once into memory and ranked there with a stable
// sort. Only whole records count: a partial record at the end of the file is
// no record.

#include <string>
#include <string_view>
#include <vector>

#include "common/player_record.h"

namespace lt::common {

// Number of whole 81-byte records in `file_bytes`.
int WholePlayerRecords(std::string_view file_bytes);

// Record `number` (1-based, 1..WholePlayerRecords) of `file_bytes`.
PlayerRecord PlayerRecordAt(std::string_view file_bytes, int number);

// The record numbers of the whole records, in rank order.
std::vector<int> RankPlayerRecords(std::string_view file_bytes);

// The whole records in rank order, one after the other: the ranked file.
std::string RankedPlayerFile(std::string_view file_bytes);

}  // namespace lt::common
