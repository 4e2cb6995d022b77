// The league's packets: the envelope's bytes, each kind's round trip, and
// every fault a reader must refuse.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/crc32.h"
#include "common/league_month_file.h"
#include "common/league_results.h"
#include "common/league_standings.h"
#include "platform/files/little_endian.h"

namespace lt::common {
namespace {

PacketHeader Header() {
  PacketHeader h;
  h.from = {2, 5020, 1042};
  h.to = {2, 5020, 1};
  h.league = "TIDE LEAGUE";
  h.month = {2027, 2};
  h.day = 2;
  h.serial = 7;
  return h;
}

QuoteRecord Puzzle(int day) {
  QuoteRecord r;
  r.text = "day " + std::to_string(day);
  r.text.resize(30, ' ');
  r.solution.replace(0, 4, "WORD");
  r.pool.replace(0, 4, "WORD");
  return r;
}

std::vector<QuoteRecord> Month(int days) {
  std::vector<QuoteRecord> m;
  for (int d = 1; d <= days; ++d) m.push_back(Puzzle(d));
  return m;
}

LeagueStandings Standings() {
  LeagueStandings s;
  s.header = Header();
  s.month = {{"ALICE SMITH", "Harbour Light", 9000, 1, 1}, {"BOB", "Quay BBS", 3500, 1, 0}};
  s.all_time = {{"ALICE SMITH", "Harbour Light", 120500, 0, 0}};
  s.results_day = 2;
  s.day = {{"ALICE SMITH", "Harbour Light", 9000, 0, 1}, {"BOB", "Quay BBS", 3500, 0, 0}};
  return s;
}

// Puts `value` at `at` and makes the checksum right again: a packet that is
// whole but says something out of bounds.
std::string Patched(std::string bytes, std::size_t at, std::uint64_t value, std::size_t width) {
  std::string field;
  platform::PutLittleEndian(field, value, width);
  bytes.replace(at, width, field);
  const std::size_t end = bytes.size() - 4;
  std::string crc;
  platform::PutLittleEndian(crc, Crc32(bytes.substr(0, end)), 4);
  return bytes.replace(end, 4, crc);
}

TEST(LeaguePacketTest, HeaderBytesAsDocumented) {
  const std::string p = EncodeResultsPacket(Header(), {{"BOB", 2, false, 3500}});
  ASSERT_EQ(p.size(), 60u + 36 + 4);
  EXPECT_EQ(p.substr(0, 8), std::string("LTLG\x01\x00\x02\x00", 8));
  EXPECT_EQ(p.substr(8, 12), std::string("\x02\x00\x9c\x13\x12\x04\x02\x00\x9c\x13\x01\x00", 12));
  EXPECT_EQ(p.substr(20, 20), "TIDE LEAGUE         ");
  EXPECT_EQ(p.substr(40, 20),
            std::string("\xeb\x07\x02\x02\x07\x00\x00\x00\x01\x00\x00\x00\x24\x00\x00\x00\x00\x00\x00\x00", 20));
  EXPECT_EQ(p.substr(60, 36), "BOB" + std::string(27, ' ') + std::string("\x02\x00\xac\x0d\x00\x00", 6));
  EXPECT_EQ(platform::GetLittleEndian(p, 96, 4), Crc32(p.substr(0, 96)));
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);  // the check value of this CRC
}

TEST(LeaguePacketTest, EachKindReadsBackAsWritten) {
  const LeagueMonthFile month = DecodeMonthFile(EncodeMonthFile(Header(), Month(28)));
  EXPECT_EQ(month.header.kind, PacketKind::kMonthFile);
  EXPECT_EQ(month.header.count, 28u);
  EXPECT_EQ(month.days, Month(28));

  const std::vector<LeagueResult> results = {{"ALICE SMITH", 1, true, 9000}, {"BOB", 28, false, 0}};
  const LeagueResults read = DecodeResultsPacket(EncodeResultsPacket(Header(), results));
  EXPECT_EQ(read.results, results);
  EXPECT_EQ(read.header.from, (NodeAddress{2, 5020, 1042}));
  EXPECT_EQ(read.header.serial, 7u);

  LeagueStandings s = Standings();
  const LeagueStandings back = DecodeStandingsPacket(EncodeStandingsPacket(s));
  s.header.kind = PacketKind::kStandings;
  s.header.count = 5;
  EXPECT_EQ(back, s);
}

TEST(LeaguePacketTest, FaultsAreRefusedWithTheirReason) {
  const std::string results = EncodeResultsPacket(Header(), {{"BOB", 2, false, 3500}});
  const std::string month = EncodeMonthFile(Header(), Month(28));
  struct Case {
    const char* what;
    std::string bytes;
    std::function<void(std::string_view)> reader;
    const char* reason;
  };
  const auto res = [](std::string_view b) { DecodeResultsPacket(b); };
  const auto mon = [](std::string_view b) { DecodeMonthFile(b); };
  const auto std_ = [](std::string_view b) { DecodeStandingsPacket(b); };
  std::string flipped = results;
  flipped[70] ^= 0x20;
  const std::vector<Case> cases = {
      {"empty", "", res, "cut short"},
      {"cut short", results.substr(0, results.size() - 1), res, "cut short"},
      {"a byte beyond", results + "x", res, "beyond its end"},
      {"bad magic", "LTLH" + results.substr(4), res, "no league packet"},
      {"version 2", Patched(results, 4, 2, 2), res, "version 2"},
      {"bad checksum", flipped, res, "checksum"},
      {"unknown kind", Patched(results, 6, 9, 1), res, "unknown kind"},
      {"another kind", results, mon, "no month file"},
      {"zone 0", Patched(results, 8, 0, 2), res, "address"},
      {"month 13", Patched(results, 42, 13, 1), res, "month or day"},
      {"day 29 of February 2027", Patched(results, 43, 29, 1), res, "month or day"},
      {"serial 0", Patched(results, 44, 0, 4), res, "serial"},
      {"count beyond the payload", Patched(results, 48, 2, 4), res, "count"},
      {"reserved byte", Patched(results, 56, 1, 1), res, "reserved"},
      {"a control character in a name", Patched(results, 61, 0x1B, 1), res, "control character"},
      {"a blank name", Patched(results, 60, 0x202020, 3), res, "blank"},
      {"a result for day 0", Patched(results, 90, 0, 1), res, "out of range"},
      {"a score past the best game", Patched(results, 92, kMaxGameScore + 1, 2), res,
       "out of range"},
      {"a month file of 30 days for February", Patched(month, 48, 30, 4), mon, "every day"},
      // Day 6's first cell a blank: a cell that could never be filled.
      {"an unplayable puzzle", Patched(month, 60 + 5 * 222 + 126, ' ', 1), mon,
       "day 6 cannot be played"},
      {"standings counts against the length",
       Patched(EncodeStandingsPacket(Standings()), 60, 3, 2), std_, "counts of rows"},
      {"standings day rows without their day",
       Patched(EncodeStandingsPacket(Standings()), 66, 0, 1), std_, "day of its results"},
      {"more perfect games than days",
       Patched(EncodeStandingsPacket(Standings()), 68 + 66, 2, 2), std_, "out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.reader(c.bytes);
      ADD_FAILURE() << "read without a fault";
    } catch (const PacketError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST(LeaguePacketTest, WritersRefuseWhatNoReaderWouldTake) {
  EXPECT_THROW(EncodeMonthFile(Header(), Month(31)), std::invalid_argument);  // February
  EXPECT_THROW(EncodeResultsPacket(Header(), {}), std::invalid_argument);
  EXPECT_THROW(EncodeResultsPacket(Header(), {{"BOB", 29, false, 1}}), std::invalid_argument);
  EXPECT_THROW(EncodeResultsPacket(Header(), {{"", 1, false, 1}}), std::invalid_argument);
  PacketHeader long_name = Header();
  long_name.league = std::string(21, 'L');
  EXPECT_THROW(EncodeResultsPacket(long_name, {{"BOB", 1, false, 1}}), std::invalid_argument);
  LeagueStandings s = Standings();
  s.month[0].perfect = 2;
  EXPECT_THROW(EncodeStandingsPacket(s), std::invalid_argument);
}

}  // namespace
}  // namespace lt::common
