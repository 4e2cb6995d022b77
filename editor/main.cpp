// LT_EDIT: the sysop's editor for the door's data files: the quotations
// (LETRTIDE.QTS), the month's callers (LETRTIDE.DAT) and the champions
// (LETRTIDE.CHP). It runs in the current directory on the sysop's terminal
// only, takes no arguments, and always ends with exit status 0.

#include <cstdio>
#include <string>

#include "editor/editor_menu.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/line.h"
#include "platform/machine.h"
#include "platform/poll_waiter.h"
#include "platform/terminal_console.h"
#include "platform/text_screen.h"
#include "setup/termination.h"

namespace {

int Run() {
  using namespace lt;
  auto console = platform::TerminalConsole::Open();
  if (!console) {
    std::fputs("LT_EDIT edits the door's data files on the sysop's terminal: run it from a terminal.\n",
               stderr);
    return 0;
  }
  setup::InstallTerminationHandlers();
  platform::TextScreen screen;
  platform::NoLine line;
  platform::SystemClock clock;
  platform::PollWaiter waiter(*console, screen, *console, line);
  platform::Machine machine{screen, *console, line, clock, waiter};

  const editor::EditorOutcome outcome = editor::RunEditor(machine);
  console->Present(screen);
  console->Close();
  // The missing-library message stays in view after the terminal is given
  // back: it is the first row of the screen.
  if (outcome.keep_screen) {
    std::string text = screen.RowText(1);
    text.erase(text.find_last_not_of(' ') + 1);
    std::fputs((platform::Cp437ToUtf8(text) + "\n").c_str(), stdout);
  }
  return 0;
}

}  // namespace

int main() {
  try {
    return Run();
  } catch (...) {
    return 0;
  }
}
