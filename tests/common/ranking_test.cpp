// Ranking the month's callers: highest total first, ties in file order, whole
// records only.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/player_record.h"
#include "common/ranking.h"

namespace lt::common {
namespace {

// Builds an in-memory file of eight encoded records plus a cut ninth and runs the counting,
// ranking, sorting and reading functions over it. Scores include ties, zero, a negative and the
// largest 32-bit int.
std::string Rec(const std::string& name, int score) {
  PlayerRecord r;
  r.PlayerName = name;
  r.PlayerName.resize(30, ' ');
  r.MonthScore = score;
  return EncodePlayerRecord(r);
}

TEST(RankingTest, HighestFirstTiesInFileOrderWholeRecordsOnly) {
  const std::vector<std::string> records = {
      Rec("A", 5),  Rec("B", 90), Rec("C", 5),          Rec("D", -3),
      Rec("E", 90), Rec("F", 0),  Rec("G", 2147483647), Rec("H", 5),
  };
  std::string file;
  for (const std::string& r : records) file += r;
  // The tail copies the top scorer's first 80 bytes, so ranking it by mistake would put a 9 near
  // the front.
  const std::string with_tail = file + records[6].substr(0, 80);  // a cut record, never ranked

  EXPECT_EQ(WholePlayerRecords(with_tail), 8);
  // Positions count from 1: G is 7, then B and E tie at 90 as 2, 5.
  EXPECT_EQ(RankPlayerRecords(with_tail), (std::vector<int>{7, 2, 5, 1, 3, 8, 6, 4}));
  EXPECT_EQ(RankedPlayerFile(with_tail), records[6] + records[1] + records[4] + records[0] +
                                             records[2] + records[7] + records[5] + records[3]);
  EXPECT_EQ(PlayerRecordAt(with_tail, 4).PlayerName.substr(0, 1), "D");
  EXPECT_TRUE(RankPlayerRecords(file.substr(0, 80)).empty());
  EXPECT_TRUE(RankedPlayerFile("").empty());
}

}  // namespace
}  // namespace lt::common
