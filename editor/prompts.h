#pragma once
// LT_EDIT's questions and messages, in the help area of its screens: a
// question on rows 18-19 above the answers of screen 93, a message on its own
// with "Press a key." Both wait for one key.

#include <string>

#include "sysopkit/full_screen_console.h"

namespace lt::editor {

// True only for "Y" or "y"; every other key is no.
bool Confirm(sysopkit::FullScreenConsole& console, const std::string& line1,
             const std::string& line2 = {});

// Shows the message (up to two lines of 74 characters) and waits for a key.
void Tell(sysopkit::FullScreenConsole& console, const std::string& line1, const std::string& line2 = {});

}  // namespace lt::editor
