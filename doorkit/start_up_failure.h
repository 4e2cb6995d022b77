#pragma once
// What a visit that could not start leaves behind, so that no start-up
// failure is silent:
//
//   - an entry in BaseName + ".ERR": the failure report's two lines (the
//     error code, the last procedure), then one line in plain words from
//     DoorKit::StartUpProblem, with the node:
//       Lettertide ERROR 53 on 03-15-2026 at 10:00:00
//       Last Precedure Was: ParaInitialize
//       Node 2: the drop file /bbs/drop/node2/DOOR.SYS is not there: ...
//     (an unknown node reads "Node unknown: ..."). Control characters in
//     the line (a board's argument could carry CR LF) become "?".
//   - for a caller on a line, this plain text (no ANSI: the terminal is not
//     known yet), sent before the line is closed; the line is opened for it
//     when start-up had not opened it yet:
//       CR LF "Sorry, " GameTitle " is not available right now. Please tell
//       the sysop." CR LF
//     after which the line is held kNoticeHoldSeconds (a key or the caller's
//     hang-up ends that sooner), so that the caller reads it before the
//     board takes the line back;
//   - the exit status kStartUpFailedStatus (RunDoor), so the board can tell.
//
// DoorKit::StartUpProblem is set by start-up before each step that can fail
// (and more precisely by the checks that find a fault) and emptied once
// start-up is done; the usage request empties it too (the sysop asked for a
// screen: no failure). A failure while it is not empty is a start-up failure.

#include <string>
#include <string_view>

#include "doorkit/door_kit.h"

namespace lt::doorkit {

inline constexpr int kStartUpFailedStatus = 1;
inline constexpr double kNoticeHoldSeconds = 3.0;

// The plain-words line of the error file entry (without CR LF).
std::string StartUpProblemLine(const DoorKit& door);

// The plain words for a configuration of `lines` lines, fewer than the
// file's 13: which lines are missing and what to do. Start-up and the game's
// own read of the configuration report a short file the same way.
std::string ShortConfigurationProblem(const DoorKit& door, std::size_t lines);

// The text for the caller.
std::string CallerNotice(const DoorKit& door);

// A value from outside (an argument, a line of a file) as a plain-words line
// shows it: in double quotes, cut to 80 characters.
std::string Quoted(std::string_view value);

// Writes the entry (the code, `last_procedure`, the plain-words line); where
// the error file cannot be written, to standard error or the system log
// (RecordForSysop). Then tells the caller when one is expected. Marks the
// visit as one that could not start.
void ReportStartUpFailure(DoorKit& door, int code, const std::string& last_procedure);

// Sends the caller's notice when a caller is expected (DoorKit::CallerExpected),
// opening the line for it when needed; never throws.
void TellCaller(DoorKit& door);

}  // namespace lt::doorkit
