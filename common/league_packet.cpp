#include "common/league_packet.h"

#include "common/crc32.h"
#include "platform/files/little_endian.h"

namespace lt::common {

namespace {

using platform::GetLittleEndian;
using platform::PutLittleEndian;
using platform::PutTextField;

constexpr std::string_view kMagic = "LTLG";

bool Printable(unsigned char c) { return c >= 32 && c != 127 && c != 255; }

void PutAddress(std::string& out, const NodeAddress& a) {
  PutLittleEndian(out, static_cast<std::uint64_t>(a.zone), 2);
  PutLittleEndian(out, static_cast<std::uint64_t>(a.net), 2);
  PutLittleEndian(out, static_cast<std::uint64_t>(a.node), 2);
}

NodeAddress GetAddress(std::string_view bytes, std::size_t at) {
  return {static_cast<int>(GetLittleEndian(bytes, at, 2)),
          static_cast<int>(GetLittleEndian(bytes, at + 2, 2)),
          static_cast<int>(GetLittleEndian(bytes, at + 4, 2))};
}

bool ValidAddress(const NodeAddress& a) {
  return a.zone >= 1 && a.zone <= kMaxAddressPart && a.net >= 0 && a.net <= kMaxAddressPart &&
         a.node >= 0 && a.node <= kMaxAddressPart;
}

}  // namespace

bool IsEntryName(std::string_view name, std::size_t width) {
  if (name.empty() || name.size() > width) return false;
  if (name.find_first_not_of(' ') == std::string_view::npos) return false;
  for (const char c : name) {
    if (!Printable(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string ReadNameField(std::string_view bytes, std::size_t at, std::size_t width,
                          const char* what) {
  std::string_view field = bytes.substr(at, width);
  const std::size_t end = field.find_last_not_of(' ');
  field = end == std::string_view::npos ? std::string_view{} : field.substr(0, end + 1);
  if (!IsEntryName(field, width)) {
    throw PacketError(std::string("a ") + what + " is blank or holds a control character");
  }
  return std::string(field);
}

OpenedPacket OpenPacket(std::string_view bytes) {
  if (bytes.size() < kPacketHeaderSize + kPacketTrailerSize) {
    throw PacketError("it is cut short (" + std::to_string(bytes.size()) + " bytes)");
  }
  if (bytes.size() > kMaxPacketSize) throw PacketError("it is larger than a packet can be");
  if (bytes.substr(0, 4) != kMagic) throw PacketError("it is no league packet");
  if (GetLittleEndian(bytes, 4, 2) != kLeaguePacketVersion) {
    throw PacketError("it is of version " + std::to_string(GetLittleEndian(bytes, 4, 2)) +
                      "; this program reads version " + std::to_string(kLeaguePacketVersion));
  }
  const std::uint64_t length = GetLittleEndian(bytes, 52, 4);
  if (length > kMaxPayload || bytes.size() != kPacketHeaderSize + length + kPacketTrailerSize) {
    throw PacketError("it is cut short or has bytes beyond its end");
  }
  const std::size_t end = kPacketHeaderSize + static_cast<std::size_t>(length);
  if (GetLittleEndian(bytes, end, 4) != Crc32(bytes.substr(0, end))) {
    throw PacketError("its checksum does not match (damaged on the way)");
  }
  OpenedPacket p;
  PacketHeader& h = p.header;
  const std::uint64_t kind = GetLittleEndian(bytes, 6, 1);
  if (kind < 1 || kind > 3) throw PacketError("it is of an unknown kind");
  h.kind = static_cast<PacketKind>(kind);
  h.from = GetAddress(bytes, 8);
  h.to = GetAddress(bytes, 14);
  if (!ValidAddress(h.from) || !ValidAddress(h.to)) throw PacketError("an address is out of range");
  h.league = ReadNameField(bytes, 20, kLeagueNameSize, "league name");
  h.month = {static_cast<int>(GetLittleEndian(bytes, 40, 2)),
             static_cast<int>(GetLittleEndian(bytes, 42, 1))};
  h.day = static_cast<int>(GetLittleEndian(bytes, 43, 1));
  if (!IsLeagueMonth(h.month) || h.day < 1 || h.day > h.month.Days()) {
    throw PacketError("its month or day is out of range");
  }
  h.serial = static_cast<std::uint32_t>(GetLittleEndian(bytes, 44, 4));
  if (h.serial == 0) throw PacketError("its serial number is 0");
  h.count = static_cast<std::uint32_t>(GetLittleEndian(bytes, 48, 4));
  if (bytes[7] != 0 || GetLittleEndian(bytes, 56, 4) != 0) {
    throw PacketError("a reserved byte is not 0");
  }
  p.payload = bytes.substr(kPacketHeaderSize, static_cast<std::size_t>(length));
  return p;
}

std::string SealPacket(const PacketHeader& h, std::string_view payload) {
  if (!ValidAddress(h.from) || !ValidAddress(h.to) || !IsEntryName(h.league, kLeagueNameSize) ||
      !IsLeagueMonth(h.month) || h.day < 1 || h.day > h.month.Days() || h.serial == 0 ||
      payload.size() > kMaxPayload) {
    throw std::invalid_argument("league packet header out of bounds");
  }
  std::string out;
  out.reserve(kPacketHeaderSize + payload.size() + kPacketTrailerSize);
  out += kMagic;
  PutLittleEndian(out, kLeaguePacketVersion, 2);
  PutLittleEndian(out, static_cast<std::uint64_t>(h.kind), 1);
  out += '\0';
  PutAddress(out, h.from);
  PutAddress(out, h.to);
  PutTextField(out, h.league, kLeagueNameSize);
  PutLittleEndian(out, static_cast<std::uint64_t>(h.month.year), 2);
  PutLittleEndian(out, static_cast<std::uint64_t>(h.month.month), 1);
  PutLittleEndian(out, static_cast<std::uint64_t>(h.day), 1);
  PutLittleEndian(out, h.serial, 4);
  PutLittleEndian(out, h.count, 4);
  PutLittleEndian(out, payload.size(), 4);
  PutLittleEndian(out, 0, 4);
  out += payload;
  PutLittleEndian(out, Crc32(out), 4);
  return out;
}

}  // namespace lt::common
