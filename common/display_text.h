#pragma once
// Texts that the door's screens and bulletins and the league's bulletins
// write the same way.

#include <string>
#include <string_view>

namespace lt::common {

// A number's text with a comma before every group of three from the right,
// counting every character as a digit position (a sign too), as the score
// board writes scores: "3500" -> "3,500", " 12500" -> "12,500". Leading
// blanks (the blank a number's text has in front of a positive value) go.
std::string GroupThousands(std::string_view number);

// "January" .. "December" for 1..12; empty for any other month.
std::string MonthName(int month);

}  // namespace lt::common
