// The 81-byte player record, field by field.

#include "game/player_record.h"

#include <stdexcept>

namespace lt::game {

namespace {

// Low byte first: the bytes 0x2C 0x01 give 300. Each byte passes through unsigned char because a
// plain char of 0x80 or more may be negative, and its sign bits would spoil the upper byte.
std::uint16_t Le16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    (static_cast<unsigned char>(b[at + 1]) << 8));
}

std::uint32_t Le32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  }
  return v;
}

// Appends the low `width` bytes, lowest first, so 300 in width 2 becomes 0x2C 0x01; higher bits
// are dropped.
void PutLe(std::string& out, std::uint64_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A text field cut or blank-padded to its width.
void PutText(std::string& out, const std::string& text, std::size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  out += field;
}

}  // namespace

PlayerRecord DecodePlayerRecord(std::string_view bytes) {
  // The fixed offsets below rely on this exact length.
  if (bytes.size() != kPlayerRecordSize) {
    throw std::invalid_argument("player record of " + std::to_string(bytes.size()) + " bytes");
  }
  // The fields leave no gap: 30 + 4 + 2 + 2 + 2 + 10 + 31 = 81.
  PlayerRecord r;
  r.PlayerName = std::string(bytes.substr(0, 30));
  r.MonthScore = static_cast<std::int32_t>(Le32(bytes, 30));
  r.DaysPlayed = static_cast<std::int16_t>(Le16(bytes, 34));
  r.PerfectGames = static_cast<std::int16_t>(Le16(bytes, 36));
  r.ExtraGamesToday = static_cast<std::int16_t>(Le16(bytes, 38));
  r.LastPlayed = std::string(bytes.substr(40, 10));
  r.PlayMap = std::string(bytes.substr(50, 31));
  return r;
}

// Order and widths must mirror DecodePlayerRecord. Text of any length is cut or padded, so the
// result stays 81 bytes and a write in place cannot reach the next record.
std::string EncodePlayerRecord(const PlayerRecord& record) {
  std::string out;
  out.reserve(kPlayerRecordSize);
  PutText(out, record.PlayerName, 30);
  PutLe(out, static_cast<std::uint32_t>(record.MonthScore), 4);
  PutLe(out, static_cast<std::uint16_t>(record.DaysPlayed), 2);
  PutLe(out, static_cast<std::uint16_t>(record.PerfectGames), 2);
  PutLe(out, static_cast<std::uint16_t>(record.ExtraGamesToday), 2);
  PutText(out, record.LastPlayed, 10);
  PutText(out, record.PlayMap, 31);
  return out;
}

}  // namespace lt::game
