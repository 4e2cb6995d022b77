#pragma once
// Small player and quote files for the tests of the daily check and the
// monthly roll-over: callers of one month, and 31 quote records that differ,
// so that a shuffle can be seen.

#include <cstddef>
#include <string>
#include <vector>

#include "common/player_record.h"
#include "common/quote_record.h"

namespace lt::game::test_files {

inline std::string Padded(std::string s, std::size_t width = 30) {
  s.resize(width, ' ');
  return s;
}

// A caller of the month who played once, on 02-10-2026.
inline common::PlayerRecord Player(const std::string& name, int score) {
  common::PlayerRecord r;
  r.PlayerName = Padded(name);
  r.MonthScore = score;
  r.DaysPlayed = 1;
  r.LastPlayed = "02-10-2026";
  return r;
}

inline std::string PlayerFile(const std::vector<common::PlayerRecord>& records) {
  std::string bytes;
  for (const common::PlayerRecord& r : records) bytes += common::EncodePlayerRecord(r);
  return bytes;
}

// 31 quote records, record i all of the letter 'A' + i.
inline std::string QuoteFile() {
  std::string bytes;
  for (int i = 0; i < 31; ++i) bytes += std::string(common::kQuoteRecordSize, static_cast<char>('A' + i));
  return bytes;
}

}  // namespace lt::game::test_files
