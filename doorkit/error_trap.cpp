// The error routine, the stage screens of start-up and the failure report.

#include "common/screen_numbers.h"
#include "doorkit/error_trap.h"

#include <new>
#include <stdexcept>

#include "doorkit/start_up_failure.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"
#include "platform/system/user_name.h"
#include "platform/system/sysop_report.h"

namespace lt::doorkit {

namespace {

constexpr int kOutOfMemory = 7;
constexpr int kInternalError = 51;
constexpr int kReportBlankLines = 23;
// How ProgramEnd names the end after a start-up stage's screen.
constexpr const char* kStageScreenEnd = "ErrorRoutine";

// Local colours 7 on 0.
void LocalGrey(DoorKit& door) { door.machine.screen.SetAttr(0x07); }

// Gives the line back without the end of the program (after the end has been
// thrown already, or when CloseCommPort itself failed).
void CloseLineQuietly(DoorKit& door) {
  if (door.Line.PortOpen == -1) {
    door.Line.PortOpen = 0;
    door.machine.line.Close();
  }
}

}  // namespace

int StageScreen(int stage) {
  switch (stage) {
    case 1: return common::screen::kUsage;
    case 2: return common::screen::kConfigFailure;
    case 3: return common::screen::kDropfileMissing;
    case 4: return common::screen::kDropfileFailure;
    case 8: return common::screen::kStartupFailure;
    case 10: return common::screen::kUnknownDropfile;
    default: return 0;
  }
}

std::string FailureText(int code) {
  switch (code) {
    case platform::error_code::kDeviceIo: return "Comm Port I/O Error";
    case platform::error_code::kBadFileName: return "Bad file name specified";
    case platform::error_code::kFileNotFound: return "File not found";
    case platform::error_code::kPermissionDenied: return "Permission denied";
    case platform::error_code::kPathNotFound: return "Path Not Found";
    case platform::error_code::kDiskFull: return "Disk Full";
    default: return "Unexplainable Error";
  }
}

void ErrorRoutine(DoorKit& door, int code) {
  const std::string last_procedure = door.LastProcedure;
  // A lock that stayed taken through all its retries: the report, whatever
  // the stage.
  if (code == platform::error_code::kPermissionDenied && door.Config.MultiNode &&
      door.ShareRetries > kMaxShareRetries) {
    FailureReport(door, code);
  }
  // Files are closed by their owners as the stack unwinds.
  LocalGrey(door);
  door.machine.screen.ClearWindow();
  if (door.ErrorStage <= 0) FailureReport(door, code);

  if (const int screen = StageScreen(door.ErrorStage); screen != 0) {
    try {
      door.ShowScreen(screen, 0);
    } catch (const platform::BasicError&) {
      // No screen library to show it from: the cleared screen has to do.
    }
  }
  LocalGrey(door);
  // Unless the sysop asked for the usage screen, the visit could not start.
  if (!door.StartUpProblem.empty()) ReportStartUpFailure(door, code, last_procedure);
  // The line (open only when a stage-8 failure came after the port opening,
  // or for the caller's notice) goes back as found, and the program ends.
  CloseLineQuietly(door);
  throw ProgramEnd(kStageScreenEnd);
}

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

std::string RunTimeProblemLine(const DoorKit& door, int code) {
  using namespace platform::error_code;
  // A failure without words of its own says only its code.
  const std::string bare = "error " + std::to_string(code);
  std::string what = door.FailureWhat == bare ? std::string() : door.FailureWhat;
  if (what.empty()) what = bare + " (" + FailureText(code) + ")";
  std::string advice;
  const bool locked = what.find("locked by another node") != std::string::npos;
  switch (code) {
    case kPermissionDenied:
      advice = locked ? "another node kept the file locked for 25 s: look for a door that hangs on "
                        "another node"
                      : "the door runs as the user " + platform::ProgramUserName() +
                            ": let that user write the file and its directory (chown or chmod)";
      break;
    case kFileNotFound: advice = "put the file back (from the install or a backup)"; break;
    case kPathNotFound: advice = "make the directory, or correct the path with " + door.ProgramPrefix + "_SETUP"; break;
    case kBadFileName: advice = "correct the path with " + door.ProgramPrefix + "_SETUP"; break;
    case kDiskFull: advice = "make room on the disk"; break;
    case kInputPastEnd: advice = "the file is cut short: put it back from a backup or the install"; break;
    case kTooManyFiles: advice = "raise the limit of open files for the door (ulimit -n)"; break;
    case kFileAccess: advice = "the disk would not read or write it: check the disk"; break;
    case kDeviceIo: advice = "the caller's line failed: check the line or the board's hand-over"; break;
    default: break;  // the door's own failures say all in their words
  }
  const std::string node = door.Caller.NodeNumber.empty() ? "Node unknown" : "Node " + door.Caller.NodeNumber;
  std::string line = node + ": " + what + (advice.empty() ? "" : ": " + advice);
  for (char& c : line) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || b == 0xFF) c = '?';
  }
  return line;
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

void FailureReport(DoorKit& door, int code) {
  if (door.FailureReported) door.CloseCommPort();
  door.FailureReported = true;
  const std::string last_procedure = door.LastProcedure;

  try {
    for (int i = 0; i < kReportBlankLines; ++i) door.PrintAt("", -1, -1, 0, 0, 1);
    door.PrintAt(FailureText(code), -1, -1, 15, 0, 1);
    door.PrintAt("Please notify SYSOP of program failure in " + door.GameTitle, -1, -1, 15, 0, 1);

    if (door.StartUpProblem.empty()) {
      RecordForSysop(door, ErrorFileHeading(door, "ERROR " + std::to_string(code)) + "\r\n" +
                               "Last Precedure Was: " + last_procedure + "\r\n" +
                               RunTimeProblemLine(door, code) + "\r\n");
    }
  } catch (const platform::BasicError&) {
    // A second failure during the report: straight to the end.
  }
  // A failure of start-up: the entry gets its plain-words line, and the
  // caller the notice.
  if (!door.StartUpProblem.empty()) ReportStartUpFailure(door, code, last_procedure);
  door.CloseCommPort();
}

bool RunWithErrorTrap(DoorKit& door, const std::function<void()>& visit) {
  int code = 0;
  try {
    visit();
    // A game entry that came back without ending the visit: end it now.
    door.CloseCommPort();
  } catch (const ProgramEnd& end) {
    // Start-up calls the error routine itself for some stages.
    CloseLineQuietly(door);
    return end.where() == kStageScreenEnd || door.FailureReported;
  } catch (const platform::BasicError& e) {
    code = e.code();
    door.FailureWhat = e.what();
  } catch (const std::bad_alloc&) {
    code = kOutOfMemory;
  } catch (...) {
    code = kInternalError;
  }

  door.hooks = nullptr;
  try {
    ErrorRoutine(door, code);
  } catch (const ProgramEnd&) {
  } catch (...) {
    // The trap's own way out failed (the line would not close, say): the
    // program still ends.
  }
  CloseLineQuietly(door);
  return true;
}

}  // namespace lt::doorkit
