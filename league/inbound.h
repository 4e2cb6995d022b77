#pragma once
// The league's packets in the mailer's secure inbound. Only names of our
// own form are looked at (`<8 hex digits>.ltl`, any case: everything else in
// the inbound is the board's mail and stays untouched); only regular files
// (never a link), and never more than a packet's size bound is read. A
// packet taken in or refused is moved into the inbound's processed/ or bad/
// folder, under its own name (a number added when that name is there).

#include <optional>
#include <string>
#include <vector>

namespace lt::league {

inline constexpr const char* kProcessedFolder = "processed";
inline constexpr const char* kBadFolder = "bad";

// The packet names in `inbound`, in name order.
std::vector<std::string> ListInboundPackets(const std::string& inbound);

// The packet's bytes; nothing when it is no regular file or larger than
// `limit` (`too_large` is then set).
std::optional<std::string> ReadInboundPacket(const std::string& path, std::size_t limit,
                                             bool& too_large);

// Moves inbound/<name> into inbound/<folder>/ (made when missing); returns
// the name it got there. platform::BasicError when it cannot be moved.
std::string MoveInboundPacket(const std::string& inbound, const std::string& name,
                              const char* folder);

// A packet's file name: the league's form, from what makes it unique.
std::string PacketFileName(const std::string& unique);

}  // namespace lt::league
