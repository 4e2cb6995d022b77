#pragma once
// LTLEAGUE.CFG: a board's part in a league, text lines in the door directory.
//
//   league <name>                 the league (1..20 printable characters)
//   address <zone:net/node>       this board's address
//   hub <zone:net/node>           the hub's address (= address at the hub)
//   outbound <dir>                the mailer's BSO outbound for that zone
//   inbound <dir>                 the mailer's secure inbound
//   member <zone:net/node> <board name>   at the hub: one line per member
//
// Keywords in any case; blank lines and lines starting with ';' or '#' are
// skipped. The first five are needed once each; every address is in the
// zone of `address` (the outbound serves one zone).

#include <string>
#include <string_view>
#include <vector>

#include "common/league_address.h"

namespace lt::common {

inline constexpr const char* kLeagueConfigFile = "LTLEAGUE.CFG";
inline constexpr std::size_t kMaxLeagueMembers = 250;

struct LeagueMember {
  NodeAddress address;
  std::string board;  // 1..30 printable characters
};

struct LeagueConfig {
  std::string league;
  NodeAddress address;
  NodeAddress hub;
  std::string outbound;
  std::string inbound;
  std::vector<LeagueMember> members;

  bool IsHub() const { return address == hub; }
  // The member of that address, or nullptr.
  const LeagueMember* Member(const NodeAddress& a) const;
};

struct LeagueConfigReading {
  LeagueConfig config;
  // "line 3: ..." for each fault; the configuration is usable only when empty.
  std::vector<std::string> problems;
};

LeagueConfigReading ParseLeagueConfig(const std::vector<std::string>& lines);

}  // namespace lt::common
