// The opening picture: BaseName + ".ANS" for colour callers, ".ASC" for
// monochrome ones, sent to the caller as it is and drawn on the local screen
// by our ANSI console (the PC console's rules), in 23 parts and a remainder so
// that an "S" can stop it between parts.

#include <algorithm>
#include <cstdint>
#include <string>

#include "doorkit/door_kit.h"
#include "platform/files/files.h"
#include "platform/screen/ansi_console.h"
#include "platform/screen/text_screen.h"

namespace lt::doorkit {

namespace {

constexpr int kParts = 23;
constexpr double kPauseSeconds = 5.0;
// A picture is a screenful of ANSI art, a few kilobytes. Anything beyond this
// is not a picture (a file put there by mistake): only its first part is
// read, so that it cannot exhaust memory.
constexpr std::uint64_t kMaxPictureBytes = 4u * 1024u * 1024u;

const std::string kClearSequence = "\x1B[2J";

// The rows under the door's text window (the sysop's status lines): the
// picture's own cursor moves can reach them, so they are put back afterwards.
class StatusRowsGuard {
 public:
  explicit StatusRowsGuard(platform::TextScreen& screen)
      : screen_(screen),
        first_(screen.WindowBottom() + 1),
        saved_(screen.Save(first_, 1, platform::TextScreen::kRows, platform::TextScreen::kCols)) {}

  // Puts the rows back when the picture has changed them.
  void Repair() {
    if (first_ > platform::TextScreen::kRows) return;
    const platform::Region now =
        screen_.Save(first_, 1, platform::TextScreen::kRows, platform::TextScreen::kCols);
    if (!(now == saved_)) screen_.Restore(saved_);
  }

 private:
  platform::TextScreen& screen_;
  int first_;
  platform::Region saved_;
};

bool IsStop(const std::string& key) { return key == "S" || key == "s"; }

}  // namespace

void DoorKit::DisplayAnsAsc() {
  LastProcedure = "DisplayAnsAsc";
  std::string path;
  if (DisplayMode == 1) {
    path = BaseName + ".ANS";
  } else if (DisplayMode == 2) {
    path = BaseName + ".ASC";
  } else {
    return;
  }
  if (!platform::FileExists(path)) return;

  PrintAt(1, 1, 16, 0, 0);

  // The whole file but its last byte, which is never shown.
  std::string text;
  const platform::Share share = Config.MultiNode ? platform::Share::kRead : platform::Share::kNone;
  RetryShared([&] {
    const platform::File file = platform::File::Open(path, platform::OpenMode::kRead, share);
    const std::uint64_t size = file.Size();
    const std::uint64_t shown = size == 0 ? 0 : std::min(size - 1, kMaxPictureBytes);
    text = file.ReadAt(0, static_cast<std::size_t>(shown));
  });
  LastProcedure = "DisplayAnsAsc";

  // Both screens were cleared above: the picture's first clear is dropped.
  if (const std::size_t at = text.find(kClearSequence); at != std::string::npos) {
    text.erase(at, kClearSequence.size());
  }

  const std::size_t part = text.size() / kParts;
  const std::size_t rest = text.size() - part * kParts;

  platform::TextScreen& screen = machine.screen;
  StatusRowsGuard status_rows(screen);
  // The local console: scrolling and clearing stay inside the door's text
  // window, so a picture cannot push the status lines away.
  platform::AnsiConsole console(screen, {platform::AnsiConsole::Profile::kPcConsole, true});

  for (int k = 0; k < kParts; ++k) {
    const std::string_view piece(text.data() + static_cast<std::size_t>(k) * part, part);
    // With a caller on line the local key is read and dropped: only the
    // caller stops the picture. In local mode the sysop does.
    InText = machine.keyboard.ReadKey();
    if (LocalMode == 0) {
      CheckCarrier();
      InText = SerialPort();
    }
    Write(ScreenWrite().Picture(console, piece));
    status_rows.Repair();
    if (IsStop(InText)) return;
  }
  if (rest > 0) {
    const std::string_view piece(text.data() + part * kParts, rest);
    Write(ScreenWrite().Picture(console, piece).CheckingCarrier());
    status_rows.Repair();
  }

  TimeDelay(kPauseSeconds, -1);
  ScrollTen();
}

}  // namespace lt::doorkit
