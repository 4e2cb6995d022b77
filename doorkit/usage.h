#pragma once
// What the door prints on standard output when the sysop asks a Linux
// program's questions (doorkit/command_line.h: --help, -h, -?, /?,
// --version): the usage text, or the game's version line. Nothing else runs
// then: no line is opened, no file read or written.
//
// The usage text is plain ASCII, one option or word to a line, the same
// words as the usage screen (LETRTIDE ?, library screen 10).

#include <string>
#include <string_view>

namespace lt::doorkit {

std::string UsageText();

// Writes all of `text` to standard output; false when it could not.
bool WriteStandardOutput(std::string_view text);

}  // namespace lt::doorkit
