#pragma once
// What LT_LEAGUE RUN remembers between runs, in LTLEAGUE.STA in the door
// directory (text, CR LF, written whole through a temporary file):
//
//   serial <n>                          the next serial of this board's packets
//   seen <zone:net/node> <a-b,c,...>    serials taken in (or refused) from that sender
//   standings <serial>                  the hub's standings applied last (member)
//   month-sent <yyyy-mm> <zone:net/node>   the hub has sent that month's file there
//   sent <zone:net/node> <crc>          the standings sent there last (hub)
//   pending <zone:net/node> <file>      written, not yet listed: the flow was busy
//   result <yyyy-mm> <day> <zone:net/node> <score> <0|1> <caller>   (hub)
//   alltime <zone:net/node> <score> <caller>                         (hub)
//
// Lines this version does not know are dropped; a damaged line is skipped.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/league_address.h"
#include "common/league_month.h"

namespace lt::league {

inline constexpr const char* kStateFile = "LTLEAGUE.STA";

struct MergedResult {
  common::LeagueMonth month;
  int day = 0;
  common::NodeAddress board;
  int score = 0;
  bool perfect = false;
  std::string name;

  bool operator==(const MergedResult&) const = default;
};

struct AllTimeEntry {
  common::NodeAddress board;
  std::int64_t score = 0;
  std::string name;

  bool operator==(const AllTimeEntry&) const = default;
};

struct PendingPacket {
  common::NodeAddress to;
  std::string file;  // its name in the packet folder

  bool operator==(const PendingPacket&) const = default;
};

struct LeagueState {
  std::uint32_t serial = 1;
  std::map<common::NodeAddress, std::set<std::uint32_t>> seen;
  std::uint32_t standings = 0;
  std::set<std::pair<common::LeagueMonth, common::NodeAddress>> months_sent;
  std::map<common::NodeAddress, std::uint32_t> sent;
  std::vector<PendingPacket> pending;
  std::vector<MergedResult> results;  // in the order they came
  std::vector<AllTimeEntry> all_time;  // months no longer kept, summed

  bool operator==(const LeagueState&) const = default;
};

LeagueState ParseLeagueState(std::string_view text);
std::string FormatLeagueState(const LeagueState& state);

}  // namespace lt::league
