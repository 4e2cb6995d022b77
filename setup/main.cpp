// LT_SETUP: the sysop's editor for LETRTIDE.CFG and DOORINFO.DAT. It runs in
// the current directory on the sysop's terminal, takes no arguments, and
// always ends with exit status 0.

#include "setup/setup_form.h"
#include "sysopkit/console_program.h"

int main() {
  try {
    return lt::sysopkit::RunOnTerminal(
        "LT_SETUP edits LETRTIDE.CFG on the sysop's terminal: run it from a terminal.",
        [](lt::platform::Machine& machine) {
          // The last screen (screen 61, or the missing-library message)
          // stays in view as it would on the PC's screen.
          const lt::setup::SetupOutcome outcome = lt::setup::RunSetup(machine);
          return outcome.keep_screen ? lt::sysopkit::LastUsedRow(machine.screen) : 0;
        });
  } catch (...) {
    return 0;
  }
}
