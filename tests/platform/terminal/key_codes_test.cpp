#include "platform/terminal/key_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lt::platform {
namespace {

namespace k = curses_key;
using namespace std::string_literals;

std::string Ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

TEST(KeyCodes, CursesKeysToPcCodes) {
  const struct {
    int key;
    std::string code;
  } cases[] = {
      // The sysop keys and their Ctrl twins.
      {k::F(1), "\0;"s},
      {k::F(2), "\0<"s},
      {k::F(7), "\0A"s},
      {k::F(10), "\0D"s},
      {k::F(25 + 3), "\0a"s},  // Ctrl-F4
      {k::F(25 + 6), "\0d"s},  // Ctrl-F7
      // F11/F12 and the shifted, Ctrl-Shift and Alt function keys.
      {k::F(11), Ext(0x85)},
      {k::F(12), Ext(0x86)},
      {k::F(13), Ext(0x54)},
      {k::F(22), Ext(0x5D)},
      {k::F(24), Ext(0x88)},
      {k::F(36), Ext(0x8A)},
      {k::F(37), Ext(0x5E)},
      {k::F(49), "\0h"s},
      {k::F(58), Ext(0x71)},
      {k::F(60), Ext(0x8C)},
      {k::F(61), ""},
      {k::F(0), ""},
      // Cursor and editing keys, on the keypad and shifted too.
      {k::kUp, "\0H"s},
      {k::kDown, "\0P"s},
      {k::kLeft, "\0K"s},
      {k::kRight, "\0M"s},
      {k::kHome, "\0G"s},
      {k::kEnd, "\0O"s},
      {k::kPpage, "\0I"s},
      {k::kNpage, "\0Q"s},
      {k::kIc, "\0R"s},
      {k::kDc, "\0S"s},
      {k::kA1, "\0G"s},
      {k::kC3, "\0Q"s},
      {k::kSleft, "\0K"s},
      {k::kSr, "\0H"s},
      {k::kSdc, "\0S"s},
      {k::kBtab, Ext(0x0F)},
      {k::kBackspace, "\b"},
      {k::kEnter, "\r"},
      {k::kB2, ""},
      {k::kMax, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PcCodeForCursesKey(c.key), std::string(c.code.data(), c.code.size()))
        << "key " << c.key;
  }
}

TEST(KeyCodes, TerminalDefinedKeysByName) {
  const struct {
    const char* name;
    std::string code;
  } cases[] = {
      {"kLFT5", "\0s"s},  // Ctrl-Left: the door takes its "s" for Delete
      {"kRIT5", "\0t"s},   {"kHOM5", "\0w"s},   {"kEND5", "\0u"s},   {"kPRV5", Ext(0x84)},
      {"kNXT5", "\0v"s},   {"kUP5", Ext(0x8D)}, {"kDN6", Ext(0x91)}, {"kUP3", Ext(0x98)},
      {"kDC3", Ext(0xA3)}, {"kIC7", Ext(0xA2)}, {"kUP", "\0H"s},     {"kDN2", "\0P"s},
      {"kUP9", ""},        {"kUP55", ""},       {"kXYZ5", ""},       {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PcCodeForKeyName(c.name), c.code) << c.name;
}

TEST(KeyCodes, CharactersAreTheirCp437Byte) {
  EXPECT_EQ(PcCodeForChar(U'a'), "a");
  EXPECT_EQ(PcCodeForChar(13), "\r");
  EXPECT_EQ(PcCodeForChar(9), "\t");
  EXPECT_EQ(PcCodeForChar(27), "\x1b");
  EXPECT_EQ(PcCodeForChar(3), "\x03");          // Ctrl-C is a key like any other
  EXPECT_EQ(PcCodeForChar(0x7F), "\b");         // what terminals send for Backspace
  EXPECT_EQ(PcCodeForChar(0), Ext(0x03));       // Ctrl-2
  EXPECT_EQ(PcCodeForChar(U'\u00e9'), "\x82");  // é
  EXPECT_EQ(PcCodeForChar(U'\u2592'), "\xb1");  // medium shade
  EXPECT_EQ(PcCodeForChar(U'\u20ac'), "");      // the euro sign is not in CP437
}

TEST(KeyCodes, AltLetterTableCoversTheAlphabet) {
  // Row by row of the PC keyboard, the scan codes run on from key to key.
  const std::string rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  const int first[] = {0x10, 0x1E, 0x2C};
  for (int r = 0; r < 3; ++r) {
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      const char32_t upper = static_cast<char32_t>(rows[r][i]);
      const std::string expected = Ext(first[r] + static_cast<int>(i));
      EXPECT_EQ(AltCodeForChar(upper), expected) << rows[r][i];
      EXPECT_EQ(AltCodeForChar(upper + 32), expected) << rows[r][i];
    }
  }
  EXPECT_EQ(AltCodeForChar(U'k'), "\0%"s);
  EXPECT_EQ(AltCodeForChar(U'c'), "\0."s);
  EXPECT_EQ(AltCodeForChar(U'r'), "\0\x13"s);
  EXPECT_EQ(AltCodeForChar(U'1'), Ext(0x78));
  EXPECT_EQ(AltCodeForChar(U'0'), Ext(0x81));
  EXPECT_EQ(AltCodeForChar(13), Ext(0x1C));
  EXPECT_EQ(AltCodeForChar(27), "");
  EXPECT_EQ(AltCodeForChar(U'\u00e9'), "");
}

std::vector<TermInput> Chars(std::u32string_view text) {
  std::vector<TermInput> out;
  for (char32_t c : text) out.push_back(TermInput::Char(c));
  return out;
}

std::vector<TermInput> Join(std::vector<TermInput> a, const std::vector<TermInput>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

using Keys = std::vector<std::string>;

TEST(DecodeKeys, EscapeAloneAndAltKeys) {
  EXPECT_EQ(DecodeKeys(Chars(U"\x1b")), Keys{"\x1b"});
  EXPECT_EQ(DecodeKeys(Chars(U"\x1bk")), Keys{"\0%"s});
  EXPECT_EQ(DecodeKeys(Chars(U"\x1b"
                             "C\x1br")),
            (Keys{"\0."s, "\0\x13"s}));
  EXPECT_EQ(DecodeKeys(Chars(U"a\x1b")), (Keys{"a", "\x1b"}));
  // Esc twice is two Escs; the second can still start an Alt key.
  EXPECT_EQ(DecodeKeys(Chars(U"\x1b\x1b")), (Keys{"\x1b", "\x1b"}));
  EXPECT_EQ(DecodeKeys(Chars(U"\x1b\x1bk")), (Keys{"\x1b", "\0%"s}));
  // Esc before a key without an Alt form: both stand alone.
  EXPECT_EQ(DecodeKeys(Chars(U"\x1b\x01")), (Keys{"\x1b", "\x01"}));
  EXPECT_EQ(DecodeKeys(Chars(U"\x1b\u00e9")), (Keys{"\x1b", "\x82"}));
}

TEST(DecodeKeys, EscapeBeforeAKeyIsItsAltForm) {
  EXPECT_EQ(DecodeKeys({TermInput::Char(27), TermInput::Key(k::F(1))}), Keys{"\0h"s});
  EXPECT_EQ(DecodeKeys({TermInput::Char(27), TermInput::Key(k::kUp)}), Keys{Ext(0x98)});
  EXPECT_EQ(DecodeKeys({TermInput::Char(27), TermInput::Key(k::kEnter)}), (Keys{"\x1b", "\r"}));
}

TEST(DecodeKeys, UnknownEscapeSequencesAreDroppedWhole) {
  // CSI with parameters and SS3, as terminals send keys their description
  // lacks; what follows them is kept.
  EXPECT_EQ(DecodeKeys(Chars(U"\x1b[1;9Px")), Keys{"x"});
  EXPECT_EQ(DecodeKeys(Chars(U"\x1b[200~ab")), (Keys{"a", "b"}));
  EXPECT_EQ(DecodeKeys(Chars(U"\x1bOzq")), Keys{"q"});
  // A sequence cut short by the end of the input is dropped as well.
  EXPECT_EQ(DecodeKeys(Chars(U"\x1b[1;5")), Keys{});
  // Not a sequence after all: Alt-[ or Alt-O.
  EXPECT_EQ(DecodeKeys(Chars(U"\x1b[")), Keys{Ext(0x1A)});
  EXPECT_EQ(DecodeKeys(Chars(U"\x1bO")), Keys{Ext(0x18)});
  EXPECT_EQ(DecodeKeys(Chars(U"\x1bO\r")), (Keys{Ext(0x18), "\r"}));
}

TEST(DecodeKeys, KeysAndCharactersInOrder) {
  const auto inputs = Join(Chars(U"q"), {TermInput::Key(k::F(7)), TermInput::Key(0x1000, "kLFT5"),
                                         TermInput::Key(0x1001, "kFOO"), TermInput::Key(k::kB2),
                                         TermInput::Char(0x20AC), TermInput::Char(0x7F)});
  EXPECT_EQ(DecodeKeys(inputs), (Keys{"q", "\0A"s, "\0s"s, "\b"}));
  EXPECT_TRUE(DecodeKeys({}).empty());
}

}  // namespace
}  // namespace lt::platform
