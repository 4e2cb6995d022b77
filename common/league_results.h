#pragma once
// A member's results packet: games its callers played in the league since
// the last packet (envelope: league_packet.h).
//
//   kind 2; count = entries, 1..kMaxResults; payload = count entries of 36:
//     offset width  field
//          0    30  the caller's name (as in LETRTIDE.DAT), blank-padded
//         30     1  the day of the header's month whose puzzle was played
//         31     1  1 when the game was perfect (the 1000 bonus), else 0
//         32     2  the game's score, 0..kMaxGameScore
//         34     2  0
//
// Also the record of the door's queue LTLEAGUE.RES (league_door_files.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/league_packet.h"

namespace lt::common {

inline constexpr std::size_t kResultEntrySize = 36;
inline constexpr std::size_t kMaxResults = 4096;

struct LeagueResult {
  std::string name;  // without trailing blanks
  int day = 1;
  bool perfect = false;
  int score = 0;

  bool operator==(const LeagueResult&) const = default;
};

struct LeagueResults {
  PacketHeader header;
  std::vector<LeagueResult> results;
};

// One entry's 36 bytes (std::invalid_argument out of bounds) and back
// (PacketError); `days` is the month's length.
std::string EncodeResultEntry(const LeagueResult& r);
LeagueResult DecodeResultEntry(std::string_view bytes, int days);

LeagueResults DecodeResultsPacket(std::string_view bytes);
std::string EncodeResultsPacket(PacketHeader header, const std::vector<LeagueResult>& results);

}  // namespace lt::common
