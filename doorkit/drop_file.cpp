#include "doorkit/drop_file.h"

#include <algorithm>
#include <cmath>

#include "common/config_file.h"
#include "platform/files/files.h"

namespace lt::doorkit {

namespace {

using common::NumericValue;
using common::TrimBlanks;
using common::UpperCase;

// Line n (from 1) of the list; missing lines and lines past the 60th are empty.
class DropLines {
 public:
  // Keeps a reference, not a copy: the vector must outlive this object.
  explicit DropLines(const std::vector<std::string>& lines) : lines_(lines) {}
  const std::string& operator[](std::size_t n) const {
    static const std::string kEmpty;
    // The test for n >= 1 comes first because n - 1 would wrap at 0. The empty string is static so
    // that the returned reference stays valid.
    return n >= 1 && n <= kMaxDropLines && n <= lines_.size() ? lines_[n - 1] : kEmpty;
  }

 private:
  const std::vector<std::string>& lines_;
};

// The limits are those of a 16-bit integer.
int Minutes(double value) { return static_cast<int>(common::RoundNumber(value, -32768, 32767)); }

void SetLocal(DropInfo& info) {
  info.LocalMode = true;
  info.caller.ConnectSpeed = "Local";
}

// The speed a file that says local still gives on a line of its own, kept for
// a board that carries the caller's line on standard I/O; 0 is no speed.
void KeepCarriedSpeed(const std::string& speed_line, DropInfo& info) {
  const std::string speed = TrimBlanks(speed_line);
  if (NumericValue(speed) != 0.0) info.carried_speed = speed;
}

void ReadCallInfo(const DropLines& line, DropInfo& info) {
  info.caller.UserName = line[1];
  info.Minutes = Minutes(NumericValue(line[5]));
  info.DisplayMode = line[6] == "COLOR" ? 1 : 0;
  if (line[28] == "LOCAL") {
    SetLocal(info);
    return;
  }
  static const char* const kSpeeds[] = {"2400",  "300",   "1200",  "9600",
                                        "19200", "LOCAL", "38400", "57400"};
  long code = common::RoundNumber(NumericValue(line[2]), -1, 8);
  if (code >= 0 && code <= 7) info.caller.ConnectSpeed = kSpeeds[code];
}

void ReadSfDoors(const DropLines& line, DropInfo& info) {
  info.caller.UserName = line[2];
  info.Minutes = Minutes(NumericValue(line[7]));
  info.DisplayMode = UpperCase(TrimBlanks(line[10])) == "TRUE" ? 1 : 0;
  if (NumericValue(line[5]) == 0.0) {
    SetLocal(info);
    return;
  }
  info.caller.ConnectSpeed = TrimBlanks(line[5]);
}

void ReadDoorSys(const DropLines& line, bool alias, DropInfo& info) {
  info.caller.UserName = alias && !TrimBlanks(line[36]).empty() ? line[36] : line[10];
  info.Minutes = Minutes(NumericValue(line[19]));
  info.DisplayMode = line[20] == "GR" ? 1 : 0;
  if (line[1] == "COM0:") {
    SetLocal(info);
    KeepCarriedSpeed(line[2], info);
    return;
  }
  info.caller.ConnectSpeed = TrimBlanks(line[2]);
}

void ReadChainTxt(const DropLines& line, bool alias, DropInfo& info) {
  info.caller.UserName = alias && !TrimBlanks(line[2]).empty() ? line[2] : line[3];
  info.Minutes = Minutes(std::trunc(NumericValue(line[16]) / 60.0));
  info.DisplayMode = NumericValue(line[14]) == 1.0 ? 1 : 0;
  if (line[20] == "KB") {
    SetLocal(info);
    return;
  }
  info.caller.ConnectSpeed = TrimBlanks(line[20]);
}

void ReadDorInfo(const DropLines& line, DropInfo& info) {
  info.caller.UserName = TrimBlanks(line[7]) + " " + TrimBlanks(line[8]);
  info.Minutes = Minutes(NumericValue(line[12]));
  info.DisplayMode = line[10] == "0" ? 0 : 1;
  if (line[4] == "COM0") {
    SetLocal(info);
    return;
  }
  const std::string& speed = line[5];
  std::size_t blank = speed.find(' ');
  if (blank == std::string::npos) {
    // A bare number is the speed; anything else without a blank is no speed.
    if (!speed.empty() && speed.find_first_not_of("0123456789") == std::string::npos) {
      info.caller.ConnectSpeed = speed;
    } else {
      info.speed_line_failed = true;
    }
    return;
  }
  info.caller.ConnectSpeed = TrimBlanks(std::string_view(speed).substr(0, blank));
}

// DOOR32.SYS: 1 comm type (0 local, 1 serial, 2 telnet), 2 the descriptor
// of the caller's line, 3 speed, 4 board name, 5 user record, 6 real name,
// 7 alias, 8 security level, 9 minutes left, 10 emulation (0 ASCII, 1 ANSI,
// 2 Avatar, 3 RIP, 4 the most the board has), 11 node.
constexpr std::size_t kDoor32Lines = 11;
constexpr int kMaxEmulation = 4;
// A descriptor number is at most this many digits (no int overflows).
constexpr std::size_t kMaxHandleDigits = 9;

// The trimmed line as a whole number of at most `digits` digits, or -1.
long WholeNumber(const std::string& line, std::size_t digits) {
  // Length and digits are checked before std::stol, so it can't throw. A sign is refused, which
  // leaves -1 free to mean failure; with `digits` 1, "01" fails as well.
  const std::string t = TrimBlanks(line);
  if (t.empty() || t.size() > digits || t.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stol(t);
}

void ReadDoor32Sys(const DropLines& line, std::size_t count, bool alias, DropInfo& info) {
  if (count < kDoor32Lines) {
    info.fault = "DOOR32.SYS has " + std::to_string(count) + " lines; it needs 11";
    return;
  }
  const long comm = WholeNumber(line[1], 1);
  if (comm < 0 || comm > 2) {
    info.fault = "DOOR32.SYS line 1 (comm type) is not 0, 1 or 2";
    return;
  }
  // The caller's line first: a fault further on is still told on it.
  if (comm != 0) {
    const long handle = WholeNumber(line[2], kMaxHandleDigits);
    if (handle < 0) {
      info.fault = "DOOR32.SYS line 2 (the line's handle) is not a descriptor number";
      return;
    }
    info.line.LineCommType = static_cast<int>(comm);
    info.line.LineDescriptor = static_cast<int>(handle);
  }
  const long emulation = WholeNumber(line[10], 1);
  if (emulation < 0 || emulation > kMaxEmulation) {
    info.fault = "DOOR32.SYS line 10 (emulation) is not 0 to 4";
    return;
  }
  info.caller.UserName = alias && !TrimBlanks(line[7]).empty() ? line[7] : line[6];
  info.Minutes = Minutes(NumericValue(line[9]));
  info.DisplayMode = emulation >= 1 ? 1 : 0;
  if (comm == 0) {
    SetLocal(info);
    KeepCarriedSpeed(line[3], info);
    return;
  }
  info.caller.ConnectSpeed = TrimBlanks(line[3]);
}

// The drop files of a fixed name, in the order their names are compared, and
// the line of each that holds the node number (0: none).
struct FixedDropFile {
  std::string_view name;
  DropLayout layout;
  std::size_t node_line;
};
// Serves both the name match and the node line, so a new fixed name needs one row here, plus its
// reader in ReadDropFile. DORINFO is matched by prefix instead and has no row.
constexpr FixedDropFile kFixedDropFiles[] = {
    {"CALLINFO.BBS", DropLayout::kCallInfo, 0},
    {"SFDOORS.DAT", DropLayout::kSfDoors, 0},
    {"DOOR.SYS", DropLayout::kDoorSys, 4},
    {"CHAIN.TXT", DropLayout::kChainTxt, 0},
    {"DOOR32.SYS", DropLayout::kDoor32Sys, 11},
};
constexpr std::string_view kDorInfoPrefix = "DORINFO";

// Compares exactly: callers must pass the name already upper-cased.
DropLayout FixedLayout(std::string_view upper_name) {
  for (const FixedDropFile& f : kFixedDropFiles) {
    if (f.name == upper_name) return f.layout;
  }
  return DropLayout::kUnknown;
}

}  // namespace

DropLayout DropLayoutOf(std::string_view drop_file_name) {
  const DropLayout fixed = FixedLayout(UpperCase(drop_file_name));
  if (fixed != DropLayout::kUnknown) return fixed;
  // Tests the name as given, not the upper-cased copy. No directory is cut off, so a name with a
  // path in front is unknown here; DropLayoutOfFile handles paths.
  if (drop_file_name.substr(0, kDorInfoPrefix.size()) == kDorInfoPrefix) return DropLayout::kDorInfo;
  return DropLayout::kUnknown;
}

DropLayout DropLayoutOfFile(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string name = UpperCase(slash == std::string_view::npos ? path : path.substr(slash + 1));
  const DropLayout fixed = FixedLayout(name);
  if (fixed != DropLayout::kUnknown) return fixed;
  constexpr std::string_view kDef = ".DEF";
  if (name.size() >= kDorInfoPrefix.size() + kDef.size() && name.starts_with(kDorInfoPrefix) &&
      name.ends_with(kDef)) {
    // What stands between prefix and extension: "DORINFO12.DEF" has 13 characters, less 7 and 4
    // leaves "12".
    const std::string_view n = std::string_view(name).substr(
        kDorInfoPrefix.size(), name.size() - kDorInfoPrefix.size() - kDef.size());
    // An empty middle part also passes, so "DORINFO.DEF" is accepted.
    if (n.find_first_not_of("0123456789") == std::string_view::npos) return DropLayout::kDorInfo;
  }
  return DropLayout::kUnknown;
}

std::size_t DropNodeLine(DropLayout layout) {
  for (const FixedDropFile& f : kFixedDropFiles) {
    if (f.layout == layout) return f.node_line;
  }
  return 0;
}

std::string DropNodeNumber(DropLayout layout, const std::vector<std::string>& lines) {
  const std::size_t n = DropNodeLine(layout);
  return n == 0 ? std::string() : TrimBlanks(DropLines(lines)[n]);
}

DropInfo ReadDropFile(std::string_view drop_file_name, const std::vector<std::string>& lines,
                      bool alias) {
  return ReadDropFile(DropLayoutOf(drop_file_name), lines, alias);
}

DropInfo ReadDropFile(DropLayout layout, const std::vector<std::string>& lines, bool alias) {
  DropInfo info;
  const DropLines line(lines);
  switch (layout) {
    case DropLayout::kCallInfo:
      ReadCallInfo(line, info);
      break;
    case DropLayout::kSfDoors:
      ReadSfDoors(line, info);
      break;
    case DropLayout::kDoorSys:
      ReadDoorSys(line, alias, info);
      break;
    case DropLayout::kChainTxt:
      ReadChainTxt(line, alias, info);
      break;
    case DropLayout::kDorInfo:
      ReadDorInfo(line, info);
      break;
    case DropLayout::kDoor32Sys:
      // The count is capped like the lines themselves, as the view ignores those past the limit.
      ReadDoor32Sys(line, std::min(lines.size(), kMaxDropLines), alias, info);
      break;
    case DropLayout::kUnknown:
      return info;
  }
  // Set even when the reader recorded a fault: it speaks for the layout, not for the contents.
  info.recognised = true;
  return info;
}

std::vector<std::string> TakeDropLines(std::string_view text) {
  // Only the text of the first 60 lines is split; the rest is never copied.
  std::size_t ends = 0;
  // Ends just past the last line end that counts, or at the end of the text. CR LF is taken as one
  // end, so "a\r\nb" counts one, not two.
  std::size_t i = 0;
  while (i < text.size() && ends < kMaxDropLines) {
    if (text[i] == '\r') {
      ++ends;
      ++i;
      if (i < text.size() && text[i] == '\n') ++i;
    } else if (text[i] == '\n') {
      ++ends;
      ++i;
    } else {
      ++i;
    }
  }
  std::vector<std::string> lines = platform::SplitLines(text.substr(0, i));
  if (lines.size() > kMaxDropLines) lines.resize(kMaxDropLines);
  return lines;
}

}  // namespace lt::doorkit
