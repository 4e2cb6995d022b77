// The end of a visit: the log entry, giving the line back, and the end of
// the program.

#include <string>

#include "common/config_file.h"
#include "doorkit/door_kit.h"
#include "doorkit/exit_reason.h"
#include "platform/files/files.h"

namespace lt::doorkit {

std::string ReasonText(int reason) {
  switch (reason) {
    case exit_reason::kNoDayChosen: return "";
    case exit_reason::kAlreadyPlayed: return "Already Played Today";
    case exit_reason::kQuitBeforePlaying: return "Quit Before Playing";
    case exit_reason::kNormalExit: return "Normal Exit";
    case exit_reason::kAnsiAborted: return "None ANSI - Aborted Game";
    case exit_reason::kDeclinedTimeAdjustment: return "Selected No, To Time Adjustment";
    case exit_reason::kNoInputTimeOut: return "No-Input Time-Out";
    case exit_reason::kCarrierDropped: return "Carrier Dropped";
    case exit_reason::kTimeLimitExceeded: return "Time Limit Exceeded";
    case exit_reason::kForcedOffBySysop: return "Forced Off By Sysop";
    case exit_reason::kMaintenanceStuck: return "Maintenance Timed Out";
    default: return "Exit Code " + std::to_string(reason);
  }
}

void DoorKit::UserLogOff(int reason) {
  LastProcedure = "UserLogOff";
  if (!Config.LogWanted()) return;
  const std::string entry = std::string(58, '=') + "\r\n" + LogInLine + "\r\n" + "OUT: " +
                            platform::TimeHhMm(machine.clock.Seconds()) + " " + ReasonText(reason) +
                            "\r\n";
  const std::string path = BaseName + ".LOG";
  // Multi-node: other nodes are kept from writing while the entry goes in.
  const platform::Share share = Config.MultiNode ? platform::Share::kWrite : platform::Share::kNone;
  RetryShared([&] {
    platform::File log = platform::File::Open(path, platform::OpenMode::kAppend, share);
    log.Append(entry);
    log.Close();
  });
}

void DoorKit::CloseCommPort() {
  LastProcedure = "CloseCommPort";
  if (Line.PortOpen == -1) {
    machine.line.Close();
    Line.PortOpen = 0;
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
