#pragma once
// The door program around one visit: the real machine, the signal handling,
// the error trap and the exit status. The program's main is
//
//   int main(int argc, char** argv) {
//     return lt::doorkit::RunDoor(argc, argv, [](lt::doorkit::DoorKit& door) {
//       ... the game's entry: identity, door.hooks, door.StartUp(), the visit
//     }, version_line);
//   }
//
// In this order:
//   0. The sysop's questions (--help, -h, -?, /?, --version; doorkit/
//      command_line.h): the usage text (doorkit/usage.h) or `version_line()`
//      on standard output, exit status 0, and nothing else: no signal
//      handling, no terminal, no line, no file.
//   1. SIGHUP and SIGTERM become a lost carrier, SIGPIPE is ignored
//      (platform/system/hangup_signals.h), before any terminal is touched.
//   2. The arguments go to the door kit as they are (doorkit/command_line.h
//      takes them apart). With the word SPY (and no socket on standard
//      input) the program is the sysop's spy instead (doorkit/spy_command.h)
//      and no visit runs.
//   3. The sysop's terminal: standard input and output are the caller's line
//      in a FOSSIL run, so the command line decides before anything is read:
//      with FOSSIL among its words, and neither LOCAL nor the lone "?" (which
//      run locally), or with a socket on standard input, the local console is
//      headless; otherwise it is the terminal on standard input/output when
//      they are one (TerminalConsole), else headless. With the caller on
//      standard input/output a standard error that is the caller's line too
//      is pointed at /dev/null: nothing may reach the caller's screen that
//      way.
//   4. The machine: that console, the serial line (UART or FOSSIL on Open),
//      the system clock and the poll waiter; the door kit around it. Starting
//      LT_SETUP / LT_EDIT closes the sysop's terminal first (and opens it
//      again when the start fails). A headless console offers the sysop's
//      console on LTNODE<n>.SOCK once start-up knows the node
//      (doorkit/sysop_console.h); it is closed, an attached spy told why,
//      when the visit ends or another program starts in the door's place.
//   5. The game's entry runs under the error trap (doorkit/error_trap.h).
//      The entry must not leave its game object in door.hooks beyond its own
//      life: RunDoor clears door.hooks before the trap runs.
//   6. With no line, SIGHUP / SIGTERM end the visit at the next local key
//      read, as a lost carrier (exit reason 8).
//   7. When the trap ended the visit (a start-up screen or the failure
//      report) on the sysop's terminal, the local screen's text stays on the
//      terminal after it is given back, as the PC left it on its screen.
// The exit status is 0 for every visit that ran, whatever its end, and
// kStartUpFailedStatus (doorkit/start_up_failure.h) for one that could not
// start; nothing is written to standard error.

#include <functional>
#include <string>

#include "doorkit/door_kit.h"

namespace lt::doorkit {

// `version_line`: what --version prints (its line end included).
int RunDoor(int argc, char** argv, const std::function<void(DoorKit&)>& game_entry,
            const std::function<std::string()>& version_line);

}  // namespace lt::doorkit
