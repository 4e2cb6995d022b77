// The error file LETRTIDE.ERR: its entries, and the sysop's other ways of
// hearing of a failure when it cannot be written.

#include "doorkit/error_file.h"

#include "platform/files/basic_error.h"
#include "platform/files/files.h"
#include "platform/system/sysop_report.h"
#include "platform/system/user_name.h"

namespace lt::doorkit {

std::string ErrorFileHeading(DoorKit& door, const std::string& kind) {
  platform::Clock& clock = door.machine.clock;
  return door.GameTitle + " " + kind + " on " + clock.Date() + " at " +
         platform::TimeHhMmSs(clock.Seconds());
}

void AppendErrorFile(DoorKit& door, const std::string& entry) {
  const std::string path = door.BaseName + ".ERR";
  const platform::Share share =
      door.Config.MultiNode ? platform::Share::kRead : platform::Share::kNone;
  door.RetryShared([&] {
    platform::File file = platform::File::Open(path, platform::OpenMode::kAppend, share);
    file.Append(entry);
    file.Close();
  });
}

void TellSysopElsewhere(const DoorKit& door, const std::string& entry) {
  platform::ReportToSysop(door.BaseName, entry, door.Line.LineDescriptor);
}

void RecordForSysop(DoorKit& door, const std::string& entry) {
  try {
    AppendErrorFile(door, entry);
  } catch (const platform::BasicError& e) {
    TellSysopElsewhere(door, entry + door.BaseName + ".ERR could not be written either (" + e.what() +
                                 "): let the door's user " + platform::ProgramUserName() +
                                 " write it\r\n");
  }
}

void AppendWarning(DoorKit& door, const std::string& text) {
  try {
    AppendErrorFile(door, ErrorFileHeading(door, "WARNING") + "\r\n" + text + "\r\n");
  } catch (const platform::BasicError&) {
  }
}

}  // namespace lt::doorkit
