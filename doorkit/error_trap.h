#pragma once
// The error trap: where every run-time failure of a visit ends up.
//
// Run-time failures are platform::BasicError exceptions carrying the BASIC
// error code. The trap's "try the failed statement again" for a lock held by
// another node (code 70 in multi-node operation, up to 25 times a second
// apart) is DoorKit::RetryShared around the file operation; a failure that
// reaches the trap is final. Then:
//   - start-up stages (ErrorStage > 0): the local screen is cleared in 7 on 0
//     and the stage's screen is shown (1: 10, 2: 13, 3: 15, 4: 16, 8: 17,
//     10: 11; other stages show nothing); the door ends;
//   - otherwise the failure report: 23 empty lines in 0 on 0 on both screens,
//     the code's text and "Please notify SYSOP of program failure in " +
//     GameTitle in 15 on 0, two lines appended to BaseName + ".ERR", and the
//     end through CloseCommPort. The report is made once a visit: a failure
//     inside it goes straight to CloseCommPort.
//
//   A failure while start-up is under way (DoorKit::StartUpProblem not
//   empty) is also made known: the stage screen's or the report's entry in
//   the error file gets a third line in plain words, a caller on a line gets
//   a plain notice, and the program exits non-zero (start_up_failure.h).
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

namespace lt::doorkit {

// The screen of a start-up stage, or 0 for a stage that has none.
int StageScreen(int stage);

// The failure report's text for an error code.
std::string FailureText(int code);

// The error routine for a failure with `code` that nothing retried. Also
// called directly by start-up for the usage request and a missing drop file.
[[noreturn]] void ErrorRoutine(DoorKit& door, int code);

// "<GameTitle> <kind> on <mm-dd-yyyy> at <hh:mm:ss>", the first line of an
// entry of the error file (kind "ERROR <code>" or "WARNING").
std::string ErrorFileHeading(DoorKit& door, const std::string& kind);

// Appends `entry` (whole lines, each ended by CR LF) to BaseName + ".ERR";
// opened shared in multi-node operation, a lock retried as any file's.
void AppendErrorFile(DoorKit& door, const std::string& entry);

// Appends `entry` to BaseName + ".ERR"; where that file cannot be written
// the entry (and why the file could not take it) goes to the sysop another
// way: standard error when it is not the caller's line, else the system log
// (platform/system/sysop_report.h). Never throws.
void RecordForSysop(DoorKit& door, const std::string& entry);

// The same words, straight to standard error or the system log.
void TellSysopElsewhere(const DoorKit& door, const std::string& entry);

// The third line of a run-time failure's entry, in plain words: the node,
// what the failure said of itself (DoorKit::FailureWhat: the file and what
// is wrong), and what to do about it for its code:
//   Node 1: LETRTIDE.DAT: Permission denied (error 70): the door runs as the
//   user bbs: let that user write the file and its directory (chown or chmod)
std::string RunTimeProblemLine(const DoorKit& door, int code);

// A warning entry in BaseName + ".ERR": the "WARNING" heading and `text` as
// one line. A warning that cannot be written is dropped: it never stops the
// visit.
void AppendWarning(DoorKit& door, const std::string& text);

// The failure report (once a visit), then CloseCommPort.
[[noreturn]] void FailureReport(DoorKit& door, int code);

// Runs a whole visit under the trap. A failure escaping `visit` runs the
// error routine after the stack has unwound; `door.hooks` is cleared first,
// since the game's objects went with the stack. Failures that are not
// BasicErrors count as code 7 (out of memory) or 51 (internal error). Returns
// true when the trap ended the visit (a stage screen or the failure report),
// false when the visit ended by itself. The line is closed either way.
bool RunWithErrorTrap(DoorKit& door, const std::function<void()>& visit);

}  // namespace lt::doorkit
