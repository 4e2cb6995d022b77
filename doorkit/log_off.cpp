// The end of a visit: the log entry, giving the line back, and the end of
// the program.

#include <string>

#include "common/config_file.h"
#include "doorkit/door_kit.h"
#include "platform/files.h"

namespace lt::doorkit {

std::string ReasonText(int reason) {
  switch (reason) {
    case 0: return "";
    case 2: return "Already Played Today";
    case 3: return "Quit Before Playing";
    case 4: return "Normal Exit";
    case 5: return "None ANSI - Aborted Game";
    case 6: return "Selected No, To Time Adjustment";
    case 7: return "No-Input Time-Out";
    case 8: return "Carrier Dropped";
    case 9: return "Time Limit Exceeded";
    case 10: return "Forced Off By Sysop";
    case 99: return "Maintenance Timed Out";  // another node's monthly update held its lock
    default: return "Exit Code " + std::to_string(reason);
  }
}

void DoorKit::UserLogOff(int reason) {
  LastProcedure = "UserLogOff";
  if (common::UpperCase(LogOption) != "LOG") return;
  const std::string entry = std::string(58, '=') + "\r\n" + LogInLine + "\r\n" + "OUT: " +
                            platform::TimeHhMm(machine.clock.Seconds()) + " " + ReasonText(reason) +
                            "\r\n";
  const std::string path = BaseName + ".LOG";
  // Multi-node: other nodes are kept from writing while the entry goes in.
  const platform::Share share = MultiNode != 0 ? platform::Share::kWrite : platform::Share::kNone;
  RetryShared([&] {
    platform::File log = platform::File::Open(path, platform::OpenMode::kAppend, share);
    log.Append(entry);
    log.Close();
  });
}

void DoorKit::CloseCommPort() {
  LastProcedure = "CloseCommPort";
  if (PortOpen == -1) {
    machine.line.Close();
    PortOpen = 0;
  }
  throw ProgramEnd("CloseCommPort");
}

void DoorKit::ExitGame() {
  if (hooks != nullptr) hooks->ExitGame();
  // Without a game (or a closing routine that came back): log and close.
  UserLogOff(ExitReason);
  CloseCommPort();
}

}  // namespace lt::doorkit
