#pragma once
// A month of the league (year and month), as packets and the league's files
// name it: "2027-02".

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace lt::common {

struct LeagueMonth {
  int year = 0;   // 1980..2107
  int month = 0;  // 1..12

  bool operator==(const LeagueMonth&) const = default;
  auto operator<=>(const LeagueMonth&) const = default;

  LeagueMonth Next() const { return month == 12 ? LeagueMonth{year + 1, 1} : LeagueMonth{year, month + 1}; }
  LeagueMonth Previous() const {
    return month == 1 ? LeagueMonth{year - 1, 12} : LeagueMonth{year, month - 1};
  }
  int Days() const;  // 28..31
};

inline constexpr int kFirstLeagueYear = 1980;
inline constexpr int kLastLeagueYear = 2107;

bool IsLeagueMonth(const LeagueMonth& m);

// "2027-02"; nothing for any other text.
std::optional<LeagueMonth> ParseLeagueMonth(std::string_view text);
std::string FormatLeagueMonth(const LeagueMonth& m);

// The month and day of a date text "mm-dd-yyyy" (the clock's); nothing for a
// text that is no such date.
struct LeagueDate {
  LeagueMonth month;
  int day = 0;
};
std::optional<LeagueDate> LeagueDateOf(std::string_view date_text);

}  // namespace lt::common
