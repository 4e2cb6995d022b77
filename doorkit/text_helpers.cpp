// Small text functions for scores and dates.

#include <string>

#include "common/config_file.h"
#include "doorkit/door_kit.h"

namespace lt::doorkit {

std::string DoorKit::Dollar(std::string_view s) {
  LastProcedure = "Dollar$";
  // The number-to-text conversion puts a blank in front of non-negative numbers.
  const std::size_t start = s.find_first_not_of(' ');
  const std::string_view a = start == std::string_view::npos ? std::string_view{} : s.substr(start);
  const std::size_t n = a.size();
  if (n <= 3) return std::string(a);
  // Every character counts as a digit position (a minus sign too).
  const std::size_t r = n % 3;
  std::string result(a.substr(0, r));
  for (std::size_t p = r; p < n; p += 3) {
    if (!result.empty()) result += ',';
    result += a.substr(p, 3);
  }
  return result;
}

std::string DoorKit::MonthName(int& month) {
  LastProcedure = "MonthName$";
  static constexpr const char* kNames[12] = {"January", "February", "March",     "April",
                                             "May",     "June",     "July",      "August",
                                             "September", "October", "November", "December"};
  if (month == 0) month = common::IntegerValue(machine.clock.Date().substr(0, 2));
  if (month < 1 || month > 12) return {};
  return kNames[month - 1];
}

}  // namespace lt::doorkit
