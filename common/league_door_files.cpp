#include "common/league_door_files.h"

#include <cstdio>

#include "common/crc32.h"
#include "common/quote_record.h"
#include "platform/files/basic_error.h"
#include "platform/files/little_endian.h"

namespace lt::common {

namespace {

std::string ReadWhole(const std::string& path, platform::Share share, std::size_t limit) {
  const platform::File f = platform::File::Open(path, platform::OpenMode::kRead, share);
  if (f.Size() > limit) throw platform::BasicError(platform::error_code::kDoorOwn, path + " too large");
  return f.ReadAll();
}

}  // namespace

std::vector<StampLine> ParseMonthStamp(std::string_view text) {
  std::vector<StampLine> lines;
  for (const std::string& line : platform::SplitLines(text)) {
    // file month crc league(rest of the line)
    const std::size_t a = line.find(' ');
    const std::size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
    const std::size_t c = b == std::string::npos ? b : line.find(' ', b + 1);
    if (c == std::string::npos) continue;
    StampLine s;
    s.file = line.substr(0, a);
    const std::optional<LeagueMonth> m = ParseLeagueMonth(line.substr(a + 1, b - a - 1));
    const std::string crc = line.substr(b + 1, c - b - 1);
    s.league = line.substr(c + 1);
    if ((s.file != kLeaguePuzzles && s.file != kLeagueNextPuzzles) || !m || crc.size() != 8 ||
        crc.find_first_not_of("0123456789abcdef") != std::string::npos ||
        !IsEntryName(s.league, kLeagueNameSize)) {
      continue;
    }
    s.month = *m;
    s.crc = static_cast<std::uint32_t>(std::stoul(crc, nullptr, 16));
    lines.push_back(std::move(s));
  }
  return lines;
}

std::string FormatMonthStamp(const std::vector<StampLine>& lines) {
  std::string text;
  for (const StampLine& s : lines) {
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(s.crc));
    text += s.file + " " + FormatLeagueMonth(s.month) + " " + crc + " " + s.league + "\r\n";
  }
  return text;
}

std::optional<std::string> LeaguePuzzleFile(const std::string& league, const LeagueMonth& month,
                                            platform::Share share) {
  try {
    if (!platform::FileExists(kLeagueMonthStamp)) return std::nullopt;
    const std::vector<StampLine> stamp = ParseMonthStamp(ReadWhole(kLeagueMonthStamp, share, 4096));
    for (const StampLine& s : stamp) {
      if (s.league != league || s.month != month || !platform::FileExists(s.file)) continue;
      if (Crc32(ReadWhole(s.file, share, 31 * kQuoteRecordSize)) == s.crc) return s.file;
    }
  } catch (const platform::BasicError&) {
  }
  return std::nullopt;
}

std::string EncodeQueuedResult(const QueuedResult& q) {
  std::string out;
  platform::PutLittleEndian(out, static_cast<std::uint64_t>(q.month.year), 2);
  platform::PutLittleEndian(out, static_cast<std::uint64_t>(q.month.month), 1);
  out += '\0';
  return out + EncodeResultEntry(q.result);
}

std::vector<QueuedResult> DecodeQueue(std::string_view bytes) {
  std::vector<QueuedResult> queue;
  for (std::size_t at = 0; at + kQueueRecordSize <= bytes.size(); at += kQueueRecordSize) {
    const std::string_view rec = bytes.substr(at, kQueueRecordSize);
    QueuedResult q;
    q.month = {static_cast<int>(platform::GetLittleEndian(rec, 0, 2)),
               static_cast<int>(platform::GetLittleEndian(rec, 2, 1))};
    if (!IsLeagueMonth(q.month) || rec[3] != 0) continue;
    try {
      q.result = DecodeResultEntry(rec.substr(4), q.month.Days());
    } catch (const PacketError&) {
      continue;
    }
    queue.push_back(std::move(q));
  }
  return queue;
}

std::optional<LeagueStandings> ReadStoredStandings(const std::string& league,
                                                   platform::Share share) {
  try {
    if (!platform::FileExists(kLeagueStandings)) return std::nullopt;
    LeagueStandings s = DecodeStandingsPacket(ReadWhole(kLeagueStandings, share, kMaxPacketSize));
    if (s.header.league != league) return std::nullopt;
    return s;
  } catch (const platform::BasicError&) {
  } catch (const PacketError&) {
  }
  return std::nullopt;
}

}  // namespace lt::common
