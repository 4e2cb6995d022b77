// LT_SETUP: the sysop's editor for LETRTIDE.CFG and DOORINFO.DAT. It runs in
// the current directory on the sysop's terminal, takes no arguments, and
// always ends with exit status 0.

#include <cstdio>
#include <exception>
#include <string>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/line.h"
#include "platform/machine.h"
#include "platform/poll_waiter.h"
#include "platform/terminal_console.h"
#include "platform/text_screen.h"
#include "setup/setup_form.h"
#include "setup/termination.h"

namespace {

// After the terminal is given back, the last screen (screen 61, or the
// missing-library message) is printed as plain text, so that it stays in
// view as it would on the PC's screen.
void PrintLastScreen(const lt::platform::TextScreen& screen) {
  std::string out;
  int last_row = 0;
  for (int row = 1; row <= lt::platform::TextScreen::kRows; ++row) {
    if (screen.RowText(row).find_first_not_of(' ') != std::string::npos) last_row = row;
  }
  for (int row = 1; row <= last_row; ++row) {
    std::string text = screen.RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    out += lt::platform::Cp437ToUtf8(text);
    out += '\n';
  }
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
}

int Run() {
  using namespace lt;
  auto console = platform::TerminalConsole::Open();
  if (!console) {
    std::fputs("LT_SETUP edits LETRTIDE.CFG on the sysop's terminal: run it from a terminal.\n",
               stderr);
    return 0;
  }
  setup::InstallTerminationHandlers();
  platform::TextScreen screen;
  platform::NoLine line;
  platform::SystemClock clock;
  platform::PollWaiter waiter(*console, screen, *console, line);
  platform::Machine machine{screen, *console, line, clock, waiter};

  const setup::SetupOutcome outcome = setup::RunSetup(machine);
  console->Present(screen);
  console->Close();
  if (outcome.keep_screen) PrintLastScreen(screen);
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
