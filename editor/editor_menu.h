#pragma once
// LT_EDIT's menu (screen 80): each data file with its state, Q, C and H for
// the three sections, Esc to leave. The program works in the current
// directory on the sysop's console and draws its screens from LETRTIDE.SLB,
// as the setup program does (a missing library shows the setup program's
// message and ends the program).

#include "platform/machine.h"

namespace lt::editor {

struct EditorOutcome {
  // The screen at the end is meant to stay in view (the missing-library
  // message).
  bool keep_screen = false;
};

// The whole program on a machine; never throws.
EditorOutcome RunEditor(platform::Machine& machine);

}  // namespace lt::editor
