#include "setup/presets.h"

#include <array>
#include <cmath>

namespace lt::setup {

namespace {

struct BbsPreset {
  const char* type;
  const char* drop_file;
  const char* node_variable;  // nullptr: field 10 unchanged
};

// The order is the menu: n typed in field 5 picks entry n - 1, so 3 gives PCBoard, DOOR.SYS and
// PCBNODE. The upper bound in ApplyBbsTypePreset must match the size.
constexpr std::array<BbsPreset, 18> kBbsPresets{{
    {"Wildcat", "DOOR.SYS", "WCNODEID"},
    {"Wildcat", "CALLINFO.BBS", nullptr},
    {"PCBoard", "DOOR.SYS", "PCBNODE"},
    {"GAP", "DOOR.SYS", nullptr},
    {"Spitfire", "SFDOORS.DAT", nullptr},
    {"QuickBBS", "DORINFO1.DEF", nullptr},
    {"Remote Access", "DORINFO1.DEF", nullptr},
    {"RBBS", "DORINFO1.DEF", nullptr},
    {"T.A.G.", "DORINFO1.DEF", nullptr},
    {"WWIV", "CHAIN.TXT", nullptr},
    {"Telegard", "DOOR.SYS", nullptr},
    {"Synchronet", "DOOR.SYS", nullptr},
    {"TriBBS", "DOOR.SYS", nullptr},
    {"VBBS", "DOOR.SYS", nullptr},
    {"Ultra", "DOOR.SYS", nullptr},
    {"PowerBBS", "DOOR.SYS", nullptr},
    {"Powerboard", "DOOR.SYS", nullptr},
    {"Renegade", "DOOR.SYS", nullptr},
}};

constexpr std::array<const char*, 6> kDropFiles{"DOOR.SYS",     "CALLINFO.BBS", "SFDOORS.DAT",
                                                "DORINFO1.DEF", "CHAIN.TXT",    "DOOR32.SYS"};

bool EndsInSeparator(std::string_view s) {
  return !s.empty() && (s.back() == '\\' || s.back() == '/');
}

// The separator a directory gets at its end: "\" for a DOS path (one that
// holds a "\" or begins with a drive letter), "/" for every other.
char SeparatorFor(std::string_view dir) {
  const bool dos = dir.find('\\') != std::string_view::npos || (dir.size() >= 2 && dir[1] == ':');
  return dos ? '\\' : '/';
}

// A whole field that is a number: the digits alone, as typed (no name that
// merely begins with a digit, such as "1st BBS").
bool WholeNumber(std::string_view s, long& value) {
  // Nine characters at most keep the value below 1,000,000,000, which fits a 32-bit long.
  if (s.empty() || s.size() > 9) return false;
  std::size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
  if (i == s.size()) return false;
  long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  value = s[0] == '-' ? -v : v;
  return true;
}

}  // namespace

bool ApplyBbsTypePreset(common::SetupFields& fields) {
  fields[4] = common::TrimBlanks(fields[4]);
  long n = 0;
  if (!WholeNumber(fields[4], n) || n < 1 || n > 18) return false;
  const BbsPreset& p = kBbsPresets[static_cast<std::size_t>(n - 1)];
  fields[4] = p.type;
  fields[5] = p.drop_file;
  if (p.node_variable != nullptr) fields[9] = p.node_variable;
  return true;
}

bool ApplyDropFilePreset(common::SetupFields& fields) {
  const std::string& f = fields[5];
  // The stored names begin with a letter, so a second pass leaves them alone. "4" picks index 3,
  // DORINFO1.DEF.
  if (f.empty() || f[0] < '1' || f[0] > '6') return false;
  fields[5] = kDropFiles[static_cast<std::size_t>(f[0] - '1')];
  return true;
}

bool IsDorinfoDropFile(std::string_view drop_file) { return drop_file.substr(0, 7) == "DORINFO"; }

bool IsDoor32DropFile(std::string_view drop_file) {
  return common::UpperCase(common::TrimBlanks(drop_file)) == "DOOR32.SYS";
}

bool SuggestAnsiBulletin(common::SetupFields& fields) {
  const std::string& plain = fields[6];
  // The file name's dot: a directory of a Linux path may hold dots of its own.
  const std::size_t slash = plain.find_last_of("/\\");
  const std::size_t dot = plain.find('.', slash == std::string::npos ? 0 : slash + 1);
  if (dot == std::string::npos || plain.size() <= 3) return false;
  if (!common::TrimBlanks(fields[7]).empty()) return false;
  fields[7] = plain.substr(0, dot + 1);
  return true;
}

std::string NodeTableDirectory(std::string_view field) {
  std::string dir = common::TrimBlanks(field);
  const std::size_t at = dir.find("DOORINFO.DAT");
  if (at != std::string::npos) dir.erase(at);
  if (!dir.empty() && !EndsInSeparator(dir)) dir += SeparatorFor(dir);
  return dir;
}

std::string SuggestedDropDirectory(std::string_view bbs_type, long node) {
  const std::string n = std::to_string(node);
  if (bbs_type == "Wildcat") return "C:\\WC30\\WCWORK\\NODE" + n + "\\";
  if (bbs_type == "PCBoard") return "C:\\PCB\\NODE" + n + "\\";
  return {};
}

std::string FinishDropDirectory(std::string_view typed) {
  std::string dir = common::TrimBlanks(common::UpperCase(typed));
  if (!dir.empty() && !EndsInSeparator(dir)) dir += SeparatorFor(dir);
  return dir;
}

}  // namespace lt::setup
