#pragma once
// One caller's record in the player file LETRTIDE.DAT: 81-byte records
// numbered from 1, no header; the record count is the file length / 81,
// whole records only. Numbers are little-endian.
//
//   offset  width  type                field            meaning
//        0     30  chars, blank-padded PlayerName       UserName (upper case), first 30 chars
//       30      4  int32               MonthScore       this month's total
//       34      2  int16               DaysPlayed       days whose game was started this month
//       36      2  int16               PerfectGames     games scored with the 1000 bonus
//       38      2  int16               ExtraGamesToday  extra games started on LastPlayed
//       40     10  chars               LastPlayed       date text mm-dd-yyyy of the last visit
//       50     31  chars               PlayMap          day d at position d: "X" started, "O" not

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lt::common {

inline constexpr std::size_t kPlayerRecordSize = 81;
inline constexpr std::size_t kPlayerNameSize = 30;

struct PlayerRecord {
  std::string PlayerName = std::string(kPlayerNameSize, ' ');  // 30 bytes
  std::int32_t MonthScore = 0;
  std::int16_t DaysPlayed = 0;
  std::int16_t PerfectGames = 0;
  std::int16_t ExtraGamesToday = 0;
  std::string LastPlayed = std::string(10, ' ');  // 10 bytes
  std::string PlayMap = std::string(31, 'O');     // 31 bytes

  bool operator==(const PlayerRecord&) const = default;
};

// Exactly 81 bytes in; any other length is std::invalid_argument.
PlayerRecord DecodePlayerRecord(std::string_view bytes);
// The 81 bytes; text fields are blank-padded or cut to their widths.
std::string EncodePlayerRecord(const PlayerRecord& record);

}  // namespace lt::common
