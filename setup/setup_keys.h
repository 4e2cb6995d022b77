#pragma once
// Keys as the setup program sees them: one number per key. A key with a
// character is its code (Enter 13, Esc 27, Backspace 8, 'Y' 89); a key
// without one is the negative of its PC scan code (Up -72, Down -80).

#include <string_view>

namespace lt::setup {

namespace key {
inline constexpr int kBackspace = 8;
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
inline constexpr int kUp = -72;
inline constexpr int kDown = -80;
inline constexpr int kLeft = -75;
inline constexpr int kRight = -77;
inline constexpr int kHome = -71;
inline constexpr int kEnd = -79;
inline constexpr int kIns = -82;
inline constexpr int kDel = -83;
inline constexpr int kAltC = -46;
inline constexpr int kAltR = -19;
}  // namespace key

// The number of a key as the keyboard delivers it ("\0H" is -72, "Y" is 89).
// A lone "\0" is 0; an empty string (no key) is 0 too.
int KeyNumber(std::string_view pc_key);

}  // namespace lt::setup
