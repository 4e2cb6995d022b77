#pragma once
// The PC's character set (code page 437) as Unicode, for showing the text
// screen on a UTF-8 terminal and in readable dumps.
//
// Codes 1..31 and 127 map to the glyphs the PC's video adapter draws for them
// (smileys, card suits, arrows, the house), not to control characters; code 0
// and code 255 are drawn blank by the PC and map to U+0020 and U+00A0.

#include <cstdint>
#include <string>
#include <string_view>

namespace lt::platform {

// The Unicode code point of the glyph the PC shows for a CP437 code.
char32_t Cp437ToUnicode(std::uint8_t code);

// The CP437 code whose glyph is `cp`, or -1 when the PC has none. Where two
// codes share a glyph (U+0020 for 0 and 32) the printable one wins.
int UnicodeToCp437(char32_t cp);

// Appends `cp` encoded as UTF-8. Code points the encoding cannot carry
// (surrogates, anything above U+10FFFF) are written as U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

// A run of CP437 bytes as UTF-8 text.
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace lt::platform
