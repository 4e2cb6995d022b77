#include "common/league_config.h"

#include <optional>

#include "common/config_file.h"
#include "common/league_packet.h"

namespace lt::common {

const LeagueMember* LeagueConfig::Member(const NodeAddress& a) const {
  for (const LeagueMember& m : members) {
    if (m.address == a) return &m;
  }
  return nullptr;
}

LeagueConfigReading ParseLeagueConfig(const std::vector<std::string>& lines) {
  LeagueConfigReading r;
  LeagueConfig& c = r.config;
  bool seen_league = false, seen_address = false, seen_hub = false, seen_out = false,
       seen_in = false;
  const auto problem = [&r](std::size_t line, const std::string& text) {
    r.problems.push_back("line " + std::to_string(line) + ": " + text);
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t n = i + 1;
    const std::string line = TrimBlanks(lines[i]);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    const std::size_t gap = line.find_first_of(" \t");
    const std::string key = UpperCase(line.substr(0, gap));
    const std::string value = gap == std::string::npos ? "" : TrimBlanks(line.substr(gap + 1));
    const auto once = [&](bool& seen) {
      if (seen) problem(n, "`" + key + "` is given twice");
      seen = true;
    };
    const auto address = [&](NodeAddress& into) {
      if (const std::optional<NodeAddress> a = ParseNodeAddress(value)) {
        into = *a;
      } else {
        problem(n, "\"" + value + "\" is no address of the form zone:net/node");
      }
    };
    if (key == "LEAGUE") {
      once(seen_league);
      if (IsEntryName(value, kLeagueNameSize)) {
        c.league = value;
      } else {
        problem(n, "the league's name must be 1 to 20 printable characters");
      }
    } else if (key == "ADDRESS") {
      once(seen_address);
      address(c.address);
    } else if (key == "HUB") {
      once(seen_hub);
      address(c.hub);
    } else if (key == "OUTBOUND" || key == "INBOUND") {
      once(key == "OUTBOUND" ? seen_out : seen_in);
      if (value.empty()) problem(n, "`" + key + "` needs the mailer's directory");
      (key == "OUTBOUND" ? c.outbound : c.inbound) = value;
    } else if (key == "MEMBER") {
      const std::size_t space = value.find_first_of(" \t");
      const std::optional<NodeAddress> a = ParseNodeAddress(value.substr(0, space));
      const std::string board =
          space == std::string::npos ? "" : TrimBlanks(value.substr(space + 1));
      if (!a) {
        problem(n, "a member line is `member zone:net/node board name`");
      } else if (!IsEntryName(board, kEntryNameSize)) {
        problem(n, "the board's name must be 1 to 30 printable characters");
      } else if (c.Member(*a) != nullptr) {
        problem(n, FormatNodeAddress(*a) + " is a member twice");
      } else if (c.members.size() >= kMaxLeagueMembers) {
        problem(n, "a league has at most 250 members");
      } else {
        c.members.push_back({*a, board});
      }
    } else {
      problem(n, "unknown keyword \"" + key + "\"");
    }
  }
  const auto missing = [&r](bool seen, const char* key) {
    if (!seen) r.problems.push_back(std::string("the `") + key + "` line is missing");
  };
  missing(seen_league, "league");
  missing(seen_address, "address");
  missing(seen_hub, "hub");
  missing(seen_out, "outbound");
  missing(seen_in, "inbound");
  if (!r.problems.empty()) return r;
  if (c.hub.zone != c.address.zone) r.problems.push_back("the hub is in another zone than this board");
  for (const LeagueMember& m : c.members) {
    if (m.address.zone != c.address.zone) {
      r.problems.push_back("member " + FormatNodeAddress(m.address) + " is in another zone");
    }
    if (m.address == c.hub) r.problems.push_back("the hub is listed as a member");
  }
  if (c.IsHub() && c.members.empty()) r.problems.push_back("the hub lists no `member`");
  return r;
}

}  // namespace lt::common
