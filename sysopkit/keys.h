#pragma once
// Keys as the sysop's programs see them: one number per key. A key with a
// character is its code (Enter 13, Esc 27, Backspace 8, 'Y' 89); a key
// without one is the negative of its PC scan code (Up -72, Down -80).

#include <string_view>

#include "platform/terminal/scan_codes.h"

namespace lt::sysopkit {

namespace key {
inline constexpr int kBackspace = 8;
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
inline constexpr int kUp = -platform::scan::kUp;
inline constexpr int kDown = -platform::scan::kDown;
inline constexpr int kLeft = -platform::scan::kLeft;
inline constexpr int kRight = -platform::scan::kRight;
inline constexpr int kHome = -platform::scan::kHome;
inline constexpr int kEnd = -platform::scan::kEnd;
inline constexpr int kIns = -platform::scan::kIns;
inline constexpr int kDel = -platform::scan::kDel;
inline constexpr int kAltC = -platform::scan::kAltC;
inline constexpr int kAltR = -platform::scan::kAltR;
}  // namespace key

// The number of a key as the keyboard delivers it ("\0H" is -72, "Y" is 89).
// A lone "\0" is 0; an empty string (no key) is 0 too.
int KeyNumber(std::string_view pc_key);

}  // namespace lt::sysopkit
