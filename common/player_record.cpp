// The 81-byte player record, field by field.

#include "common/player_record.h"

#include "platform/files/little_endian.h"

namespace lt::common {

using platform::GetLittleEndian;
using platform::PutLittleEndian;
using platform::PutTextField;

PlayerRecord DecodePlayerRecord(std::string_view bytes) {
  // Must come first: the fixed offsets below rely on exactly 81 bytes being there.
  platform::RequireRecordSize(bytes, kPlayerRecordSize, "player record");
  PlayerRecord r;
  r.PlayerName = std::string(bytes.substr(0, 30));
  r.MonthScore = static_cast<std::int32_t>(GetLittleEndian(bytes, 30, 4));
  // The cast to a signed 16-bit type restores the sign: stored bytes FF FF read as -1.
  r.DaysPlayed = static_cast<std::int16_t>(GetLittleEndian(bytes, 34, 2));
  r.PerfectGames = static_cast<std::int16_t>(GetLittleEndian(bytes, 36, 2));
  r.ExtraGamesToday = static_cast<std::int16_t>(GetLittleEndian(bytes, 38, 2));
  r.LastPlayed = std::string(bytes.substr(40, 10));
  r.PlayMap = std::string(bytes.substr(50, 31));
  return r;
}

std::string EncodePlayerRecord(const PlayerRecord& record) {
  std::string out;
  out.reserve(kPlayerRecordSize);
  // Fields are appended without offsets, so the order and widths of these calls are the layout: 30
  // + 4 + 2 + 2 + 2 + 10 + 31 = 81. They must match DecodePlayerRecord.
  PutTextField(out, record.PlayerName, 30);
  PutLittleEndian(out, static_cast<std::uint32_t>(record.MonthScore), 4);
  PutLittleEndian(out, static_cast<std::uint16_t>(record.DaysPlayed), 2);
  PutLittleEndian(out, static_cast<std::uint16_t>(record.PerfectGames), 2);
  PutLittleEndian(out, static_cast<std::uint16_t>(record.ExtraGamesToday), 2);
  PutTextField(out, record.LastPlayed, 10);
  PutTextField(out, record.PlayMap, 31);
  return out;
}

}  // namespace lt::common
