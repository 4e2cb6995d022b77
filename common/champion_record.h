#pragma once
// The champion file LETRTIDE.CHP: one 90-byte record (record 1 of a random
// file of 90-byte records). Numbers are little-endian; "currency" is a 64-bit
// signed integer holding the value times 10000 (a total of 1234 is 12340000).
//
//   offset  width  type                field           value when created
//        0     30  chars, blank-padded LastChampName   "No Champ"
//       30      8  currency            LastChampScore  0
//       38     10  chars               MonthStamp      mm-01-yyyy of the creation date
//       48      2  int16               CreatedDay      DayNumber of the creation date
//       50     30  chars, blank-padded TopName         "Nobody"
//       80      8  currency            TopScore        0
//       88      2  int16               CheckDay        today's day of the month

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lt::common {

inline constexpr std::size_t kChampionRecordSize = 90;
inline constexpr std::int64_t kCurrencyScale = 10000;

struct ChampionRecord {
  std::string LastChampName = std::string(30, ' ');
  std::int64_t LastChampScore = 0;  // currency: value x 10000
  std::string MonthStamp = std::string(10, ' ');
  std::int16_t CreatedDay = 0;
  std::string TopName = std::string(30, ' ');
  std::int64_t TopScore = 0;  // currency: value x 10000
  std::int16_t CheckDay = 0;

  bool operator==(const ChampionRecord&) const = default;
};

// Exactly 90 bytes in; any other length is std::invalid_argument.
ChampionRecord DecodeChampionRecord(std::string_view bytes);
// The 90 bytes; text fields are blank-padded or cut to their widths.
std::string EncodeChampionRecord(const ChampionRecord& record);

}  // namespace lt::common
