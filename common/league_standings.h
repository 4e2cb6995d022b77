#pragma once
// The league's standings, made by the hub from every board's results and
// sent to every member (envelope: league_packet.h). The header's month and
// day are the month and the day they were made on.
//
//   kind 3; count = m + a + d; payload:
//     offset width  field
//          0     2  m: rows of the month, 0..kMaxStandingRows
//          2     2  a: rows of all time, 0..kMaxStandingRows
//          4     2  d: results of the day, 0..kMaxStandingRows
//          6     1  that day, 1..31 of the month (0 when d is 0)
//          7     1  0
//          8  68*m  the month, best first: caller 30, board 30, month score
//                   4 (0..kMaxMonthScore), days played 2 (1..31), perfect
//                   games 2 (0..days played)
//            64*a   all time, best first: caller 30, board 30, score 4
//            64*d   the day's results, best first: caller 30, board 30,
//                   score 2 (0..kMaxGameScore), perfect 1 (0 or 1), 0 1
//
// A member keeps the last standings it took in as LTLEAGUE.STD (the packet
// as it came), which the door shows.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/league_packet.h"

namespace lt::common {

inline constexpr std::size_t kMaxStandingRows = 1000;
inline constexpr std::int64_t kMaxMonthScore = 31LL * (96 * 100 + 1000);

struct StandingRow {
  std::string name;   // the caller
  std::string board;  // the caller's board (the hub's member list)
  std::int64_t score = 0;
  int days = 0;     // month rows only
  int perfect = 0;  // month rows: perfect games; day rows: 1 for a perfect game

  bool operator==(const StandingRow&) const = default;
};

struct LeagueStandings {
  PacketHeader header;
  std::vector<StandingRow> month;
  std::vector<StandingRow> all_time;
  int results_day = 0;
  std::vector<StandingRow> day;

  bool operator==(const LeagueStandings&) const = default;
};

LeagueStandings DecodeStandingsPacket(std::string_view bytes);
// Sets the header's kind and count from `s`; std::invalid_argument for rows
// out of the bounds above.
std::string EncodeStandingsPacket(const LeagueStandings& s);

}  // namespace lt::common
