#pragma once
// The error trap: where every run-time failure of a visit ends up.
//
// Run-time failures are platform::BasicError exceptions carrying the BASIC
// error code. The trap's "try the failed statement again" for a lock held by
// another node (code 70 in multi-node operation, up to 25 times a second
// apart) is DoorKit::RetryShared around the file operation; a failure that
// reaches the trap is final. Then:
//   - a start-up failure (a StartUpFailure: its stage; any other failure
//     during start-up: the stage recorded in ErrorStage) of a stage above 0:
//     the local screen is cleared in 7 on 0 and the stage's screen is shown
//     (the table in start_up_failure.h; other stages show nothing); the door
//     ends;
//   - otherwise the failure report: 23 empty lines in 0 on 0 on both screens,
//     the code's text and "Please notify SYSOP of program failure in " +
//     GameTitle in 15 on 0, two lines appended to BaseName + ".ERR", and the
//     end through CloseCommPort. The report is made once a visit: a failure
//     inside it goes straight to CloseCommPort.
//
//   A start-up failure with plain words is also made known: the stage
//   screen's or the report's entry in the error file gets a third line in
//   those words, a caller on a line gets a plain notice, and the program
//   exits non-zero (start_up_failure.h).
//
//   LETRTIDE.ERR entry (CR LF after each line):
//     <GameTitle> ERROR <code> on <mm-dd-yyyy> at <hh:mm:ss>
//     Last Precedure Was: <LastProcedure as the report began>
//     Node <n>: <the file and what is wrong>: <what to do>
//   (the third line, in plain words, as start-up failures have theirs; see
//   RunTimeProblemLine). Where the error file cannot be written, the entry
//   goes to standard error or the system log (RecordForSysop).
//
// Every way out ends the program by throwing ProgramEnd.

#include <functional>
#include <string>

#include "doorkit/door_kit.h"
#include "doorkit/error_file.h"
#include "doorkit/start_up_failure.h"

namespace lt::doorkit {

// The failure report's text for an error code.
std::string FailureText(int code);

// What the trap knows of a failure that nothing retried: its code, and the
// start-up stage it fell in with the plain words of a start-up failure
// (start_up_failure.h); kNone and no words for a failure of the visit.
struct Failure {
  int code;
  StartUpStage stage;
  std::string words;
};

// The error routine: the stage's screen (the table in start_up_failure.h)
// or the failure report; with words, what a visit that could not start
// leaves behind.
[[noreturn]] void ErrorRoutine(DoorKit& door, const Failure& failure);

// The third line of a run-time failure's entry, in plain words: the node,
// what the failure said of itself (DoorKit::FailureWhat: the file and what
// is wrong), and what to do about it for its code:
//   Node 1: LETRTIDE.DAT: Permission denied (error 70): the door runs as the
//   user bbs: let that user write the file and its directory (chown or chmod)
std::string RunTimeProblemLine(const DoorKit& door, int code);

// The failure report (once a visit), then CloseCommPort.
[[noreturn]] void FailureReport(DoorKit& door, const Failure& failure);

// Runs a whole visit under the trap. A failure escaping `visit` runs the
// error routine after the stack has unwound; `door.hooks` is cleared first,
// since the game's objects went with the stack. Failures that are not
// BasicErrors count as code 7 (out of memory) or 51 (internal error). Returns
// true when the trap ended the visit (a stage screen or the failure report),
// false when the visit ended by itself. The line is closed either way.
bool RunWithErrorTrap(DoorKit& door, const std::function<void()>& visit);

}  // namespace lt::doorkit
