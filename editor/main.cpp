// LT_EDIT: the sysop's editor for the door's data files: the quotations
// (LETRTIDE.QTS), the month's callers (LETRTIDE.DAT) and the champions
// (LETRTIDE.CHP). It runs in the current directory on the sysop's terminal
// only, takes no arguments, and always ends with exit status 0.

#include "editor/editor_menu.h"
#include "sysopkit/console_program.h"

int main() {
  try {
    return lt::sysopkit::RunOnTerminal(
        "LT_EDIT edits the door's data files on the sysop's terminal: run it from a terminal.",
        [](lt::platform::Machine& machine) {
          // The missing-library message, the first row of the screen, stays
          // in view.
          const lt::editor::EditorOutcome outcome = lt::editor::RunEditor(machine);
          return outcome.keep_screen ? 1 : 0;
        });
  } catch (...) {
    return 0;
  }
}
