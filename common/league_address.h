#pragma once
// A board's network address as the mailer writes it, zone:net/node (no
// point), and the file names the mailer's BSO outbound gives that address.

#include <optional>
#include <string>
#include <string_view>

namespace lt::common {

struct NodeAddress {
  int zone = 0;  // 1..32767
  int net = 0;   // 0..32767
  int node = 0;  // 0..32767

  bool operator==(const NodeAddress&) const = default;
  auto operator<=>(const NodeAddress&) const = default;
};

inline constexpr int kMaxAddressPart = 32767;

// "2:5020/1042" (a trailing ".0" point is taken as the node itself); nothing
// for any other text, a part out of range included.
std::optional<NodeAddress> ParseNodeAddress(std::string_view text);

// "2:5020/1042".
std::string FormatNodeAddress(const NodeAddress& address);

// The outbound's base name for the address: net and node as four lower-case
// hex digits each ("139c0412"); the flow file is this + ".flo", the mailer's
// busy flag this + ".bsy".
std::string OutboundBaseName(const NodeAddress& address);

}  // namespace lt::common
