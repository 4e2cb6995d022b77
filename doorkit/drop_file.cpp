#include "doorkit/drop_file.h"

#include <cmath>

#include "common/config_file.h"
#include "platform/files.h"

namespace lt::doorkit {

namespace {

using common::NumericValue;
using common::TrimBlanks;
using common::UpperCase;

// Line n (from 1) of the list; missing lines and lines past the 60th are empty.
class DropLines {
 public:
  explicit DropLines(const std::vector<std::string>& lines) : lines_(lines) {}
  const std::string& operator[](std::size_t n) const {
    static const std::string kEmpty;
    return n >= 1 && n <= kMaxDropLines && n <= lines_.size() ? lines_[n - 1] : kEmpty;
  }

 private:
  const std::vector<std::string>& lines_;
};

int Minutes(double value) { return static_cast<int>(common::RoundNumber(value, -32768, 32767)); }

void SetLocal(DropInfo& info) {
  info.LocalMode = true;
  info.ConnectSpeed = "Local";
}

void ReadCallInfo(const DropLines& line, DropInfo& info) {
  info.UserName = line[1];
  info.Minutes = Minutes(NumericValue(line[5]));
  info.DisplayMode = line[6] == "COLOR" ? 1 : 0;
  if (line[28] == "LOCAL") {
    SetLocal(info);
    return;
  }
  static const char* const kSpeeds[] = {"2400",  "300",   "1200",  "9600",
                                        "19200", "LOCAL", "38400", "57400"};
  long code = common::RoundNumber(NumericValue(line[2]), -1, 8);
  if (code >= 0 && code <= 7) info.ConnectSpeed = kSpeeds[code];
}

void ReadSfDoors(const DropLines& line, DropInfo& info) {
  info.UserName = line[2];
  info.Minutes = Minutes(NumericValue(line[7]));
  info.DisplayMode = UpperCase(TrimBlanks(line[10])) == "TRUE" ? 1 : 0;
  if (NumericValue(line[5]) == 0.0) {
    SetLocal(info);
    return;
  }
  info.ConnectSpeed = TrimBlanks(line[5]);
}

void ReadDoorSys(const DropLines& line, bool alias, DropInfo& info) {
  info.UserName = alias && !TrimBlanks(line[36]).empty() ? line[36] : line[10];
  info.Minutes = Minutes(NumericValue(line[19]));
  info.DisplayMode = line[20] == "GR" ? 1 : 0;
  if (line[1] == "COM0:") {
    SetLocal(info);
    return;
  }
  info.ConnectSpeed = TrimBlanks(line[2]);
}

void ReadChainTxt(const DropLines& line, bool alias, DropInfo& info) {
  info.UserName = alias && !TrimBlanks(line[2]).empty() ? line[2] : line[3];
  info.Minutes = Minutes(std::trunc(NumericValue(line[16]) / 60.0));
  info.DisplayMode = NumericValue(line[14]) == 1.0 ? 1 : 0;
  if (line[20] == "KB") {
    SetLocal(info);
    return;
  }
  info.ConnectSpeed = TrimBlanks(line[20]);
}

void ReadDorInfo(const DropLines& line, DropInfo& info) {
  info.UserName = TrimBlanks(line[7]) + " " + TrimBlanks(line[8]);
  info.Minutes = Minutes(NumericValue(line[12]));
  info.DisplayMode = line[10] == "0" ? 0 : 1;
  if (line[4] == "COM0") {
    SetLocal(info);
    return;
  }
  const std::string& speed = line[5];
  std::size_t blank = speed.find(' ');
  if (blank == std::string::npos) {
    info.speed_line_failed = true;
    return;
  }
  info.ConnectSpeed = TrimBlanks(std::string_view(speed).substr(0, blank));
}

}  // namespace

DropLayout DropLayoutOf(std::string_view drop_file_name) {
  const std::string upper = UpperCase(drop_file_name);
  if (upper == "CALLINFO.BBS") return DropLayout::kCallInfo;
  if (upper == "SFDOORS.DAT") return DropLayout::kSfDoors;
  if (upper == "DOOR.SYS") return DropLayout::kDoorSys;
  if (upper == "CHAIN.TXT") return DropLayout::kChainTxt;
  if (drop_file_name.substr(0, 7) == "DORINFO") return DropLayout::kDorInfo;
  return DropLayout::kUnknown;
}

DropInfo ReadDropFile(std::string_view drop_file_name, const std::vector<std::string>& lines,
                      bool alias) {
  DropInfo info;
  const DropLines line(lines);
  switch (DropLayoutOf(drop_file_name)) {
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
    case DropLayout::kUnknown:
      return info;
  }
  info.recognised = true;
  return info;
}

std::vector<std::string> TakeDropLines(std::string_view text) {
  // Only the text of the first 60 lines is split; the rest is never copied.
  std::size_t ends = 0;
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
