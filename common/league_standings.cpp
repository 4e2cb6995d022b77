#include "common/league_standings.h"

#include "platform/files/little_endian.h"

namespace lt::common {

namespace {

using platform::GetLittleEndian;
using platform::PutLittleEndian;
using platform::PutTextField;

constexpr std::size_t kMonthRowSize = 68;
constexpr std::size_t kRowSize = 64;
constexpr std::size_t kCountsSize = 8;
constexpr std::int64_t kMaxAllTimeScore = 0xFFFFFFFFLL;

enum class Table { kMonth, kAllTime, kDay };

void PutNames(std::string& out, const StandingRow& r) {
  if (!IsEntryName(r.name, kEntryNameSize) || !IsEntryName(r.board, kEntryNameSize)) {
    throw std::invalid_argument("a standings name is blank or out of bounds");
  }
  PutTextField(out, r.name, kEntryNameSize);
  PutTextField(out, r.board, kEntryNameSize);
}

void PutRow(std::string& out, const StandingRow& r, Table table, int days_in_month) {
  PutNames(out, r);
  switch (table) {
    case Table::kMonth:
      if (r.score < 0 || r.score > kMaxMonthScore || r.days < 1 || r.days > days_in_month ||
          r.perfect < 0 || r.perfect > r.days) {
        throw std::invalid_argument("a month row out of bounds");
      }
      PutLittleEndian(out, static_cast<std::uint64_t>(r.score), 4);
      PutLittleEndian(out, static_cast<std::uint64_t>(r.days), 2);
      PutLittleEndian(out, static_cast<std::uint64_t>(r.perfect), 2);
      break;
    case Table::kAllTime:
      if (r.score < 0 || r.score > kMaxAllTimeScore) throw std::invalid_argument("all-time score");
      PutLittleEndian(out, static_cast<std::uint64_t>(r.score), 4);
      break;
    case Table::kDay:
      if (r.score < 0 || r.score > kMaxGameScore || r.perfect < 0 || r.perfect > 1) {
        throw std::invalid_argument("a day row out of bounds");
      }
      PutLittleEndian(out, static_cast<std::uint64_t>(r.score), 2);
      PutLittleEndian(out, static_cast<std::uint64_t>(r.perfect), 1);
      PutLittleEndian(out, 0, 1);
      break;
  }
}

StandingRow GetRow(std::string_view b, Table table, int days_in_month) {
  StandingRow r;
  r.name = ReadNameField(b, 0, kEntryNameSize, "caller's name");
  r.board = ReadNameField(b, kEntryNameSize, kEntryNameSize, "board's name");
  bool ok = true;
  switch (table) {
    case Table::kMonth:
      r.score = static_cast<std::int64_t>(GetLittleEndian(b, 60, 4));
      r.days = static_cast<int>(GetLittleEndian(b, 64, 2));
      r.perfect = static_cast<int>(GetLittleEndian(b, 66, 2));
      ok = r.score <= kMaxMonthScore && r.days >= 1 && r.days <= days_in_month &&
           r.perfect <= r.days;
      break;
    case Table::kAllTime:
      r.score = static_cast<std::int64_t>(GetLittleEndian(b, 60, 4));
      break;
    case Table::kDay:
      r.score = static_cast<std::int64_t>(GetLittleEndian(b, 60, 2));
      r.perfect = static_cast<int>(GetLittleEndian(b, 62, 1));
      ok = r.score <= kMaxGameScore && r.perfect <= 1 && b[63] == 0;
      break;
  }
  if (!ok) throw PacketError("a standings row is out of range");
  return r;
}

}  // namespace

LeagueStandings DecodeStandingsPacket(std::string_view bytes) {
  const OpenedPacket p = OpenPacket(bytes);
  if (p.header.kind != PacketKind::kStandings) throw PacketError("it is no standings packet");
  const std::string_view pay = p.payload;
  if (pay.size() < kCountsSize) throw PacketError("its standings are cut short");
  const std::size_t m = GetLittleEndian(pay, 0, 2);
  const std::size_t a = GetLittleEndian(pay, 2, 2);
  const std::size_t d = GetLittleEndian(pay, 4, 2);
  LeagueStandings s;
  s.header = p.header;
  s.results_day = static_cast<int>(GetLittleEndian(pay, 6, 1));
  if (m > kMaxStandingRows || a > kMaxStandingRows || d > kMaxStandingRows || pay[7] != 0 ||
      p.header.count != m + a + d ||
      pay.size() != kCountsSize + m * kMonthRowSize + (a + d) * kRowSize) {
    throw PacketError("its counts of rows do not match its length");
  }
  if ((d == 0) != (s.results_day == 0) || s.results_day > p.header.month.Days()) {
    throw PacketError("the day of its results is out of range");
  }
  const int days = p.header.month.Days();
  std::size_t at = kCountsSize;
  for (std::size_t i = 0; i < m; ++i, at += kMonthRowSize) {
    s.month.push_back(GetRow(pay.substr(at, kMonthRowSize), Table::kMonth, days));
  }
  for (std::size_t i = 0; i < a; ++i, at += kRowSize) {
    s.all_time.push_back(GetRow(pay.substr(at, kRowSize), Table::kAllTime, days));
  }
  for (std::size_t i = 0; i < d; ++i, at += kRowSize) {
    s.day.push_back(GetRow(pay.substr(at, kRowSize), Table::kDay, days));
  }
  return s;
}

std::string EncodeStandingsPacket(const LeagueStandings& s) {
  if (s.month.size() > kMaxStandingRows || s.all_time.size() > kMaxStandingRows ||
      s.day.size() > kMaxStandingRows || s.day.empty() != (s.results_day == 0) ||
      s.results_day < 0 || s.results_day > s.header.month.Days()) {
    throw std::invalid_argument("standings out of bounds");
  }
  const int days = s.header.month.Days();
  std::string payload;
  PutLittleEndian(payload, s.month.size(), 2);
  PutLittleEndian(payload, s.all_time.size(), 2);
  PutLittleEndian(payload, s.day.size(), 2);
  PutLittleEndian(payload, static_cast<std::uint64_t>(s.results_day), 1);
  PutLittleEndian(payload, 0, 1);
  for (const StandingRow& r : s.month) PutRow(payload, r, Table::kMonth, days);
  for (const StandingRow& r : s.all_time) PutRow(payload, r, Table::kAllTime, days);
  for (const StandingRow& r : s.day) PutRow(payload, r, Table::kDay, days);
  PacketHeader h = s.header;
  h.kind = PacketKind::kStandings;
  h.count = static_cast<std::uint32_t>(s.month.size() + s.all_time.size() + s.day.size());
  return SealPacket(h, payload);
}

}  // namespace lt::common
