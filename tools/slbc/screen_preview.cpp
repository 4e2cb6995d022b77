#include "tools/slbc/screen_preview.h"

#include <cstdint>

#include "platform/cp437.h"
#include "tools/slbc/screen_source.h"

namespace lt::tools {

namespace {

constexpr char kEsc = 0x1B;
constexpr int kDoorWindowBottom = 23;

int ColourByte(char c) {
  return c == '0' ? 0 : static_cast<unsigned char>(c);
}

// PC colour number to the ANSI colour digit (blue and red, cyan and brown
// swap places).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

std::map<std::string, std::string> SampleTokenValues() {
  return {
      {"GAMENAME", "Lettertide"},
      {"VERSION", "Version 1.00"},
      {"COPYRIGHT", "Copyright (C) The Lettertide developers"},
      {"BBSTYPE", "Generic"},
      {"COMMENT", "A sample comment line"},
      {"ADJ", "30"},
      {"CONFIGSYSOP", "Pat Sample"},
      {"CONFIGBBS", "The Sample Harbour BBS"},
      {"BBS", "The Sample Harbour BBS"},
      {"SYSOP", "Pat Sample"},
      {"FN", "LETRTIDE"},
  };
}

void DrawDoorPreview(platform::TextScreen& screen, std::string_view text,
                     const std::map<std::string, std::string>& values, bool clear) {
  screen.SetWindow(1, kDoorWindowBottom);
  screen.SetAttr(0x07);
  if (clear) screen.ClearWindow();
  int fg = 7, bg = 0;
  auto apply = [&] { screen.SetAttr(static_cast<std::uint8_t>(fg | bg << 4)); };
  std::string value;  // the previous token's value, kept as the door keeps it
  std::string run;
  auto flush = [&] {
    screen.Write(run);
    run.clear();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char b = text[i];
    if (b == '@') {
      flush();
      std::size_t close = text.find('@', i + 1);
      if (close == std::string_view::npos) close = text.size() - 1;
      const std::string_view token = text.substr(i, close - i + 1);
      const std::string_view word = TokenWord(token);
      if (!word.empty()) {
        const auto it = values.find(std::string(word));
        value = it == values.end() ? std::string() : it->second;
      }
      if (word == "ADJ") {
        screen.Write(value);
      } else {
        std::string field(token.size(), ' ');
        std::size_t start = 0;
        if (token.find('~') != std::string_view::npos && value.size() < token.size()) {
          start = (token.size() - value.size() + 1) / 2 - 1;
        }
        for (std::size_t k = 0; k < value.size() && start + k < field.size(); ++k) field[start + k] = value[k];
        screen.Write(field);
      }
      i = close + 1;
      continue;
    }
    if (b != kEsc) {
      run.push_back(b);
      ++i;
      continue;
    }
    flush();
    const std::size_t left = text.size() - i - 1;
    if (left == 0) break;
    const char cmd = text[i + 1];
    if ((cmd == 'F' || cmd == 'B' || cmd == 'J') && left >= 2) {
      const int v = ColourByte(text[i + 2]);
      if (cmd == 'F' && v <= 15) {
        fg = v;
        apply();
      } else if (cmd == 'F' && v == 16) {
        screen.ClearWindow();
      } else if (cmd == 'B' && v <= 7) {
        bg = v;
        apply();
      } else if (cmd == 'J') {
        screen.Write(std::string(static_cast<unsigned char>(text[i + 2]), ' '));
      }
      i += 3;
    } else if (cmd == 'P' && left >= 3) {
      screen.MoveCursor(static_cast<unsigned char>(text[i + 2]), static_cast<unsigned char>(text[i + 3]));
      i += 4;
    } else if (cmd == 'F' || cmd == 'B' || cmd == 'J' || cmd == 'P') {
      break;  // cut off at the end of the text
    } else {
      ++i;  // only the ESC is dropped; the next byte is taken as it comes
    }
  }
  flush();
}

std::string ScreenToAnsi(const platform::TextScreen& screen, bool cp437) {
  std::string out = "\x1b[0m\x1b[2J";
  int last_attr = -1;
  for (int row = 1; row <= platform::TextScreen::kRows; ++row) {
    out += "\x1b[" + std::to_string(row) + ";1H";
    for (int col = 1; col <= platform::TextScreen::kCols; ++col) {
      const platform::Cell cell = screen.At(row, col);
      if (cell.attr != last_attr) {
        const int fg = cell.attr & 0x0F;
        const int bg = (cell.attr >> 4) & 0x07;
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
  out += "\x1b[0m\r\n";
  return out;
}

}  // namespace lt::tools
