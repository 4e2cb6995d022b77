// make_picture: turns the readable source of the opening picture into the
// two ANSI files the door sends at the start of a visit.
//   make_picture SOURCE OUT.ANS OUT.ASC
// The source is written like a screen of the library (data/screens/README.md)
// and is drawn onto a text screen; each row is then sent as a cursor
// position, colour changes (ESC [ ... m) and the PC characters, cut after
// its last visible cell. The picture starts with ESC [2J (the door drops
// that one, other viewers use it) and ends with a line feed that the door
// never shows. The .ASC file gets the colours a monochrome screen shows.
// Exit status: 0 done, 1 refused or failed, 2 wrong command line.

#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "common/screen_source.h"
#include "draw/screen_draw.h"
#include "platform/files/files.h"
#include "platform/screen/text_screen.h"

namespace {

using lt::platform::Cell;
using lt::platform::TextScreen;

// Rows the door's window holds; the status lines below are never drawn on.
constexpr int kPictureRows = 23;
// PC colour number to the ANSI colour digit.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// What a monochrome screen shows: grey, bright white and dark grey on
// black; a coloured background becomes black on grey (reverse).
std::uint8_t Monochrome(std::uint8_t attr) {
  int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  if (bg != 0) return 0x70;
  if (fg >= 1 && fg <= 7) fg = 7;
  if (fg >= 9) fg = 15;
  return static_cast<std::uint8_t>(fg);
}

bool Visible(const Cell& c) { return !((c.ch == ' ' || c.ch == 0) && (c.attr & 0x70) == 0); }

std::string Encode(const TextScreen& screen, bool mono) {
  std::string out = "\x1B[0m\x1B[2J";
  for (int row = 1; row <= kPictureRows; ++row) {
    int last = 0;
    for (int col = 1; col <= TextScreen::kCols; ++col) {
      if (Visible(screen.At(row, col))) last = col;
    }
    if (last == 0) continue;
    out += "\x1B[" + std::to_string(row) + ";1H";
    int current = -1;
    for (int col = 1; col <= last; ++col) {
      const Cell cell = screen.At(row, col);
      const std::uint8_t attr = mono ? Monochrome(cell.attr) : cell.attr;
      if (attr != current) {
        const int fg = attr & 0x0F;
        out += "\x1B[0;";
        if (fg >= 8) out += "1;";
        out += std::to_string(30 + kAnsiColour[fg & 7]) + ";" +
               std::to_string(40 + kAnsiColour[(attr >> 4) & 7]) + "m";
        current = attr;
      }
      // Control codes would act on the caller's terminal instead of showing.
      out += cell.ch < 0x20 || cell.ch == 0x7F ? ' ' : static_cast<char>(cell.ch);
    }
  }
  out += "\x1B[0m\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_picture SOURCE OUT.ANS OUT.ASC\n";
    return 2;
  }
  const std::string source_path = argv[1];
  std::ifstream in(source_path, std::ios::binary);
  if (!in) {
    std::cerr << source_path << ": cannot be read\n";
    return 1;
  }
  std::ostringstream source;
  source << in.rdbuf();
  try {
    // The compiler checks the picture like a door screen: CP437 characters
    // only, nothing past column 80, nothing on rows 24-25 or at the last
    // cell of row 23 (which would scroll the caller's screen). The number in
    // the name it is given means nothing here.
    const lt::common::CompiledScreen compiled =
        lt::common::CompileScreenSource("1-opening-picture.scr", source.str());
    if (compiled.text.find('@') != std::string::npos) {
      std::cerr << source_path << ": an \"@\" would be sent as it is; the picture has no tokens\n";
      return 1;
    }
    TextScreen screen;
    screen.Fill(1, 1, TextScreen::kRows, TextScreen::kCols, Cell{' ', 0x07});
    lt::draw::DrawSetupText(screen, compiled.text);
    lt::platform::WriteFileAtomic(argv[2], Encode(screen, false));
    lt::platform::WriteFileAtomic(argv[3], Encode(screen, true));
  } catch (const lt::common::SourceError& e) {
    std::cerr << source_path;
    if (e.line() > 0) std::cerr << ":" << e.line() << ":" << e.column();
    std::cerr << ": " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "make_picture: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
