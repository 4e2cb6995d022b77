#include "common/config_file.h"

#include <cmath>
#include <cstdlib>

#include "platform/files/basic_error.h"

namespace lt::common {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const std::string& LineOrEmpty(const std::vector<std::string>& lines, std::size_t number) {
  static const std::string kEmpty;
  return number >= 1 && number <= lines.size() ? lines[number - 1] : kEmpty;
}

void RequireLines(const std::vector<std::string>& lines, std::size_t count) {
  if (lines.size() < count) {
    throw platform::BasicError(platform::error_code::kInputPastEnd,
                               std::string(kConfigFileName) + ": only " +
                                   std::to_string(lines.size()) + " of " + std::to_string(count) +
                                   " lines");
  }
}

}  // namespace

std::string TrimBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

double NumericValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;

  // Gather the longest prefix that has the shape of a number into a clean
  // buffer for strtod (BASIC's "D" exponent becomes "E"; strtod itself would
  // also take hexadecimal, "inf" and "nan", which VAL does not).
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) {
    number += text[i++];
    ++digits;
  }
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && IsDigit(text[i])) {
      number += text[i++];
      ++digits;
    }
  }
  if (digits == 0) return 0.0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    std::string exponent = "E";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    std::size_t exponent_digits = 0;
    while (j < text.size() && IsDigit(text[j])) {
      exponent += text[j++];
      ++exponent_digits;
    }
    if (exponent_digits > 0) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

unsigned long HexValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  unsigned long value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    unsigned digit;
    if (IsDigit(c)) {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else {
      break;
    }
    value = ((value << 4) | digit) & 0xFFFFFFFFUL;
  }
  return value;
}

long RoundNumber(double value, long lo, long hi) {
  if (std::isnan(value)) return lo <= 0 && 0 <= hi ? 0 : lo;
  if (value <= static_cast<double>(lo)) return lo;
  if (value >= static_cast<double>(hi)) return hi;
  // The default floating-point rounding mode rounds halves to even.
  return static_cast<long>(std::nearbyint(value));
}

int IntegerValue(std::string_view text) {
  return static_cast<int>(RoundNumber(NumericValue(text), -32768, 32767));
}

bool DoorConfig::LogWanted() const { return UpperCase(LogOption) == "LOG"; }

DoorConfig ParseDoorConfig(const std::vector<std::string>& lines) {
  RequireLines(lines, 11);
  DoorConfig config;
  config.BbsName = TrimBlanks(lines[0]);
  config.SysopName = TrimBlanks(lines[1]);
  config.MultiNode = TrimBlanks(UpperCase(lines[2])) == "Y";
  config.LogOption = TrimBlanks(lines[3]);
  config.BbsType = TrimBlanks(lines[4]);
  config.DropFileName = TrimBlanks(lines[5]);
  config.PlainBulletinFile = TrimBlanks(lines[6]);
  config.AnsiBulletinFile = TrimBlanks(lines[7]);
  config.Comment = TrimBlanks(lines[8]).substr(0, kCommentWidth);
  config.NodeVariable = TrimBlanks(UpperCase(lines[9]));
  config.NodeTableDir = TrimBlanks(UpperCase(lines[10]));
  return config;
}

GameSettings ParseGameSettings(const std::vector<std::string>& lines) {
  RequireLines(lines, 13);
  GameSettings settings;
  settings.ExtraGamesPerDay = IntegerValue(lines[11]);
  // Rounded first, then checked: 0.4 is day 0 and so 31; 31.4 is day 31.
  long ahead = RoundNumber(NumericValue(lines[12]), -32768, 32767);
  settings.AheadFromDay = ahead < 1 || ahead > 31 ? 31 : static_cast<int>(ahead);
  return settings;
}

SetupFields ReadSetupFields(const std::vector<std::string>& lines) {
  SetupFields read;
  for (std::size_t n = 1; n <= kConfigLines; ++n) {
    read[n - 1] = LineOrEmpty(lines, n).substr(0, kSetupLineWidth);
  }

  SetupFields fields = read;
  // The older layout is told by its log option in line 7 and the lack of one
  // in line 4: this program always writes line 4 as "LOG" or "NOLOG", so a
  // current file whose plain bulletin happens to be called LOG still reads
  // as what it is.
  const auto is_log_option = [](const std::string& line) {
    const std::string word = UpperCase(TrimBlanks(line));
    return word == "LOG" || word == "NOLOG";
  };
  if (is_log_option(read[6]) && !is_log_option(read[3])) {
    // The older layout had the log option in line 7; its lines 1 and 6 are
    // dropped and it had no node variable or node-table directory.
    auto o = [&read](std::size_t n) { return read[n - 1]; };
    fields = {o(3), o(4), o(2), o(7), o(10), o(5), o(8), o(9), o(11), "", "", o(12), o(13)};
  }

  fields[3] = UpperCase(TrimBlanks(fields[3])) == "LOG" ? "Y" : "N";
  return fields;
}

std::string WriteConfigText(const SetupFields& fields) {
  std::string text;
  for (std::size_t n = 1; n <= kConfigLines; ++n) {
    std::string value = TrimBlanks(fields[n - 1]);
    if (n == 4) value = value == "Y" ? "LOG" : "NOLOG";
    text += value;
    text += "\r\n";
  }
  return text;
}

}  // namespace lt::common
