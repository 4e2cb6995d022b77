// The caller's received bytes, and the cursor keys among them.

#include "doorkit/caller_keys.h"

#include <algorithm>

#include "doorkit/door_kit.h"
#include "doorkit/key_tokens.h"

namespace lt::doorkit {

namespace {
constexpr char kEsc = '\x1B';
}  // namespace

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// ESC [ digits ; digits R, from the introducer on: complete, a prefix, or not
// a report.
CursorKeyMatch MatchPositionReport(std::string_view bytes) {
  std::size_t i = 2;
  for (int number = 0; number < 2; ++number) {
    const std::size_t first = i;
    while (i < bytes.size() && Digit(bytes[i])) ++i;
    if (i == bytes.size()) return {SequenceMatch::kPrefix, {}};
    if (i == first || i - first > 4) return {};
    if (number == 0) {
      if (bytes[i] != ';') return {};
      ++i;
    }
  }
  if (bytes[i] != 'R') return {};
  return {SequenceMatch::kAnswer, {}, i + 1};
}

}  // namespace

CursorKeyMatch MatchCursorKey(std::string_view bytes) {
  if (bytes.empty() || bytes[0] != kEsc) return {};
  if (bytes.size() == 1) return {SequenceMatch::kPrefix, {}};
  if (bytes[1] != '[' && bytes[1] != 'O') return {};
  if (bytes.size() == 2) return {SequenceMatch::kPrefix, {}};
  switch (bytes[2]) {
    case 'A': return {SequenceMatch::kComplete, key_token::kArrowUp, 3};
    case 'B': return {SequenceMatch::kComplete, key_token::kArrowDown, 3};
    case 'C': return {SequenceMatch::kComplete, key_token::kArrowRight, 3};
    case 'D': return {SequenceMatch::kComplete, key_token::kArrowLeft, 3};
    default: break;
  }
  if (bytes[1] == '[' && Digit(bytes[2])) {
    const CursorKeyMatch m = MatchPositionReport(bytes);
    // Longer than any report: the bytes are keys.
    if (m.match == SequenceMatch::kPrefix && bytes.size() >= kCursorSequenceLength) return {};
    return m;
  }
  return {};
}

// Held bytes arrived before anything still on the line, so they go out first. Taking one ends the
// running Esc wait, and a later Esc is timed afresh.
std::string DoorKit::SerialPort() {
  LastProcedure = "SerialPort$";
  if (!held_.empty()) {
    const char c = held_.front();
    held_.pop_front();
    esc_timing_ = false;
    return std::string(1, c);
  }
  if (!machine.line.DataWaiting()) return {};
  return std::string(1, static_cast<char>(machine.line.ReadByte()));
}

bool DoorKit::SerialDataWaiting() { return !held_.empty() || machine.line.DataWaiting(); }

std::string DoorKit::ReadCallerKey(bool line_mode, bool& swallowed) {
  swallowed = false;
  platform::Line& line = machine.line;
  if (held_.empty()) {
    if (!line.DataWaiting()) return {};
    held_.push_back(static_cast<char>(line.ReadByte()));
    esc_timing_ = false;
  }
  if (held_.front() != kEsc) return SerialPort();

  for (;;) {
    const std::size_t look = std::min(held_.size(), kCursorSequenceLength);
    const std::string seq(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(look));
    const CursorKeyMatch m = MatchCursorKey(seq);
    if (m.match == SequenceMatch::kComplete || m.match == SequenceMatch::kAnswer) {
      held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(m.size));
      esc_timing_ = false;
      if (line_mode || m.match == SequenceMatch::kAnswer) {
        swallowed = true;
        return {};
      }
      return std::string(m.token);
    }
    if (m.match == SequenceMatch::kNone) return SerialPort();  // the Esc alone; the rest follows
    // An unfinished sequence: take more if it is there.
    if (line.DataWaiting()) {
      held_.push_back(static_cast<char>(line.ReadByte()));
      continue;
    }
    const double now = Now();
    if (!esc_timing_) {
      esc_timing_ = true;
      esc_since_ = now;
    }
    if (CallerKeyDeadline(now) <= 0) return SerialPort();  // a lone Esc
    return {};
  }
}

// Seconds left of the wait, 0 once it is over, or -1 when no Esc is being timed. With 0.05 seconds
// gone, 0.15 are left.
double DoorKit::CallerKeyDeadline(double now) const {
  if (!esc_timing_) return -1;
  double elapsed = now - esc_since_;
  // The clock restarts at midnight: from 86399.9 to 0.05 the difference is negative, and adding a
  // day makes it 0.15.
  if (elapsed < 0) elapsed += kSecondsPerDay;  // midnight passed meanwhile
  if (elapsed < 0) elapsed = 0;
  return std::max(0.0, kEscWaitSeconds - elapsed);
}

}  // namespace lt::doorkit
