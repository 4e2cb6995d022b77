#pragma once
// Previews of library screens: drawing a text onto a text-screen model as the
// door would (tokens filled with sample values), and turning a model into an
// ANSI picture for a terminal.

#include <map>
#include <string>
#include <string_view>

#include "common/screen_text.h"
#include "platform/screen/text_screen.h"

namespace lt::tools {

// Sample values for the door's tokens (ADJ the minutes to midnight as digits).
std::map<common::ScreenToken, std::string> SampleTokenValues();

// Draws a text on the local screen exactly as the door's ShowScreen does on a
// colour screen, starting from the colours 7 on 0 in the door's window (rows
// 1-23): with `clear`, the window cleared and the cursor at the top left first
// (without, the cells the text does not draw stay). ESC F 0-15 sets the
// foreground and 16 clears the window, ESC B 0-7 the background, ESC J n
// writes n blanks, ESC P moves the cursor; tokens are filled from `values` as
// common::ScreenTokenField fits them (a token without a word shows blanks).
void DrawDoorPreview(platform::TextScreen& screen, std::string_view text,
                     const std::map<common::ScreenToken, std::string>& values, bool clear = true);

// The whole model as an ANSI picture: colours as SGR sequences, every row
// placed with a cursor position, characters as UTF-8 glyphs or, with `cp437`,
// as the raw PC bytes.
std::string ScreenToAnsi(const platform::TextScreen& screen, bool cp437);

}  // namespace lt::tools
