/*
 * Interprets a library screen's text and paints it on the text screen. Plain bytes gather in
 * pending_ until an ESC or the end of the text, then go out as one run at the current position and
 * colours. ESC F and ESC B set the colours, ESC P the row and column, and ESC J draws a run of
 * blanks; each takes its arguments as raw bytes. ShowSetupScreen joins the optional clearing, the
 * library read and the drawing.
 */
#include "setup/screen_draw.h"

#include <cstdint>
#include <string>

#include "common/screen_library.h"

namespace lt::setup {

namespace {

constexpr char kEsc = 0x1B;

// The digit '0' has to become 0: its code, 48, would count as 16 or more in Attr and make the text
// blink.
int ColourByte(char c) {
  return c == '0' ? 0 : static_cast<unsigned char>(c);
}

class SetupDrawer {
 public:
  explicit SetupDrawer(platform::TextScreen& screen) : screen_(screen) {}

  void Run(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
      const char b = text[i];
      if (b != kEsc) {
        pending_.push_back(b);
        ++i;
        continue;
      }
      // The waiting run belongs to the old position and colours, so it is drawn before the command
      // changes them.
      Flush();
      const std::size_t left = text.size() - i - 1;  // bytes after the ESC
      if (left == 0) break;                          // lone ESC at the end
      const char cmd = text[i + 1];
      switch (cmd) {
        case 'F':
          // A command cut short by the end of the text ends the drawing; what came before it is
          // already on the screen.
          if (left < 2) return;
          fg_ = ColourByte(text[i + 2]);
          i += 3;
          break;
        case 'B':
          if (left < 2) return;
          bg_ = ColourByte(text[i + 2]);
          i += 3;
          break;
        case 'J': {
          if (left < 2) return;
          const int n = static_cast<unsigned char>(text[i + 2]);
          Draw(std::string(static_cast<std::size_t>(n), ' '));
          i += 3;
          break;
        }
        case 'P':
          if (left < 3) return;
          row_ = static_cast<unsigned char>(text[i + 2]);
          col_ = static_cast<unsigned char>(text[i + 3]);
          i += 4;
          break;
        default:
          // Not a command: the ESC is dropped and the byte after it drawn.
          pending_.push_back(cmd);
          i += 2;
          break;
      }
    }
    Flush();
  }

 private:
  // Foregrounds from 16 up are the low 16 colours with the blink bit: foreground 20 on background
  // 1 gives 4 + 0x10 + 0x80 = 0x94.
  std::uint8_t Attr() const {
    const int fg = fg_ % 16;
    const int bg = bg_ % 16;
    return static_cast<std::uint8_t>(fg | bg << 4 | (fg_ >= 16 ? 0x80 : 0));
  }

  void Draw(const std::string& run) {
    if (run.empty()) return;
    // Rows and columns count from 1, but both start at 0 until an ESC P arrives.
    if (row_ < 1) row_ = 1;
    if (col_ < 1) col_ = 1;
    screen_.PutText(row_, col_, run, Attr());
    col_ += static_cast<int>(run.size());
  }

  void Flush() {
    Draw(pending_);
    pending_.clear();
  }

  platform::TextScreen& screen_;
  std::string pending_;
  int row_ = 0, col_ = 0;
  int fg_ = 0, bg_ = 0;
};

void ClearAll(platform::TextScreen& screen) {
  screen.SetAttr(0x07);
  screen.Fill(1, 1, platform::TextScreen::kRows, platform::TextScreen::kCols, platform::Cell{' ', 0x07});
  screen.MoveCursor(1, 1);
}

}  // namespace

void DrawSetupText(platform::TextScreen& screen, std::string_view text) {
  SetupDrawer(screen).Run(text);
}

void ShowSetupScreen(platform::TextScreen& screen, std::string_view path, int n, bool clear,
                     platform::Share share) {
  if (clear) ClearAll(screen);
  DrawSetupText(screen, common::ReadScreenText(path, n, share));
}

void ShowMissingLibrary(platform::TextScreen& screen, std::string_view base_name) {
  ClearAll(screen);
  std::string message(base_name);
  message += ".SLB file does not exist and is needed to run.";
  screen.PutText(1, 1, message, 0x07);
  screen.MoveCursor(2, 1);
}

}  // namespace lt::setup
