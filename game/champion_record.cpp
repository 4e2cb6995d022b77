// The 90-byte champion record, field by field.

#include "game/champion_record.h"

#include <stdexcept>

namespace lt::game {

namespace {

// Turns a champion record into fixed-width bytes and back, independent of the machine's byte order
// and struct padding. Numbers go least significant byte first, texts as blank-padded fields.
// Encoding appends fields in the order and widths that decoding finds by offset, so a change to
// one side must be made on the other. Padding stays on decoded texts.
std::uint64_t Le(std::string_view b, std::size_t at, std::size_t width) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < width; ++i) {
    // Without the unsigned char step, bytes from 0x80 up could sign-extend over the higher ones.
    // Bytes 2C 01 give 44 + 256 = 300.
    v |= static_cast<std::uint64_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  }
  return v;
}

void PutLe(std::string& out, std::uint64_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutText(std::string& out, const std::string& text, std::size_t width) {
  // Cutting overlong text keeps the later fields at their offsets.
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  out += field;
}

}  // namespace

ChampionRecord DecodeChampionRecord(std::string_view bytes) {
  // Le indexes without a bounds check, so the size is settled before any field is read.
  if (bytes.size() != kChampionRecordSize) {
    throw std::invalid_argument("champion record of " + std::to_string(bytes.size()) + " bytes");
  }
  ChampionRecord r;
  r.LastChampName = std::string(bytes.substr(0, 30));
  r.LastChampScore = static_cast<std::int64_t>(Le(bytes, 30, 8));
  r.MonthStamp = std::string(bytes.substr(38, 10));
  r.CreatedDay = static_cast<std::int16_t>(Le(bytes, 48, 2));
  r.TopName = std::string(bytes.substr(50, 30));
  r.TopScore = static_cast<std::int64_t>(Le(bytes, 80, 8));
  r.CheckDay = static_cast<std::int16_t>(Le(bytes, 88, 2));
  return r;
}

std::string EncodeChampionRecord(const ChampionRecord& record) {
  std::string out;
  out.reserve(kChampionRecordSize);
  PutText(out, record.LastChampName, 30);
  PutLe(out, static_cast<std::uint64_t>(record.LastChampScore), 8);
  PutText(out, record.MonthStamp, 10);
  // A day of -1 becomes 65535, stored as FF FF, and the int16_t cast in decoding restores -1.
  PutLe(out, static_cast<std::uint16_t>(record.CreatedDay), 2);
  PutText(out, record.TopName, 30);
  PutLe(out, static_cast<std::uint64_t>(record.TopScore), 8);
  PutLe(out, static_cast<std::uint16_t>(record.CheckDay), 2);
  return out;
}

}  // namespace lt::game
