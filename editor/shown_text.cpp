// Record text made safe and readable for the screen.

#include "editor/shown_text.h"

namespace lt::editor {

namespace {

// The unsigned cast keeps bytes from 128 up, negative where char is signed, from counting as below
// 32 and turning into '?'.
char Safe(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code < 32 || code == 127 ? '?' : c;
}

}  // namespace

// Cuts first, then masks, then pads: "AB" and a tab at width 5 give "AB?" and two blanks.
std::string ShownField(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  for (char& c : out) c = Safe(c);
  out.resize(width, ' ');
  return out;
}

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string ShownTrimmed(std::string_view text) {
  // Only blanks are trimmed, so a trailing tab stays and shows as '?'; empty or all-blank text
  // gives npos and an empty result.
  const std::size_t end = text.find_last_not_of(' ');
  std::string out(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
  for (char& c : out) c = Safe(c);
  return out;
}

std::string WithSeparators(long long value) {
  const bool negative = value < 0;
  // Digits of the magnitude, without overflow for the most negative value.
  unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma precedes a digit when the digits left, itself included, are a multiple of three:
    // 12345 gets one at i = 2.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

}  // namespace lt::editor
