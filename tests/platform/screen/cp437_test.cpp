#include "platform/screen/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace lt::platform {
namespace {

TEST(Cp437Test, KnownGlyphs) {
  const std::pair<int, char32_t> cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x0D, U'\u266A'},
      {0x1A, U'\u2192'}, {0x1F, U'\u25BC'}, {0x20, U' '},      {0x41, U'A'},
      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9E, U'\u20A7'},
      {0xB0, U'\u2591'}, {0xC9, U'\u2554'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'},
      {0xE6, U'\u00B5'}, {0xFA, U'\u00B7'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const auto& [code, cp] : cases) {
    EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(code)), cp) << code;
  }
}

TEST(Cp437Test, EveryCodeHasItsOwnGlyphAndMapsBack) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    const char32_t cp = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(seen.insert(cp).second) << "duplicate glyph for " << code;
    EXPECT_EQ(UnicodeToCp437(cp), code);
  }
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);  // the euro sign is not on the PC
}

TEST(Cp437Test, Utf8Encoding) {
  std::string out;
  AppendUtf8(out, U'A');
  AppendUtf8(out, U'\u00E9');
  AppendUtf8(out, U'\u2554');
  AppendUtf8(out, U'\U0001F600');
  AppendUtf8(out, static_cast<char32_t>(0xD800));
  AppendUtf8(out, static_cast<char32_t>(0x110000));
  EXPECT_EQ(out, "A\xC3\xA9\xE2\x95\x94\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(Cp437ToUtf8("\x01Hi\xC9"), "\xE2\x98\xBAHi\xE2\x95\x94");
  EXPECT_EQ(Cp437ToUtf8(std::string_view("\0", 1)), " ");
}

}  // namespace
}  // namespace lt::platform
