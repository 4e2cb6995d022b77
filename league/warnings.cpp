#include "league/warnings.h"

#include "platform/files/basic_error.h"
#include "platform/files/files.h"

namespace lt::league {

void AppendLeagueEntry(platform::Clock& clock, const std::string& kind, const std::string& text) {
  try {
    platform::File f =
        platform::File::Open("LETRTIDE.ERR", platform::OpenMode::kAppend, platform::Share::kNone);
    f.Append("Lettertide " + kind + " on " + clock.Date() + " at " +
             platform::TimeHhMmSs(clock.Seconds()) + "\r\nLT_LEAGUE: " + text + "\r\n");
    f.Close();
  } catch (const platform::BasicError&) {
  }
}

}  // namespace lt::league
