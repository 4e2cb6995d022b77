#pragma once
// The envelope of every packet the league's boards send each other as files
// through the mailer (the month file, a board's results, the standings; their
// payloads are in league_month_file.h, league_results.h, league_standings.h).
// Numbers are little-endian and unsigned; texts are CP437, blank-padded.
//
//   offset width  field
//        0     4  "LTLG"
//        4     2  version: 1
//        6     1  kind: 1 month file, 2 results, 3 standings
//        7     1  0
//        8     6  sender: zone, net, node (2 bytes each)
//       14     6  addressee: zone, net, node
//       20    20  league name (LTLEAGUE.CFG's `league`), blank-padded
//       40     2  year 1980..2107
//       42     1  month 1..12: the league month the packet is about
//       43     1  day 1..31 of that month (the month file: 1)
//       44     4  serial: the sender's packet number, from 1, each used once
//       48     4  count: entries in the payload (the kind says how many fit)
//       52     4  payload length n, at most kMaxPayload
//       56     4  0
//       60     n  payload
//     60+n     4  CRC-32 (crc32.h) of bytes 0 .. 60+n-1
//
// A file is a packet only when every byte of it is as above: the exact
// length 64 + n, the magic, the version, a known kind, addresses and month
// and day in range, a league name of printable characters, the zero bytes,
// the checksum. A name field (league, caller, board) holds printable CP437
// only (32..254 without 127), is not blank, and is read without its trailing
// blanks.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/league_address.h"
#include "common/league_month.h"

namespace lt::common {

inline constexpr std::uint16_t kLeaguePacketVersion = 1;
inline constexpr std::size_t kPacketHeaderSize = 60;
inline constexpr std::size_t kPacketTrailerSize = 4;
inline constexpr std::size_t kMaxPayload = 200 * 1024;
inline constexpr std::size_t kMaxPacketSize = kPacketHeaderSize + kMaxPayload + kPacketTrailerSize;
inline constexpr std::size_t kLeagueNameSize = 20;
inline constexpr std::size_t kEntryNameSize = 30;  // a caller's or a board's name
// The best score of one game: 96 letters right and the bonus of no miss.
inline constexpr int kMaxGameScore = 96 * 100 + 1000;

enum class PacketKind : std::uint8_t { kMonthFile = 1, kResults = 2, kStandings = 3 };

struct PacketHeader {
  PacketKind kind = PacketKind::kResults;
  NodeAddress from;
  NodeAddress to;
  std::string league;  // without trailing blanks
  LeagueMonth month;
  int day = 1;
  std::uint32_t serial = 1;
  std::uint32_t count = 0;

  bool operator==(const PacketHeader&) const = default;
};

// Why bytes are no packet (or not one this reader takes): a plain sentence
// for the sysop's error file ("the checksum does not match").
class PacketError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct OpenedPacket {
  PacketHeader header;
  std::string_view payload;  // points into the bytes given to OpenPacket
};

// Checks everything the envelope promises; the payload's own rules are its
// kind's reader's. PacketError otherwise.
OpenedPacket OpenPacket(std::string_view bytes);

// The whole packet: header (with the payload's length), payload, checksum.
// A header out of the bounds above is std::invalid_argument.
std::string SealPacket(const PacketHeader& header, std::string_view payload);

// A name field's rule (above): printable CP437, not blank, no longer than
// `width`. The league name, a caller's and a board's name.
bool IsEntryName(std::string_view name, std::size_t width);
// A name field of `width` bytes at `at` of `bytes`, without its trailing
// blanks; PacketError (naming `what`) when it breaks the rule.
std::string ReadNameField(std::string_view bytes, std::size_t at, std::size_t width,
                          const char* what);

}  // namespace lt::common
