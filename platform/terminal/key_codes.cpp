#include "platform/terminal/key_codes.h"

#include <array>
#include <utility>

#include "platform/screen/cp437.h"
#include "platform/terminal/scan_codes.h"

namespace lt::platform {

namespace {

constexpr char32_t kEsc = 27;

std::string Extended(int scan) {
  std::string code(2, '\0');
  code[1] = static_cast<char>(scan);
  return code;
}


// Fn in one of the four shift states; n is 1..12.
int FunctionScan(int n, int first_of_ten, int first_of_eleven_twelve) {
  return n <= 10 ? first_of_ten + (n - 1) : first_of_eleven_twelve + (n - 11);
}

// The cursor and editing keys: terminfo base name, plain, Ctrl and Alt scan
// codes (Alt: the grey keys of the enhanced keyboard).
struct CursorKey {
  std::string_view name;
  int plain, ctrl, alt;
};
constexpr std::array<CursorKey, 10> kCursorKeys = {{
    {"kUP", scan::kUp, 0x8D, 0x98},
    {"kDN", scan::kDown, 0x91, 0xA0},
    {"kLFT", scan::kLeft, 0x73, 0x9B},
    {"kRIT", scan::kRight, 0x74, 0x9D},
    {"kHOM", scan::kHome, 0x77, 0x97},
    {"kEND", scan::kEnd, 0x75, 0x9F},
    {"kPRV", scan::kPgUp, 0x84, 0x99},
    {"kNXT", scan::kPgDn, 0x76, 0xA1},
    {"kIC", scan::kIns, 0x92, 0xA2},
    {"kDC", scan::kDel, 0x93, 0xA3},
}};

// Alt with a letter: the scan code of the letter's key.
constexpr std::array<std::uint8_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // A..M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // N..Z
};

// Alt with the other keys that have one on the enhanced keyboard.
constexpr std::array<std::pair<char32_t, std::uint8_t>, 20> kAltOther = {{
    {U'1', 0x78},  {U'2', 0x79}, {U'3', 0x7A},  {U'4', 0x7B}, {U'5', 0x7C},
    {U'6', 0x7D},  {U'7', 0x7E}, {U'8', 0x7F},  {U'9', 0x80}, {U'0', 0x81},
    {U'-', 0x82},  {U'=', 0x83}, {U'[', 0x1A},  {U']', 0x1B}, {U';', 0x27},
    {U'\'', 0x28}, {U'`', 0x29}, {U'\\', 0x2B}, {U',', 0x33}, {U'.', 0x34},
}};
// Alt-Esc is left out: Esc pressed twice in quick succession is two Escs.
constexpr std::array<std::pair<char32_t, std::uint8_t>, 5> kAltControl = {{
    {U'/', 0x35},
    {8, 0x0E},
    {0x7F, 0x0E},
    {13, 0x1C},
    {9, 0xA5},
}};

// Plain code -> Alt code for the function and cursor keys.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 22> kAltOfKey = {{
    {0x3B, 0x68}, {0x3C, 0x69}, {0x3D, 0x6A}, {0x3E, 0x6B}, {0x3F, 0x6C}, {0x40, 0x6D},
    {0x41, 0x6E}, {0x42, 0x6F}, {0x43, 0x70}, {0x44, 0x71}, {0x85, 0x8B}, {0x86, 0x8C},
    {0x48, 0x98}, {0x50, 0xA0}, {0x4B, 0x9B}, {0x4D, 0x9D}, {0x47, 0x97}, {0x4F, 0x9F},
    {0x49, 0x99}, {0x51, 0xA1}, {0x52, 0xA2}, {0x53, 0xA3},
}};

bool IsCsiParameterOrIntermediate(std::int32_t c) { return c >= 0x20 && c <= 0x3F; }
bool IsSequenceFinal(std::int32_t c) { return c >= 0x40 && c <= 0x7E; }

bool IsChar(const TermInput& in, char32_t c) {
  return in.kind == TermInput::Kind::kChar && in.value == static_cast<std::int32_t>(c);
}

std::string CodeOf(const TermInput& in) {
  if (in.kind == TermInput::Kind::kChar) {
    return in.value < 0 ? std::string() : PcCodeForChar(static_cast<char32_t>(in.value));
  }
  std::string code = PcCodeForCursesKey(in.value);
  if (code.empty() && !in.name.empty()) code = PcCodeForKeyName(in.name);
  return code;
}

}  // namespace

std::string PcCodeForCursesKey(int key) {
  namespace k = curses_key;
  if (key > k::kF0 && key <= k::F(63)) {
    const int n = key - k::kF0;
    if (n <= 12) return Extended(FunctionScan(n, scan::kF1, scan::kF11));
    if (n <= 24) return Extended(FunctionScan(n - 12, scan::kShiftF1, scan::kShiftF11));
    if (n <= 48) return Extended(FunctionScan((n - 25) % 12 + 1, scan::kCtrlF1, scan::kCtrlF11));
    if (n <= 60) return Extended(FunctionScan(n - 48, scan::kAltF1, scan::kAltF11));
    return {};
  }
  switch (key) {
    case k::kUp:
    case k::kSr:
      return Extended(scan::kUp);
    case k::kDown:
    case k::kSf:
      return Extended(scan::kDown);
    case k::kLeft:
    case k::kSleft:
      return Extended(scan::kLeft);
    case k::kRight:
    case k::kSright:
      return Extended(scan::kRight);
    case k::kHome:
    case k::kShome:
    case k::kA1:
      return Extended(scan::kHome);
    case k::kEnd:
    case k::kSend:
    case k::kC1:
      return Extended(scan::kEnd);
    case k::kPpage:
    case k::kSprevious:
    case k::kA3:
      return Extended(scan::kPgUp);
    case k::kNpage:
    case k::kSnext:
    case k::kC3:
      return Extended(scan::kPgDn);
    case k::kIc:
    case k::kSic:
      return Extended(scan::kIns);
    case k::kDc:
    case k::kSdc:
      return Extended(scan::kDel);
    case k::kBtab:
      return Extended(scan::kShiftTab);
    case k::kBackspace:
      return "\b";
    case k::kEnter:
      return "\r";
    default:
      return {};
  }
}

std::string PcCodeForKeyName(std::string_view name) {
  for (const CursorKey& key : kCursorKeys) {
    if (name.substr(0, key.name.size()) != key.name) continue;
    std::string_view rest = name.substr(key.name.size());
    if (rest.empty()) return Extended(key.plain);  // the shifted key
    if (rest.size() != 1) return {};
    switch (rest[0]) {
      case '2':
        return Extended(key.plain);
      case '3':
      case '4':
      case '7':
      case '8':
        return Extended(key.alt);
      case '5':
      case '6':
        return Extended(key.ctrl);
      default:
        return {};
    }
  }
  return {};
}

std::string PcCodeForChar(char32_t c) {
  if (c == 0) return Extended(0x03);
  if (c == 0x7F) return "\b";
  if (c < 0x20) return std::string(1, static_cast<char>(c));
  const int code = UnicodeToCp437(c);
  if (code < 0) return {};
  return std::string(1, static_cast<char>(code));
}

std::string AltCodeForChar(char32_t c) {
  if (c >= U'a' && c <= U'z') return Extended(kLetterScan[c - U'a']);
  if (c >= U'A' && c <= U'Z') return Extended(kLetterScan[c - U'A']);
  for (const auto& [ch, code] : kAltOther) {
    if (ch == c) return Extended(code);
  }
  for (const auto& [ch, code] : kAltControl) {
    if (ch == c) return Extended(code);
  }
  return {};
}

std::string AltVariant(std::string_view pc_code) {
  if (pc_code.size() != 2 || pc_code[0] != '\0') return {};
  const auto scan_code = static_cast<std::uint8_t>(pc_code[1]);
  for (const auto& [plain, alt] : kAltOfKey) {
    if (plain == scan_code) return Extended(alt);
  }
  return {};
}

std::vector<std::string> DecodeKeys(const std::vector<TermInput>& inputs) {
  std::vector<std::string> keys;
  const std::size_t n = inputs.size();
  std::size_t i = 0;
  auto emit = [&keys](std::string code) {
    if (!code.empty()) keys.push_back(std::move(code));
  };
  while (i < n) {
    const TermInput& in = inputs[i];
    if (!IsChar(in, kEsc) || i + 1 == n) {
      emit(CodeOf(in));
      ++i;
      continue;
    }
    const TermInput& next = inputs[i + 1];
    // An escape sequence the terminal's description did not know: ESC [
    // parameters final, or ESC O final. Dropped whole, so that no stray Esc
    // reaches the program; so is one cut short by the end of the run.
    if (IsChar(next, U'[') && i + 2 < n) {
      std::size_t j = i + 2;
      while (j < n && inputs[j].kind == TermInput::Kind::kChar &&
             IsCsiParameterOrIntermediate(inputs[j].value)) {
        ++j;
      }
      if (j < n && inputs[j].kind == TermInput::Kind::kChar && IsSequenceFinal(inputs[j].value)) {
        ++j;
      }
      i = j;
      continue;
    }
    if (IsChar(next, U'O') && i + 2 < n && inputs[i + 2].kind == TermInput::Kind::kChar &&
        IsSequenceFinal(inputs[i + 2].value)) {
      i += 3;
      continue;
    }
    std::string alt;
    if (next.kind == TermInput::Kind::kChar) {
      if (next.value >= 0) alt = AltCodeForChar(static_cast<char32_t>(next.value));
    } else {
      alt = AltVariant(CodeOf(next));
    }
    if (!alt.empty()) {
      keys.push_back(std::move(alt));
      i += 2;
      continue;
    }
    // Esc on its own; what follows is read as a key of its own.
    emit(CodeOf(in));
    ++i;
  }
  return keys;
}

}  // namespace lt::platform
