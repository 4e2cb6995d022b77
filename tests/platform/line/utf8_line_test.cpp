// A UTF-8 caller: the door's CP437 out as UTF-8, the caller's UTF-8 back as
// CP437, broken input dropped without holding on to it.

#include "platform/line/utf8_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen/cp437.h"

namespace lt::platform {
namespace {

std::string In(Utf8Receiver& rx, const std::string& bytes) {
  std::vector<std::uint8_t> out;
  for (const char c : bytes) rx.Feed(static_cast<std::uint8_t>(c), out);
  return std::string(out.begin(), out.end());
}

TEST(Utf8Send, HighCodesBecomeTheirGlyphsAndControlsStay) {
  std::string out;
  AppendCp437AsUtf8(out, "\x1B[1;1H\xC9\xCD\xBB\r\n\x07\x7F");
  EXPECT_EQ(out, "\x1B[1;1H\u2554\u2550\u2557\r\n\x07\u2302");
  // No FFh byte goes out, whatever is sent.
  std::string all;
  for (int b = 0; b < 256; ++b) AppendCp437AsUtf8(all, std::string(1, static_cast<char>(b)));
  EXPECT_EQ(all.find('\xFF'), std::string::npos);
}

TEST(Utf8Send, EveryHighCodeComesBackFromTheCallersSide) {
  for (int b = 0x80; b < 256; ++b) {
    std::string utf8;
    AppendCp437AsUtf8(utf8, std::string(1, static_cast<char>(b)));
    Utf8Receiver rx;
    EXPECT_EQ(In(rx, utf8), std::string(1, static_cast<char>(b))) << b;
  }
}

TEST(Utf8Receiver, KeysAndBrokenInput) {
  struct Case {
    const char* what;
    std::string in;
    std::string cp437;
  };
  const Case cases[] = {
      {"ASCII and escape sequences", "ab\x1B[A\r", "ab\x1B[A\r"},
      {"e acute", "\xC3\xA9", "\x82"},
      {"a box corner", "\xE2\x95\x94", "\xC9"},
      {"no CP437 form: dropped", "a\xE2\x82\xAC" "b", "ab"},                // euro sign
      {"four-byte character: dropped", "a\xF0\x9F\x98\x80" "b", "ab"},     // emoji
      {"a glyph of a control code: dropped", "a\xE2\x98\xBA" "b", "ab"},   // smiley = 01h
      {"stray continuation bytes", "a\x80\xBF" "b", "ab"},
      {"cut short by ASCII", "a\xC3" "b", "ab"},
      {"cut short by a new lead", "\xE2\x95\xC3\xA9", "\x82"},
      {"overlong form", "\xC0\xAF\xE0\x80\xAF" "x", "x"},
      // e acute in three bytes and a box corner in four decode to CP437
      // characters: only their overlong form keeps them out.
      {"overlong form of a CP437 character", "\xE0\x83\xA9\xF0\x82\x95\x94" "x", "x"},
      {"surrogate", "\xED\xA0\x80" "x", "x"},
      {"bytes never in UTF-8", "\xF5\xFE\xFF" "x", "x"},
  };
  for (const Case& c : cases) {
    Utf8Receiver rx;
    EXPECT_EQ(In(rx, c.in), c.cp437) << c.what;
  }
}

}  // namespace
}  // namespace lt::platform
