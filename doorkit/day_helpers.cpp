// Calendar day helpers. Each takes today's date from the clock itself; the
// date text is mm-dd-yyyy, taken apart by position.

#include <string>

#include "common/config_file.h"
#include "doorkit/door_kit.h"

namespace lt::doorkit {

namespace {

struct Today {
  int month = 0;
  int day = 0;
  int year = 0;
};

Today ReadToday(platform::Clock& clock) {
  const std::string date = clock.Date();
  const auto part = [&date](std::size_t at, std::size_t len) {
    return at < date.size() ? common::IntegerValue(date.substr(at, len)) : 0;
  };
  return {part(0, 2), part(3, 2), part(6, 4)};
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int MonthLength(int month, int year) {
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
      return 31;
    case 4: case 6: case 9: case 11:
      return 30;
    case 2:
      return IsLeapYear(year) ? 29 : 28;
    default:
      return 0;
  }
}

}  // namespace

int DoorKit::DayNumber() {
  LastProcedure = "DayNumber%";
  static constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const Today t = ReadToday(machine.clock);
  int n = (t.month >= 1 && t.month <= 12) ? kDaysBefore[t.month - 1] : 0;
  if (IsLeapYear(t.year) && t.month > 2) ++n;
  // Days since 31 December 1990; before 1991, the day of the year.
  for (int y = 1991; y < t.year; ++y) n += IsLeapYear(y) ? 366 : 365;
  return n + t.day;
}

int DoorKit::DaysInMonth() {
  LastProcedure = "DaysInMonth%";
  const Today t = ReadToday(machine.clock);
  return MonthLength(t.month, t.year);
}

std::string DoorKit::DaySymbol(int& day) {
  LastProcedure = "DaySymbol%";
  if (day == 0) day = ReadToday(machine.clock).day;
  if (day < 1 || day > 31) return {};
  const char* ending = "th";
  if (day == 1 || day == 21 || day == 31) ending = "st";
  else if (day == 2 || day == 22) ending = "nd";
  else if (day == 3 || day == 23) ending = "rd";
  return std::to_string(day) + ending;
}

int DoorKit::DayYest() {
  LastProcedure = "DayYest%";
  const Today t = ReadToday(machine.clock);
  if (t.day > 1) return t.day - 1;
  // The first of a month: the length of the month before (February judged
  // by the current year).
  return MonthLength(t.month == 1 ? 12 : t.month - 1, t.year);
}

}  // namespace lt::doorkit
