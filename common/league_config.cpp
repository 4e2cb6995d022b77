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

namespace {

// Reads the file line by line into a reading: each keyword's value, the
// keywords given once, and every fault with its line number.
class ConfigReader {
 public:
  explicit ConfigReader(LeagueConfigReading& r) : r_(r), c_(r.config) {}

  void Line(std::size_t n, const std::string& line) {
    const std::size_t gap = line.find_first_of(" \t");
    n_ = n;
    key_ = UpperCase(line.substr(0, gap));
    value_ = gap == std::string::npos ? "" : TrimBlanks(line.substr(gap + 1));
    if (key_ == "LEAGUE") {
      Once(seen_league_);
      if (IsEntryName(value_, kLeagueNameSize)) {
        c_.league = value_;
      } else {
        Problem("the league's name must be 1 to 20 printable characters");
      }
    } else if (key_ == "ADDRESS") {
      Once(seen_address_);
      Address(c_.address);
    } else if (key_ == "HUB") {
      Once(seen_hub_);
      Address(c_.hub);
    } else if (key_ == "OUTBOUND" || key_ == "INBOUND") {
      Once(key_ == "OUTBOUND" ? seen_out_ : seen_in_);
      if (value_.empty()) Problem("`" + key_ + "` needs the mailer's directory");
      (key_ == "OUTBOUND" ? c_.outbound : c_.inbound) = value_;
    } else if (key_ == "MEMBER") {
      Member();
    } else {
      Problem("unknown keyword \"" + key_ + "\"");
    }
  }

  // The lines every file must have, then what the lines say together.
  void CheckWhole() {
    Missing(seen_league_, "league");
    Missing(seen_address_, "address");
    Missing(seen_hub_, "hub");
    Missing(seen_out_, "outbound");
    Missing(seen_in_, "inbound");
    if (!r_.problems.empty()) return;
    if (c_.hub.zone != c_.address.zone) r_.problems.push_back("the hub is in another zone than this board");
    for (const LeagueMember& m : c_.members) {
      if (m.address.zone != c_.address.zone) {
        r_.problems.push_back("member " + FormatNodeAddress(m.address) + " is in another zone");
      }
      if (m.address == c_.hub) r_.problems.push_back("the hub is listed as a member");
    }
    if (c_.IsHub() && c_.members.empty()) r_.problems.push_back("the hub lists no `member`");
  }

 private:
  void Problem(const std::string& text) {
    r_.problems.push_back("line " + std::to_string(n_) + ": " + text);
  }
  void Once(bool& seen) {
    if (seen) Problem("`" + key_ + "` is given twice");
    seen = true;
  }
  void Address(NodeAddress& into) {
    if (const std::optional<NodeAddress> a = ParseNodeAddress(value_)) {
      into = *a;
    } else {
      Problem("\"" + value_ + "\" is no address of the form zone:net/node");
    }
  }
  void Member() {
    const std::size_t space = value_.find_first_of(" \t");
    const std::optional<NodeAddress> a = ParseNodeAddress(value_.substr(0, space));
    const std::string board = space == std::string::npos ? "" : TrimBlanks(value_.substr(space + 1));
    if (!a) {
      Problem("a member line is `member zone:net/node board name`");
    } else if (!IsEntryName(board, kEntryNameSize)) {
      Problem("the board's name must be 1 to 30 printable characters");
    } else if (c_.Member(*a) != nullptr) {
      Problem(FormatNodeAddress(*a) + " is a member twice");
    } else if (c_.members.size() >= kMaxLeagueMembers) {
      Problem("a league has at most 250 members");
    } else {
      c_.members.push_back({*a, board});
    }
  }
  void Missing(bool seen, const char* key) {
    if (!seen) r_.problems.push_back(std::string("the `") + key + "` line is missing");
  }

  LeagueConfigReading& r_;
  LeagueConfig& c_;
  std::size_t n_ = 0;
  std::string key_;
  std::string value_;
  bool seen_league_ = false, seen_address_ = false, seen_hub_ = false, seen_out_ = false,
       seen_in_ = false;
};

}  // namespace

LeagueConfigReading ParseLeagueConfig(const std::vector<std::string>& lines) {
  LeagueConfigReading r;
  ConfigReader reader(r);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string line = TrimBlanks(lines[i]);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    reader.Line(i + 1, line);
  }
  reader.CheckWhole();
  return r;
}

}  // namespace lt::common
