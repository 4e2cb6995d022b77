// Ranking the month's callers in memory.

#include "common/ranking.h"

#include <algorithm>
#include <cstdint>


namespace lt::common {

namespace {

// Returns a view into the file's bytes, valid as long as they are. Numbers start at 1: with
// 81-byte records, record 3 begins at byte 162.
std::string_view RecordBytes(std::string_view file_bytes, int number) {
  return file_bytes.substr(static_cast<std::size_t>(number - 1) * kPlayerRecordSize,
                           kPlayerRecordSize);
}

// MonthScore alone (offset 30, 32-bit signed, little-endian).
std::int32_t MonthScoreOf(std::string_view record) {
  // Assembled unsigned so that shifting into the top bit is well defined; four bytes of 255 then
  // convert to -1.
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    v |= static_cast<std::uint32_t>(static_cast<unsigned char>(record[30 + i])) << (8 * i);
  }
  return static_cast<std::int32_t>(v);
}

}  // namespace

int WholePlayerRecords(std::string_view file_bytes) {
  // Integer division drops a partial tail: 200 bytes hold 2 records.
  return static_cast<int>(file_bytes.size() / kPlayerRecordSize);
}

PlayerRecord PlayerRecordAt(std::string_view file_bytes, int number) {
  return DecodePlayerRecord(RecordBytes(file_bytes, number));
}

std::vector<int> RankPlayerRecords(std::string_view file_bytes) {
  struct Entry {
    int number;
    std::int32_t score;
  };
  const int n = WholePlayerRecords(file_bytes);
  std::vector<Entry> table;
  table.reserve(static_cast<std::size_t>(n));
  for (int r = 1; r <= n; ++r) {
    // Only the total is needed to rank: decode it alone.
    table.push_back({r, MonthScoreOf(RecordBytes(file_bytes, r))});
  }
  // Equal scores compare as neither before the other, and the stable sort then keeps file order.
  // Scores 50, 80, 50 rank as records 2, 1, 3.
  std::stable_sort(table.begin(), table.end(),
                   [](const Entry& a, const Entry& b) { return a.score > b.score; });
  std::vector<int> order;
  order.reserve(table.size());
  for (const Entry& e : table) order.push_back(e.number);
  return order;
}

std::string RankedPlayerFile(std::string_view file_bytes) {
  std::string ranked;
  // An upper bound; the result is shorter when a partial record is left out.
  ranked.reserve(file_bytes.size());
  for (const int r : RankPlayerRecords(file_bytes)) ranked += RecordBytes(file_bytes, r);
  return ranked;
}

}  // namespace lt::common
