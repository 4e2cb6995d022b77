#pragma once
// The league's files in the door directory, written by LT_LEAGUE RUN and by
// the door, read by both:
//
//   LTLEAGUE.QTS  this month's league puzzles, the quote file's record format
//   LTLEAGUE.NXT  next month's, until the month begins (same format)
//   LTLEAGUE.MON  which month each of the two holds, one text line each:
//                 "<file> <yyyy-mm> <CRC-32 of the file, 8 hex digits> <league>"
//                 A file counts only while its checksum matches, so a door
//                 that reads while RUN replaces the files never takes one
//                 month's puzzles for another's.
//   LTLEAGUE.RES  the door's queue of results for RUN: records of 40 bytes,
//                 year 2, month 1, 0 1, then a results entry of 36
//                 (league_results.h). A cut record at the end is not read.
//   LTLEAGUE.STD  the last standings RUN took in, the packet as it came.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/league_month.h"
#include "common/league_results.h"
#include "common/league_standings.h"
#include "platform/files/files.h"

namespace lt::common {

inline constexpr const char* kLeaguePuzzles = "LTLEAGUE.QTS";
inline constexpr const char* kLeagueNextPuzzles = "LTLEAGUE.NXT";
inline constexpr const char* kLeagueMonthStamp = "LTLEAGUE.MON";
inline constexpr const char* kLeagueQueue = "LTLEAGUE.RES";
inline constexpr const char* kLeagueStandings = "LTLEAGUE.STD";
inline constexpr std::size_t kQueueRecordSize = 40;

struct StampLine {
  std::string file;  // kLeaguePuzzles or kLeagueNextPuzzles
  LeagueMonth month;
  std::uint32_t crc = 0;
  std::string league;

  bool operator==(const StampLine&) const = default;
};

std::vector<StampLine> ParseMonthStamp(std::string_view text);  // bad lines skipped
std::string FormatMonthStamp(const std::vector<StampLine>& lines);

// The puzzle file of `league` for `month` in the current directory, when the
// stamp names one whose bytes match; nothing otherwise (no league puzzles
// today). Files that are missing or cannot be read count as not there.
std::optional<std::string> LeaguePuzzleFile(const std::string& league, const LeagueMonth& month,
                                            platform::Share share);

struct QueuedResult {
  LeagueMonth month;
  LeagueResult result;

  bool operator==(const QueuedResult&) const = default;
};

std::string EncodeQueuedResult(const QueuedResult& q);
// The whole records of a queue file; a record that breaks a bound is skipped.
std::vector<QueuedResult> DecodeQueue(std::string_view bytes);

// The standings in LTLEAGUE.STD when they are `league`'s; nothing when the
// file is missing, unreadable, damaged or another league's.
std::optional<LeagueStandings> ReadStoredStandings(const std::string& league,
                                                   platform::Share share);

}  // namespace lt::common
