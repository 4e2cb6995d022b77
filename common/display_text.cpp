// The shared texts of display_text.h.
#include "common/display_text.h"

namespace lt::common {

std::string GroupThousands(std::string_view number) {
  const std::size_t start = number.find_first_not_of(' ');
  const std::string_view a = start == std::string_view::npos ? std::string_view{} : number.substr(start);
  const std::size_t n = a.size();
  if (n <= 3) return std::string(a);
  const std::size_t r = n % 3;
  std::string result(a.substr(0, r));
  for (std::size_t p = r; p < n; p += 3) {
    if (!result.empty()) result += ',';
    result += a.substr(p, 3);
  }
  return result;
}

std::string MonthName(int month) {
  static constexpr const char* kNames[12] = {"January", "February", "March",     "April",
                                             "May",     "June",     "July",      "August",
                                             "September", "October", "November", "December"};
  if (month < 1 || month > 12) return {};
  return kNames[month - 1];
}

}  // namespace lt::common
