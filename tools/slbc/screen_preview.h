#pragma once
// Previews of library screens: drawing a text onto a text-screen model as the
// door would (tokens filled with sample values), and turning a model into an
// ANSI picture for a terminal.

#include <map>
#include <string>
#include <string_view>

#include "platform/text_screen.h"

namespace lt::tools {

// Sample values for the door's token words (GAMENAME, VERSION, ... FN; ADJ
// the minutes to midnight as digits).
std::map<std::string, std::string> SampleTokenValues();

// Draws a text the way the door shows a screen: local window rows 1-23, the
// colours 7 on 0 and, with `clear`, the window cleared and the cursor at the
// top left first (without, the cells outside what the text draws stay); ESC F 0-15 sets
// the foreground and 16 clears the window, ESC B 0-7 the background, ESC J n
// writes n blanks, ESC P moves the cursor, any other ESC is dropped and the
// byte after it drawn; "@...@" is filled from `values` (a centred value that
// does not fit starts at the field's left; a token without a known word shows
// the previous token's value, blanks at first, as the door does).
void DrawDoorPreview(platform::TextScreen& screen, std::string_view text,
                     const std::map<std::string, std::string>& values, bool clear = true);

// The whole model as an ANSI picture: colours as SGR sequences, every row
// placed with a cursor position, characters as UTF-8 glyphs or, with `cp437`,
// as the raw PC bytes.
std::string ScreenToAnsi(const platform::TextScreen& screen, bool cp437);

}  // namespace lt::tools
