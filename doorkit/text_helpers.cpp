// Small text functions for scores and dates.

#include <string>

#include "common/config_file.h"
#include "common/display_text.h"
#include "doorkit/door_kit.h"

namespace lt::doorkit {

std::string DoorKit::Dollar(std::string_view s) {
  LastProcedure = "Dollar$";
  // The number-to-text conversion puts a blank in front of non-negative numbers.
  return common::GroupThousands(s);
}

std::string DoorKit::MonthName(int& month) {
  LastProcedure = "MonthName$";
  if (month == 0) month = common::IntegerValue(machine.clock.Date().substr(0, 2));
  return common::MonthName(month);
}

}  // namespace lt::doorkit
