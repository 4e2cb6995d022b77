// The 90-byte champion record, field by field.

#include "common/champion_record.h"

#include "platform/files/little_endian.h"

namespace lt::common {

using platform::GetLittleEndian;
using platform::PutLittleEndian;
using platform::PutTextField;

// The length is checked first, so the fixed offsets below stay inside the bytes. Text fields keep
// their padding: "No Champ" comes back with 22 trailing blanks.
ChampionRecord DecodeChampionRecord(std::string_view bytes) {
  platform::RequireRecordSize(bytes, kChampionRecordSize, "champion record");
  ChampionRecord r;
  r.LastChampName = std::string(bytes.substr(0, 30));
  r.LastChampScore = static_cast<std::int64_t>(GetLittleEndian(bytes, 30, 8));
  r.MonthStamp = std::string(bytes.substr(38, 10));
  r.CreatedDay = static_cast<std::int16_t>(GetLittleEndian(bytes, 48, 2));
  r.TopName = std::string(bytes.substr(50, 30));
  r.TopScore = static_cast<std::int64_t>(GetLittleEndian(bytes, 80, 8));
  r.CheckDay = static_cast<std::int16_t>(GetLittleEndian(bytes, 88, 2));
  return r;
}

// Fields are only appended, so their order and widths fix the offsets that DecodeChampionRecord
// reads: 30 + 8 + 10 + 2 + 30 + 8 + 2 = 90.
std::string EncodeChampionRecord(const ChampionRecord& record) {
  std::string out;
  out.reserve(kChampionRecordSize);
  PutTextField(out, record.LastChampName, 30);
  PutLittleEndian(out, static_cast<std::uint64_t>(record.LastChampScore), 8);
  PutTextField(out, record.MonthStamp, 10);
  // Going through the unsigned type of the same width keeps a negative number's bits without sign
  // extension: -1 becomes 65535, stored as FF FF.
  PutLittleEndian(out, static_cast<std::uint16_t>(record.CreatedDay), 2);
  PutTextField(out, record.TopName, 30);
  PutLittleEndian(out, static_cast<std::uint64_t>(record.TopScore), 8);
  PutLittleEndian(out, static_cast<std::uint16_t>(record.CheckDay), 2);
  return out;
}

}  // namespace lt::common
