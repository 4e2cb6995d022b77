#pragma once
// Turning what a terminal reports into the PC keyboard's codes.
//
// A key with a character is that one byte (the CP437 code of the character);
// a key without one is "\0" followed by the PC scan code (see keyboard.h).
// The tables here are pure: the terminal console reads the terminal through
// curses and hands the raw inputs over, so everything below can be tested
// without a terminal.
//
// Function keys beyond F12 follow the xterm convention of terminfo, which
// most terminal emulators share: F13-F24 are Shift-F1..F12, F25-F36 Ctrl,
// F37-F48 Ctrl-Shift (the PC gives Ctrl the upper hand) and F49-F60 Alt.
// Alt with a letter, a digit or a punctuation key arrives as Esc followed by
// that key within the escape delay.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lt::platform {

// The curses key numbers (KEY_* of curses.h) that the tables use, repeated
// here so that no curses header is needed; the terminal console checks every
// one of them against curses.h when it is compiled.
namespace curses_key {
inline constexpr int kDown = 0402;
inline constexpr int kUp = 0403;
inline constexpr int kLeft = 0404;
inline constexpr int kRight = 0405;
inline constexpr int kHome = 0406;
inline constexpr int kBackspace = 0407;
inline constexpr int kF0 = 0410;  // KEY_F(n) is kF0 + n, n up to 63
inline constexpr int kDc = 0512;
inline constexpr int kIc = 0513;
inline constexpr int kSf = 0520;  // Shift-Down on xterm-like terminals
inline constexpr int kSr = 0521;  // Shift-Up
inline constexpr int kNpage = 0522;
inline constexpr int kPpage = 0523;
inline constexpr int kEnter = 0527;
inline constexpr int kA1 = 0534;  // keypad: upper left (Home)
inline constexpr int kA3 = 0535;  // upper right (PgUp)
inline constexpr int kB2 = 0536;  // centre
inline constexpr int kC1 = 0537;  // lower left (End)
inline constexpr int kC3 = 0540;  // lower right (PgDn)
inline constexpr int kBtab = 0541;
inline constexpr int kEnd = 0550;
inline constexpr int kSdc = 0577;
inline constexpr int kSend = 0602;
inline constexpr int kShome = 0607;
inline constexpr int kSic = 0610;
inline constexpr int kSleft = 0611;
inline constexpr int kSnext = 0614;
inline constexpr int kSprevious = 0616;
inline constexpr int kSright = 0622;
inline constexpr int kMax = 0777;  // keys above this are the terminal's own extras
constexpr int F(int n) { return kF0 + n; }
}  // namespace curses_key

// One input as the terminal reported it: a character (a Unicode code point)
// or a curses key number. Keys above curses_key::kMax are defined by the
// terminal's description and come with their terminfo name ("kLFT5").
struct TermInput {
  enum class Kind : std::uint8_t { kChar, kKey };
  Kind kind = Kind::kChar;
  std::int32_t value = 0;
  std::string name;

  static TermInput Char(char32_t c) { return {Kind::kChar, static_cast<std::int32_t>(c), {}}; }
  static TermInput Key(int key, std::string key_name = {}) {
    return {Kind::kKey, key, std::move(key_name)};
  }
};

// The PC code of a curses key number, or "" when the PC has no such key.
std::string PcCodeForCursesKey(int key);

// The PC code of a terminal-defined key by its terminfo name: the cursor and
// editing keys with a modifier digit (2 Shift, 3 Alt, 4 Shift-Alt, 5 Ctrl,
// 6 Ctrl-Shift, 7 Ctrl-Alt, 8 all three), e.g. "kLFT5" Ctrl-Left "\0s";
// "" for any other name.
std::string PcCodeForKeyName(std::string_view name);

// The code of a typed character: its CP437 byte. Delete (7Fh, what most
// terminals send for Backspace) is Backspace (8); NUL is the PC's Ctrl-2
// ("\0\x03"). "" for a character the PC's code page does not have.
std::string PcCodeForChar(char32_t c);

// The PC code of Alt with a character key, or "" when the PC has no Alt code
// for it: letters (either case, Alt-K "\0%"), digits, - = [ ] ; ' ` \ , . /,
// Backspace, Enter and Tab.
std::string AltCodeForChar(char32_t c);

// The Alt form of a PC code of a function, cursor or editing key ("\0;" F1
// gives "\0h" Alt-F1), or "" when there is none.
std::string AltVariant(std::string_view pc_code);

// Decodes a run of inputs read back to back (everything the terminal had
// ready; the end of the run means nothing followed within the escape delay)
// into PC key codes, in order:
//   - Esc followed by a character or key that has an Alt form is that Alt key;
//   - Esc followed by "[" and more, or by "O" and a final character, is an
//     escape sequence the terminal's description does not know (or one cut
//     short) and is dropped whole;
//   - Esc at the end of the run, or before anything else, is Esc (27);
//   - everything else is its own code; inputs without a PC code are dropped.
std::vector<std::string> DecodeKeys(const std::vector<TermInput>& inputs);

}  // namespace lt::platform
