// Direct-write drawing of screen-library texts onto the text-screen model.
#include "draw/screen_draw.h"

#include <cstdint>
#include <string>

#include "common/screen_library.h"
#include "common/screen_text.h"

namespace lt::draw {

namespace {

// Draws a library text piece by piece and provides the two full-screen views built on that. Run
// gathers ordinary text in pending_ and flushes it before acting on a command, so text appears at
// the position and in the colours that held when it was read. DrawSetupText makes a new drawer for
// each text, so no position or colour carries over.
class SetupDrawer {
 public:
  explicit SetupDrawer(platform::TextScreen& screen) : screen_(screen) {}

  void Run(std::string_view text) {
    using Kind = common::ScreenPiece::Kind;
    common::ScreenTextLexer lexer(text, common::ScreenDialect::kDirect);
    while (const auto piece = lexer.Next()) {
      if (piece->kind == Kind::kText) {
        pending_ += piece->bytes;
        continue;
      }
      Flush();
      switch (piece->kind) {
        case Kind::kForeground:
          fg_ = common::ScreenColour(piece->a);
          break;
        case Kind::kBackground:
          bg_ = common::ScreenColour(piece->a);
          break;
        case Kind::kBlanks:
          Draw(std::string(static_cast<std::size_t>(piece->a), ' '));
          break;
        case Kind::kPosition:
          row_ = piece->a;
          col_ = piece->b;
          break;
        case Kind::kStrayEsc:
          // Not a command: the ESC is dropped and the byte after it drawn.
          pending_ += piece->bytes.substr(1);
          break;
        case Kind::kText:
        case Kind::kToken:  // the direct dialect has none
        case Kind::kCut:
          break;
      }
    }
    // Text after the last command has no later command to flush it.
    Flush();
  }

 private:
  // Foreground 20 on background 1 gives 4, 0x10 and the blink bit 0x80, together 0x94.
  std::uint8_t Attr() const {
    const int fg = fg_ % 16;
    const int bg = bg_ % 16;
    return static_cast<std::uint8_t>(fg | bg << 4 | (fg_ >= 16 ? 0x80 : 0));
  }

  void Draw(const std::string& run) {
    // An empty run leaves before the position is touched, so a row or column of 0 stays 0 until
    // something is really drawn.
    if (run.empty()) return;
    if (row_ < 1) row_ = 1;
    if (col_ < 1) col_ = 1;
    screen_.PutText(row_, col_, run, Attr());
    // Counts the whole run even where it is cut off: five characters from column 79 leave the
    // column at 84.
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
  // The text is read completely before drawing starts, so a failed read leaves no half-drawn
  // screen.
  DrawSetupText(screen, common::ReadScreenText(path, n, share));
}

void ShowMissingLibrary(platform::TextScreen& screen, std::string_view base_name) {
  ClearAll(screen);
  std::string message(base_name);
  message += ".SLB file does not exist and is needed to run.";
  screen.PutText(1, 1, message, 0x07);
  screen.MoveCursor(2, 1);
}

}  // namespace lt::draw
