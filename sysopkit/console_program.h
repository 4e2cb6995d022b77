#pragma once
// A whole-screen program on the sysop's terminal (LT_SETUP, LT_EDIT): the
// terminal taken over, the program run on a machine of that terminal with no
// caller's line, the terminal given back, and what the program keeps in view
// printed as plain text.

#include <functional>

#include "platform/machine.h"
#include "platform/screen/text_screen.h"

namespace lt::sysopkit {

// The program's body; it returns how many rows of its last screen stay in
// view once the terminal is given back (rows 1..n; 0 for none).
using ConsoleProgram = std::function<int(platform::Machine& machine)>;

// Opens the sysop's terminal (without one, writes `no_terminal` and a line
// end to standard error and returns), installs the termination handlers,
// runs `program`, gives the terminal back and prints the rows it keeps,
// blanks at their ends cut. Returns 0, the exit status of these programs.
int RunOnTerminal(const char* no_terminal, const ConsoleProgram& program);

// The last row of `screen` that is not blank (0 when all are): what a program
// keeps that leaves its whole last screen in view.
int LastUsedRow(const platform::TextScreen& screen);

}  // namespace lt::sysopkit
