#pragma once
// LETRTIDE SPY [n] (or SPY -N n): the sysop's terminal attached to the console of a door
// running headless in this directory (doorkit/sysop_console.h).
//
// With a node number, that node's console; without one, the one door that
// offers its console here (with none: says so; with several: lists them and
// asks for a number). The door's local screen, its two status lines
// included, is drawn by the same terminal presenter as a local run and kept
// current; the sysop's keys go to the door as local keys (F1, F2, F7 and the
// chat's typing, F10, Alt-K). Ctrl-] detaches and leaves the visit running.
// One sysop at a time: a second one is told who is attached. When the visit
// ends, or the door dies, the spy says so and ends.
//
// Everything is said on standard output after the terminal is given back.
// Exit status 0 when it was attached, 1 when it could not attach.

#include "doorkit/command_line.h"

namespace lt::doorkit {

// Runs the spy in the current directory for a command line that holds the
// word SPY; returns the exit status.
int RunSpy(const CommandLine& command);

}  // namespace lt::doorkit
