// The caller's terminal's answers to the start-up queries, taken apart.

#include "doorkit/terminal_answer.h"

#include "common/config_file.h"

namespace lt::doorkit {

namespace {

constexpr int kMaxReportNumber = 9999;
constexpr std::size_t kRipVersionLength = 6;

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Reads a number at `i`; false when there is no digit there.
bool Number(std::string_view s, std::size_t& i, int& value) {
  if (i >= s.size() || !Digit(s[i])) return false;
  value = 0;
  while (i < s.size() && Digit(s[i])) {
    value = value * 10 + (s[i] - '0');
    if (value > kMaxReportNumber) value = kMaxReportNumber;
    ++i;
  }
  return true;
}

// A complete report starting at `at` (an ESC): its length, or 0.
std::size_t Report(std::string_view s, std::size_t at, CursorReport& report) {
  std::size_t i = at + 1;
  if (i >= s.size() || s[i] != '[') return 0;
  ++i;
  if (!Number(s, i, report.row)) return 0;
  if (i >= s.size() || s[i] != ';') return 0;
  ++i;
  if (!Number(s, i, report.col)) return 0;
  if (i >= s.size() || s[i] != 'R') return 0;
  return i + 1 - at;
}

}  // namespace

TerminalAnswer ScanTerminalAnswer(std::string_view bytes) {
  TerminalAnswer answer;
  std::size_t i = 0;
  while (i < bytes.size()) {
    CursorReport report;
    const std::size_t length = bytes[i] == '\x1B' ? Report(bytes, i, report) : 0;
    if (length > 0) {
      answer.reports.push_back(report);
      i += length;
    } else {
      answer.rest.push_back(bytes[i]);
      ++i;
    }
  }
  const std::size_t rip = common::UpperCase(answer.rest).find("RIPSCRIP");
  answer.rip_complete = rip != std::string::npos && answer.rest.size() - rip >= 8 + kRipVersionLength;
  return answer;
}

bool ReportsShowUtf8(const TerminalAnswer& answer) {
  if (answer.reports.size() < 2) return false;
  const CursorReport& a = answer.reports[0];
  const CursorReport& b = answer.reports[1];
  return a.row == b.row && b.col - a.col == 1;
}

}  // namespace lt::doorkit
