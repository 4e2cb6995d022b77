#include "common/league_month.h"

#include <charconv>

namespace lt::common {

namespace {

int Digits(std::string_view text) {
  int value = 0;
  if (text.empty()) return -1;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
  }
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

int LeagueMonth::Days() const {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool IsLeagueMonth(const LeagueMonth& m) {
  return m.year >= kFirstLeagueYear && m.year <= kLastLeagueYear && m.month >= 1 && m.month <= 12;
}

std::optional<LeagueMonth> ParseLeagueMonth(std::string_view text) {
  if (text.size() != 7 || text[4] != '-') return std::nullopt;
  const LeagueMonth m{Digits(text.substr(0, 4)), Digits(text.substr(5, 2))};
  if (!IsLeagueMonth(m)) return std::nullopt;
  return m;
}

std::string FormatLeagueMonth(const LeagueMonth& m) {
  std::string text = std::to_string(m.year) + "-";
  if (m.month < 10) text += '0';
  return text + std::to_string(m.month);
}

std::optional<LeagueDate> LeagueDateOf(std::string_view date_text) {
  if (date_text.size() != 10 || date_text[2] != '-' || date_text[5] != '-') return std::nullopt;
  LeagueDate d;
  d.month = {Digits(date_text.substr(6, 4)), Digits(date_text.substr(0, 2))};
  d.day = Digits(date_text.substr(3, 2));
  if (!IsLeagueMonth(d.month) || d.day < 1 || d.day > d.month.Days()) return std::nullopt;
  return d;
}

}  // namespace lt::common
