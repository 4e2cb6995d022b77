#include "tools/slbc/screen_preview.h"

#include <cstdint>

#include "common/screen_text.h"
#include "platform/screen/cp437.h"

namespace lt::tools {

namespace {

constexpr int kDoorWindowBottom = 23;

// PC colour number to the ANSI colour digit (blue and red, cyan and brown
// swap places).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

// A token with no entry here is drawn by DrawDoorPreview with an empty value.
std::map<common::ScreenToken, std::string> SampleTokenValues() {
  using common::ScreenToken;
  return {
      {ScreenToken::kGameName, "Lettertide"},
      {ScreenToken::kVersion, "Version 1.00"},
      {ScreenToken::kCopyright, "Copyright (C) The Lettertide developers"},
      {ScreenToken::kBbsType, "Generic"},
      {ScreenToken::kComment, "A sample comment line"},
      {ScreenToken::kAdj, "30"},
      {ScreenToken::kConfigSysop, "Pat Sample"},
      {ScreenToken::kConfigBbs, "The Sample Harbour BBS"},
      {ScreenToken::kBbs, "The Sample Harbour BBS"},
      {ScreenToken::kSysop, "Pat Sample"},
      {ScreenToken::kFn, "LETRTIDE"},
  };
}

void DrawDoorPreview(platform::TextScreen& screen, std::string_view text,
                     const std::map<common::ScreenToken, std::string>& values, bool clear) {
  using Kind = common::ScreenPiece::Kind;
  // The window stays set on the model after the return.
  screen.SetWindow(1, kDoorWindowBottom);
  screen.SetAttr(0x07);
  if (clear) {
    screen.ClearWindow();
    screen.MoveCursor(1, 1);
  }
  common::ScreenTextLexer lexer(text, common::ScreenDialect::kDoor);
  while (const auto piece = lexer.Next()) {
    switch (piece->kind) {
      case Kind::kText:
        screen.Write(piece->bytes);
        break;
      case Kind::kForeground: {
        // The door's colour change on a colour screen: 0-15 set, 16 clears
        // the window, the rest do nothing locally.
        const int colour = common::ScreenColour(piece->a);
        // The tests are on ScreenColour's result, not on the raw command byte; values above 16
        // fall through both.
        if (colour <= 15) screen.SetForeground(colour);
        if (colour == 16) screen.ClearWindow();
        break;
      }
      case Kind::kBackground: {
        const int colour = common::ScreenColour(piece->a);
        if (colour <= 7) screen.SetBackground(colour);
        break;
      }
      case Kind::kBlanks:
        screen.Write(std::string(static_cast<std::size_t>(piece->a), ' '));
        break;
      case Kind::kPosition:
        screen.MoveCursor(piece->a, piece->b);
        screen.ShowCursor(false);
        break;
      case Kind::kToken: {
        const auto token = common::FindScreenToken(piece->bytes);
        // An unknown token and one without a value both end at values.end(), which is tested
        // before the value is read. The token's bytes go along because the field is fitted to
        // them.
        const auto value = token ? values.find(*token) : values.end();
        screen.Write(common::ScreenTokenField(piece->bytes, token, value == values.end() ? "" : value->second));
        break;
      }
      case Kind::kStrayEsc:
      case Kind::kCut:
        break;
    }
  }
}

std::string ScreenToAnsi(const platform::TextScreen& screen, bool cp437) {
  std::string out = "\x1b[0m\x1b[2J";
  // No attribute byte equals -1, so the first cell always writes its colours.
  int last_attr = -1;
  for (int row = 1; row <= platform::TextScreen::kRows; ++row) {
    // Placing each row by itself avoids relying on how a terminal wraps after column 80.
    out += "\x1b[" + std::to_string(row) + ";1H";
    for (int col = 1; col <= platform::TextScreen::kCols; ++col) {
      const platform::Cell cell = screen.At(row, col);
      if (cell.attr != last_attr) {
        const int fg = cell.attr & 0x0F;
        const int bg = (cell.attr >> 4) & 0x07;
        // The leading 0 resets everything, so bold or blink of the previous cell cannot linger.
        // Attribute 1Eh is foreground 14 on 1 and gives ESC[0;1;33;44m.
        out += "\x1b[0;";
        if (fg >= 8) out += "1;";
        if (cell.attr & 0x80) out += "5;";
        out += std::to_string(30 + kAnsiColour[fg & 7]) + ";" + std::to_string(40 + kAnsiColour[bg]) + "m";
        last_attr = cell.attr;
      }
      if (cp437) {
        // Control codes would act instead of showing; the PC draws 00h blank.
        const std::uint8_t ch = cell.ch;
        out += (ch < 0x20 || ch == 0x7F) ? ' ' : static_cast<char>(ch);
      } else {
        platform::AppendUtf8(out, platform::Cp437ToUnicode(cell.ch));
      }
    }
  }
  // Leaves the terminal in its default colours.
  out += "\x1b[0m\r\n";
  return out;
}

}  // namespace lt::tools
