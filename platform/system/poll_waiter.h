#pragma once
// The real waiter: sends what the line has gathered (Line::Push), shows the
// local screen, then blocks in poll() on the
// keyboard's and the line's descriptors until one may have input or the time
// is up. It never spins; with no descriptor at all it simply sleeps.
//
// The parts are held by reference and asked for their descriptors on every
// wait, because the line is opened (and its descriptor known) only after the
// waiter has been built.

#include "platform/line/line.h"
#include "platform/screen/presenter.h"
#include "platform/screen/text_screen.h"
#include "platform/system/waiter.h"
#include "platform/terminal/keyboard.h"

namespace lt::platform {

class PollWaiter final : public Waiter {
 public:
  PollWaiter(Presenter& presenter, TextScreen& screen, Keyboard& keyboard, Line& line)
      : presenter_(presenter), screen_(screen), keyboard_(keyboard), line_(line) {}

  // Presents, then polls the keyboard and the line for at most `seconds`
  // (rounded up to whole milliseconds). Returns early when a descriptor
  // becomes readable (or hangs up) or a signal arrives; a hang-up signal that
  // came just before the wait began ends it at once too.
  void Wait(double seconds) override;
  // Presents, then sleeps the whole `seconds`, watching no input. A signal
  // (a terminal resize, say) does not cut the pause short; a hang-up signal
  // (platform/hangup_signals.h) does.
  void Sleep(double seconds) override;

 private:
  Presenter& presenter_;
  TextScreen& screen_;
  Keyboard& keyboard_;
  Line& line_;
};

// Whole milliseconds for a poll() timeout: rounded up, so a wait is never
// shorter than asked (any positive time is at least 1 ms); 0 for zero,
// negative or NaN; capped at INT_MAX.
int TimeoutMillis(double seconds);

}  // namespace lt::platform
