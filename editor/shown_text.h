#pragma once
// Text from the data files as LT_EDIT puts it on the screen: a damaged record
// may hold any byte, and a control character must not reach the sysop's
// terminal as one.

#include <cstddef>
#include <string>
#include <string_view>

namespace lt::editor {

// Control characters (below 32, and 127) become '?'; cut or blank-padded to
// `width`.
std::string ShownField(std::string_view text, std::size_t width);

// Cut or blank-padded to `width`, every byte as it is (text the program
// writes itself).
std::string Padded(std::string text, std::size_t width);

// Trailing blanks dropped, control characters as '?'.
std::string ShownTrimmed(std::string_view text);

// A whole number with thousands separators ("12,345", "-1,000").
std::string WithSeparators(long long value);

}  // namespace lt::editor
