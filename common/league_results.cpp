#include "common/league_results.h"

#include "platform/files/little_endian.h"

namespace lt::common {

using platform::GetLittleEndian;
using platform::PutLittleEndian;

std::string EncodeResultEntry(const LeagueResult& r) {
  if (!IsEntryName(r.name, kEntryNameSize) || r.day < 1 || r.day > 31 || r.score < 0 ||
      r.score > kMaxGameScore) {
    throw std::invalid_argument("league result out of bounds");
  }
  std::string out;
  platform::PutTextField(out, r.name, kEntryNameSize);
  PutLittleEndian(out, static_cast<std::uint64_t>(r.day), 1);
  PutLittleEndian(out, r.perfect ? 1 : 0, 1);
  PutLittleEndian(out, static_cast<std::uint64_t>(r.score), 2);
  PutLittleEndian(out, 0, 2);
  return out;
}

LeagueResult DecodeResultEntry(std::string_view bytes, int days) {
  if (bytes.size() != kResultEntrySize) throw PacketError("a result is cut short");
  LeagueResult r;
  r.name = ReadNameField(bytes, 0, kEntryNameSize, "caller's name");
  r.day = static_cast<int>(GetLittleEndian(bytes, 30, 1));
  const auto perfect = GetLittleEndian(bytes, 31, 1);
  r.perfect = perfect == 1;
  r.score = static_cast<int>(GetLittleEndian(bytes, 32, 2));
  if (r.day < 1 || r.day > days || perfect > 1 || r.score > kMaxGameScore ||
      GetLittleEndian(bytes, 34, 2) != 0) {
    throw PacketError("a result's day, score or perfect mark is out of range");
  }
  return r;
}

LeagueResults DecodeResultsPacket(std::string_view bytes) {
  const OpenedPacket p = OpenPacket(bytes);
  if (p.header.kind != PacketKind::kResults) throw PacketError("it is no results packet");
  if (p.header.count < 1 || p.header.count > kMaxResults ||
      p.payload.size() != p.header.count * kResultEntrySize) {
    throw PacketError("its count of results does not match its length");
  }
  LeagueResults r;
  r.header = p.header;
  for (std::size_t i = 0; i < p.header.count; ++i) {
    r.results.push_back(DecodeResultEntry(p.payload.substr(i * kResultEntrySize, kResultEntrySize),
                                          p.header.month.Days()));
  }
  return r;
}

std::string EncodeResultsPacket(PacketHeader header, const std::vector<LeagueResult>& results) {
  if (results.empty() || results.size() > kMaxResults) {
    throw std::invalid_argument("a results packet holds 1 to 4096 results");
  }
  std::string payload;
  for (const LeagueResult& r : results) {
    if (r.day > header.month.Days()) throw std::invalid_argument("a result's day is past its month");
    payload += EncodeResultEntry(r);
  }
  header.kind = PacketKind::kResults;
  header.count = static_cast<std::uint32_t>(results.size());
  return SealPacket(header, payload);
}

}  // namespace lt::common
