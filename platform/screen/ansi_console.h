#pragma once
// An ANSI interpreter drawing onto the text-screen model.
//
// It serves two masters. As the local console for raw byte output it draws
// picture files on the local screen the way the PC's console driver did. As a
// model of the caller's ANSI terminal it turns the bytes the door sent back
// into a screen, so that tests can compare the caller's screen cell by cell.
// The two profiles differ only where the PC console and BBS terminals differ.
//
// Bytes are taken one at a time; a sequence cut between two Write calls is
// carried over, so a picture may arrive in parts split anywhere.
//
// Escape sequences (ESC [ params final), defaults in brackets:
//   H f  cursor to row;col [1;1], clamped to the screen
//   A B  cursor up / down n [1], stopping at the top / bottom row
//   C D  cursor forward / back n [1], stopping at column 80 / 1
//   s u  save / restore the cursor position
//   J    PC console: any J clears the whole screen (or the window) in the
//        current attribute and homes the cursor, the parameter is not looked
//        at. Terminal: 0 erases from the cursor to the end, 1 from the start
//        to the cursor, 2 clears and homes (as BBS terminals do).
//   K    PC console: erase from the cursor to the end of the line.
//        Terminal: 0 to the end, 1 from the start, 2 the whole line.
//   m    0 reset to 07h, 1 bright foreground, 5 blink, 7 reverse, 8 concealed,
//        22 25 27 28 switch those off, 30-37 / 40-47 foreground / background
//        (ANSI colour order: ANSI 1 red is PC 4, ANSI 4 blue is PC 1, ...),
//        39 / 49 default foreground / background. Others are ignored.
//   h l  mode 7 (with or without "?" or "="): wrap at the end of the line on
//        / off. Every other mode (video modes) is ignored.
//   n p  device status report, key reassignment: ignored (no answer is sent
//        from here). Key reassignment strings in quotes are skipped whole.
// Any other final byte, a sequence with intermediate bytes or a private
// marker (other than for h / l), and an ESC followed by anything but "[" are
// dropped without drawing anything. Numbers are clamped at 9999 and at most 16
// parameters are kept; a sequence longer than 256 bytes is read to its final
// byte and dropped, and a quoted string left open for that long is given up
// (the text after it is drawn). ESC inside a sequence starts a new one; any
// other control byte inside a sequence ends it (dropped) and then acts as a
// plain byte; a byte of 7Fh or above ends it and is dropped with it.
//
// Plain bytes: 07h rings (counted by the screen), 08h cursor left (stops at
// column 1), 09h cursor to the next tab stop (columns 9, 17, ..., 73, then 80;
// nothing is erased), 0Ah line feed (same column, next row, scrolling at the
// bottom), 0Dh column 1. Every other byte is drawn as its CP437 glyph by the
// PC console (control codes included, as the PC's video BIOS does); the
// terminal profile ignores the remaining control codes 00h-1Fh.
//
// Wrap: the PC console wraps at once after column 80 (writing the bottom
// right corner scrolls the screen); the terminal waits for the next character.
//
// Scrolling and clearing act on rows 1-25: the PC console knows nothing of a
// program's text window, and the caller's screen has none. `use_window`
// confines them to the screen's text window instead.
//
// The console keeps an attribute of its own (the screen's current attribute
// is taken over when the console is made and is never changed by it): text,
// blanks, erased cells and lines scrolled in all take the console's attribute.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/screen/text_screen.h"

namespace lt::platform {

class AnsiConsole {
 public:
  enum class Profile { kPcConsole, kTerminal };
  struct Options {
    Profile profile = Profile::kPcConsole;
    bool use_window = false;
  };

  explicit AnsiConsole(TextScreen& screen) : AnsiConsole(screen, Options{}) {}
  AnsiConsole(TextScreen& screen, Options options);

  void Write(std::string_view bytes);
  // Forgets a sequence half received.
  void Reset();

  // The attribute the console draws in now.
  std::uint8_t Attr() const;

 private:
  using Handler = void (AnsiConsole::*)();
  static constexpr int kMaxParams = 16;
  static constexpr int kMaxParamValue = 9999;
  static constexpr int kMaxSequence = 256;
  static const std::array<Handler, 0x3F> kSequences;  // final bytes 40h..7Eh

  enum class State { kGround, kEscape, kCsi, kCsiString };

  void Plain(std::uint8_t ch);
  void Sequence(std::uint8_t ch);
  // The parts of a sequence: the byte after ESC, a quoted string, ESC [ ...
  void AfterEscape(std::uint8_t ch);
  void InQuotes(std::uint8_t ch);
  void InCsi(std::uint8_t ch);
  void Dispatch(std::uint8_t final_byte);
  void StartSequence();

  // Parameter n (0-based), or `fallback` when absent or 0.
  int Count(int n, int fallback) const;
  int Param(int n) const { return n < param_count_ ? params_[static_cast<std::size_t>(n)] : 0; }

  int Top() const;
  int Bottom() const;
  void Draw(std::uint8_t ch);
  void LineFeed();
  void Goto(int row, int col);

  // Sequence handlers.
  void CursorPosition();
  void CursorUp();
  void CursorDown();
  void CursorForward();
  void CursorBack();
  void SaveCursor();
  void RestoreCursor();
  void EraseDisplay();
  void EraseLine();
  void SelectGraphic();
  void SetMode();
  void ResetMode();
  void Ignore();

  TextScreen& screen_;
  Options options_;

  State state_ = State::kGround;
  std::array<int, kMaxParams> params_{};
  int param_count_ = 0;     // parameters seen so far (the one being read included)
  bool private_ = false;    // "?", "=", ">" or "<" came first
  bool intermediate_ = false;
  int length_ = 0;          // bytes of the sequence so far

  // Graphic rendition, in ANSI colour numbers.
  int fg_ = 7, bg_ = 0;
  bool bold_ = false, blink_ = false, reverse_ = false, concealed_ = false;

  bool wrap_ = true;                       // mode 7
  bool pending_ = false;                   // terminal: a byte was drawn in column 80
  int pending_row_ = 0, pending_col_ = 0;  // where it was
  int saved_row_ = 1, saved_col_ = 1;
};

}  // namespace lt::platform
