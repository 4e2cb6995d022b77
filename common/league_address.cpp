#include "common/league_address.h"

#include <charconv>
#include <cstdio>

namespace lt::common {

namespace {

// A decimal number of 1..5 digits within 0..kMaxAddressPart, or -1.
int Part(std::string_view text) {
  if (text.empty() || text.size() > 5) return -1;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return -1;
  return value <= kMaxAddressPart ? value : -1;
}

}  // namespace

std::optional<NodeAddress> ParseNodeAddress(std::string_view text) {
  const std::size_t colon = text.find(':');
  const std::size_t slash = text.find('/');
  if (colon == std::string_view::npos || slash == std::string_view::npos || slash < colon) {
    return std::nullopt;
  }
  std::string_view node_text = text.substr(slash + 1);
  if (const std::size_t dot = node_text.find('.'); dot != std::string_view::npos) {
    if (node_text.substr(dot + 1) != "0") return std::nullopt;
    node_text = node_text.substr(0, dot);
  }
  NodeAddress a;
  a.zone = Part(text.substr(0, colon));
  a.net = Part(text.substr(colon + 1, slash - colon - 1));
  a.node = Part(node_text);
  if (a.zone < 1 || a.net < 0 || a.node < 0) return std::nullopt;
  return a;
}

std::string FormatNodeAddress(const NodeAddress& address) {
  return std::to_string(address.zone) + ":" + std::to_string(address.net) + "/" +
         std::to_string(address.node);
}

std::string OutboundBaseName(const NodeAddress& address) {
  char name[9];
  std::snprintf(name, sizeof name, "%04x%04x", static_cast<unsigned>(address.net),
                static_cast<unsigned>(address.node));
  return name;
}

}  // namespace lt::common
