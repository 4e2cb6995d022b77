#pragma once
// Direct-write drawing of screen-library texts, as the setup program shows its
// screens (and the tools that show them as it does): direct writes to the
// text screen, no cursor movement, no control meaning of any byte. The texts
// are read in the kDirect dialect of common/screen_text.h.
//
// Every screen starts with nothing pending, the position at row 0, column 0
// and the colour 0 on 0. Ordinary bytes collect as pending text; at each ESC
// (and at the end of the text) the pending text is drawn at the position in
// the colour and the column moves right by its length. The commands:
//   ESC 'F' c   foreground = code of c ('0' means 0); 16 and up add blinking
//               (the foreground is then taken modulo 16)
//   ESC 'B' c   background = code of c ('0' means 0), taken modulo 16; 8-15
//               set the blink bit, as in the PC's attribute byte
//   ESC 'J' n   n blanks drawn at once in the colour; the column moves by n
//   ESC 'P' r c position to row r, column c, nothing drawn
//   ESC x       any other x: the ESC is ignored and x is drawn (even when x is
//               itself ESC)
// '@' is drawn like any other character (tokens are the door's).
//
// Decisions:
// - A row or column of 0 (the start of every screen, or a position command
//   with a 0 byte) is taken as 1 when something is drawn: a text with no
//   position command starts at the top left, where the door would put it on
//   a cleared screen.
// - A text that ends inside a command (a lone ESC, "F"/"B"/"J" without their
//   byte, "P" with fewer than two) draws what came before and ignores the cut
//   command.
// - Nothing is ever drawn outside the 80 x 25 model: text past column 80 or
//   on a row outside 1..25 is cut off, while the column still moves on.

#include <string_view>

#include "platform/files/files.h"
#include "platform/screen/text_screen.h"

namespace lt::draw {

// Draws one library text.
void DrawSetupText(platform::TextScreen& screen, std::string_view text);

// Shows screen n of the library at `path`. With `clear`, the screen's colours
// become 7 on 0 and the whole screen is cleared first (cursor to the top
// left). Throws what common::ReadScreenText throws (53 when the library is
// missing, 62 for a damaged or short library); the clear has happened by then.
void ShowSetupScreen(platform::TextScreen& screen, std::string_view path, int n, bool clear,
                     platform::Share share = platform::Share::kNone);

// The message shown when the library is missing: the screen cleared in 7 on
// 0 and base_name + ".SLB file does not exist and is needed to run." at row 1,
// column 1 in 7 on 0; the cursor goes to the start of row 2.
void ShowMissingLibrary(platform::TextScreen& screen, std::string_view base_name);

}  // namespace lt::draw
