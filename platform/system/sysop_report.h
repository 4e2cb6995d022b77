#pragma once
// Words for the sysop that cannot go into the program's error file (it
// cannot be written): they go to standard error when that reaches the sysop,
// else to the system log.
//
// Standard error reaches the sysop unless it is closed, /dev/null (where a
// program with the caller on standard input and output puts it, since under
// some boards it reaches the caller's screen), or the caller's own line
// (`caller_fd`, -1 for none). The system log gets each line as one message
// of the facility "user", level "err", tagged with `tag` and the process id.

#include <string>
#include <string_view>

namespace lt::platform {

// Where ReportToSysop would write `text` (for tests and for what a program
// tells): true for standard error, false for the system log.
bool StandardErrorReachesSysop(int caller_fd);

// Writes `text` (lines ended by CR LF or LF) where the sysop reads it.
void ReportToSysop(std::string_view tag, std::string_view text, int caller_fd);

}  // namespace lt::platform
