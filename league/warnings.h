#pragma once
// LT_LEAGUE's entries in the door's error file LETRTIDE.ERR, in the door's
// form: "Lettertide WARNING on mm-dd-yyyy at hh:mm:ss", then the line.

#include <string>

#include "platform/system/clock.h"

namespace lt::league {

// Appends the entry; an error file that cannot be written is passed over.
void AppendLeagueEntry(platform::Clock& clock, const std::string& kind, const std::string& text);

}  // namespace lt::league
