// Record 1 of the champion file.

#include "game/champion_file.h"

#include <string>

namespace lt::game {

// Builds, reads, writes and checks the single record at offset 0 of the champion file. A read that
// comes up short is topped up from a fill record before decoding, so the decoder gets a full-size
// record. Reading does not judge the values: a caller that relies on the month stamp or check day
// has to ask ChampionFieldProblem afterwards.
common::ChampionRecord NewChampionRecord(std::string_view date, int day_number, int today) {
  const std::string d(date);
  common::ChampionRecord r;
  r.LastChampName = "No Champ";
  r.LastChampName.resize(30, ' ');
  r.LastChampScore = 0;
  // Date 03-15-2024 gives 03-01-2024; a date too short to hold a year leaves those four places
  // blank.
  r.MonthStamp = d.substr(0, 2) + "-01-" + (d.size() > 6 ? d.substr(6, 4) : std::string());
  r.MonthStamp.resize(10, ' ');
  r.CreatedDay = static_cast<std::int16_t>(day_number);
  r.TopName = "Nobody";
  r.TopName.resize(30, ' ');
  r.TopScore = 0;
  r.CheckDay = static_cast<std::int16_t>(today);
  return r;
}

common::ChampionRecord ReadChampion(const platform::File& file, const common::ChampionRecord& fill,
                            bool* short_file) {
  std::string bytes = file.ReadAt(0, common::kChampionRecordSize);
  const bool is_short = bytes.size() < common::kChampionRecordSize;
  // The join is by byte, not by field: after 40 bytes read, MonthStamp (bytes 38 to 47) has two
  // characters from the file and eight from fill.
  if (is_short) bytes += common::EncodeChampionRecord(fill).substr(bytes.size());
  if (short_file != nullptr) *short_file = is_short;
  return common::DecodeChampionRecord(bytes);
}

void WriteChampion(platform::File& file, const common::ChampionRecord& record) {
  file.WriteAt(0, common::EncodeChampionRecord(record));
}

std::string ChampionFieldProblem(const common::ChampionRecord& record) {
  const std::string& s = record.MonthStamp;
  // A missing place or a non-digit gives -1, so a short stamp fails the range tests below and stoi
  // sees digits only.
  const auto digits = [&](std::size_t at, std::size_t n) {
    for (std::size_t i = at; i < at + n; ++i) {
      if (i >= s.size() || s[i] < '0' || s[i] > '9') return -1;
    }
    return std::stoi(s.substr(at, n));
  };
  const int month = digits(0, 2);
  const int day = digits(3, 2);
  const int year = digits(6, 4);
  // The day is not matched to the month: 02-31-2024 passes.
  if (s.size() != 10 || s[2] != '-' || s[5] != '-' || month < 1 || month > 12 || day < 1 ||
      day > 31 || year < 0) {
    return "month stamp \"" + s + "\" out of range";
  }
  if (record.CheckDay < 1 || record.CheckDay > 31) {
    return "check day " + std::to_string(record.CheckDay) + " out of range";
  }
  return {};
}

}  // namespace lt::game
