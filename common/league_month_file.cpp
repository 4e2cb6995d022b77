#include "common/league_month_file.h"

namespace lt::common {

LeagueMonthFile DecodeMonthFile(std::string_view bytes) {
  const OpenedPacket p = OpenPacket(bytes);
  if (p.header.kind != PacketKind::kMonthFile) throw PacketError("it is no month file");
  const std::size_t days = static_cast<std::size_t>(p.header.month.Days());
  if (p.header.count != days || p.payload.size() != days * kQuoteRecordSize) {
    throw PacketError("it does not hold one puzzle for every day of its month");
  }
  LeagueMonthFile f;
  f.header = p.header;
  for (std::size_t d = 0; d < days; ++d) {
    QuoteRecord r = DecodeQuoteRecord(p.payload.substr(d * kQuoteRecordSize, kQuoteRecordSize));
    if (!CheckQuoteRecord(r).empty()) {
      throw PacketError("the puzzle of day " + std::to_string(d + 1) + " cannot be played");
    }
    f.days.push_back(std::move(r));
  }
  return f;
}

std::string EncodeMonthFile(PacketHeader header, const std::vector<QuoteRecord>& days) {
  if (days.size() != static_cast<std::size_t>(header.month.Days())) {
    throw std::invalid_argument("a month file needs one puzzle a day");
  }
  std::string payload;
  for (const QuoteRecord& r : days) {
    if (!CheckQuoteRecord(r).empty()) throw std::invalid_argument("an unplayable puzzle");
    payload += EncodeQuoteRecord(r);
  }
  header.kind = PacketKind::kMonthFile;
  header.count = static_cast<std::uint32_t>(days.size());
  return SealPacket(header, payload);
}

}  // namespace lt::common
