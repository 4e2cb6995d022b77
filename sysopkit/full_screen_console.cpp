#include "sysopkit/full_screen_console.h"

#include "draw/screen_draw.h"
#include "platform/files/basic_error.h"
#include "sysopkit/keys.h"
#include "sysopkit/termination.h"

namespace lt::sysopkit {

void FullScreenConsole::ShowScreen(int n, bool clear) {
  try {
    draw::ShowSetupScreen(machine_.screen, library_, n, clear);
  } catch (const platform::BasicError& e) {
    if (e.code() == platform::error_code::kFileNotFound) {
      draw::ShowMissingLibrary(machine_.screen, kBaseName);
      throw ProgramEnd{true};
    }
    // 62: the library is there but does not hold this screen whole. The
    // screens are help and frames; the form works without them.
    if (e.code() == platform::error_code::kInputPastEnd) return;
    throw ProgramEnd{false};
  }
}

void FullScreenConsole::ShowHelp(int n) {
  ClearHelpArea();
  ShowScreen(n, false);
}

void FullScreenConsole::PrintAt(int row, int col, std::string_view text, std::uint8_t attr) {
  machine_.screen.PutText(row, col, text, attr);
}

void FullScreenConsole::ClearArea(int top, int left, int bottom, int right) {
  machine_.screen.ScrollUp(top, left, bottom, right, 0, 0x07);
}

void FullScreenConsole::ClearScreen() {
  platform::TextScreen& s = machine_.screen;
  s.SetAttr(0x07);
  s.Fill(1, 1, platform::TextScreen::kRows, platform::TextScreen::kCols, platform::Cell{' ', 0x07});
  s.MoveCursor(1, 1);
}

platform::Region FullScreenConsole::Save(int top, int left, int bottom, int right) const {
  return machine_.screen.Save(top, left, bottom, right);
}

void FullScreenConsole::Restore(const platform::Region& region) { machine_.screen.Restore(region); }

int FullScreenConsole::ReadKey() {
  // A terminal that has gone away (hung up without a signal) wakes the wait
  // at once, every time, without a key: after that many empty wake-ups in
  // one second the program ends instead of spinning.
  constexpr int kDeadWakeups = 1000;
  int empty = 0;
  double since = machine_.clock.Seconds();
  for (;;) {
    if (TerminationRequested()) throw ProgramEnd{false};
    const std::string k = machine_.keyboard.ReadKey();
    if (!k.empty()) return KeyNumber(k);
    const double now = machine_.clock.Seconds();
    if (now - since >= 1.0 || now < since) {
      since = now;
      empty = 0;
    } else if (++empty >= kDeadWakeups) {
      throw ProgramEnd{false};
    }
    // Blocks until the keyboard may have a key, or a second at most: a
    // termination signal that arrives just before the wait is then acted on
    // within a second (one wake-up a second costs next to nothing).
    machine_.waiter.Wait(1.0);
  }
}

void FullScreenConsole::Bell() { machine_.screen.Write("\a"); }

void FullScreenConsole::PauseTicks(int ticks) {
  machine_.waiter.Sleep(static_cast<double>(ticks) / kTicksPerSecond);
}

}  // namespace lt::sysopkit
