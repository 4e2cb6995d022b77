#pragma once
// The PC a program runs on: its text screen, keyboard, the caller's line, the
// clock, and the way it waits. Production code builds one from the real parts
// (terminal presenter, serial or FOSSIL line, system clock); a test builds one
// from a memory screen, a recording line, a settable clock and fake waiting.

#include "platform/line/line.h"
#include "platform/screen/text_screen.h"
#include "platform/system/clock.h"
#include "platform/system/waiter.h"
#include "platform/terminal/keyboard.h"

namespace lt::platform {

struct Machine {
  TextScreen& screen;
  Keyboard& keyboard;
  Line& line;
  Clock& clock;
  Waiter& waiter;
};

}  // namespace lt::platform
