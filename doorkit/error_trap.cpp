// The error routine, the stage screens of start-up and the failure report.

#include "doorkit/error_trap.h"

#include <new>
#include <stdexcept>

#include "doorkit/start_up_failure.h"
#include "platform/files/basic_error.h"
#include "platform/system/user_name.h"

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

void ErrorRoutine(DoorKit& door, const Failure& failure) {
  const std::string last_procedure = door.LastProcedure;
  // A lock that stayed taken through all its retries: the report, whatever
  // the stage.
  if (failure.code == platform::error_code::kPermissionDenied && door.Config.MultiNode &&
      door.ShareRetries > kMaxShareRetries) {
    FailureReport(door, failure);
  }
  // Files are closed by their owners as the stack unwinds.
  LocalGrey(door);
  door.machine.screen.ClearWindow();
  door.ErrorStage = StageNumber(failure.stage);
  if (failure.stage == StartUpStage::kNone) FailureReport(door, failure);

  if (const int screen = StageScreen(failure.stage); screen != 0) {
    try {
      door.ShowScreen(screen, 0);
    } catch (const platform::BasicError&) {
      // No screen library to show it from: the cleared screen has to do.
    }
  }
  LocalGrey(door);
  // Unless the sysop asked for the usage screen, the visit could not start.
  if (!failure.words.empty()) {
    ReportStartUpFailure(door, failure.code, last_procedure, failure.words);
  }
  // The line (open only when a stage-8 failure came after the port opening,
  // or for the caller's notice) goes back as found, and the program ends.
  CloseLineQuietly(door);
  throw ProgramEnd(kStageScreenEnd);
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

void FailureReport(DoorKit& door, const Failure& failure) {
  const int code = failure.code;
  if (door.FailureReported) door.CloseCommPort();
  door.FailureReported = true;
  const std::string last_procedure = door.LastProcedure;

  try {
    for (int i = 0; i < kReportBlankLines; ++i) door.PrintAt("", -1, -1, 0, 0, 1);
    door.PrintAt(FailureText(code), -1, -1, 15, 0, 1);
    door.PrintAt("Please notify SYSOP of program failure in " + door.GameTitle, -1, -1, 15, 0, 1);

    if (failure.words.empty()) {
      RecordForSysop(door, ErrorFileHeading(door, "ERROR " + std::to_string(code)) + "\r\n" +
                               "Last Precedure Was: " + last_procedure + "\r\n" +
                               RunTimeProblemLine(door, code) + "\r\n");
    }
  } catch (const platform::BasicError&) {
    // A second failure during the report: straight to the end.
  }
  // A failure of start-up: the entry gets its plain-words line, and the
  // caller the notice.
  if (!failure.words.empty()) ReportStartUpFailure(door, code, last_procedure, failure.words);
  door.CloseCommPort();
}

bool RunWithErrorTrap(DoorKit& door, const std::function<void()>& visit) {
  Failure failure{0, StartUpStage::kNone, {}};
  int& code = failure.code;
  bool as_value = false;
  try {
    visit();
    // A game entry that came back without ending the visit: end it now.
    door.CloseCommPort();
  } catch (const ProgramEnd& end) {
    CloseLineQuietly(door);
    return end.where() == kStageScreenEnd || door.FailureReported;
  } catch (const StartUpFailure& e) {
    code = e.code();
    door.FailureWhat = e.what();
    failure.stage = e.stage();
    failure.words = e.words();
    as_value = true;
  } catch (const platform::BasicError& e) {
    code = e.code();
    door.FailureWhat = e.what();
  } catch (const std::bad_alloc&) {
    code = kOutOfMemory;
  } catch (...) {
    code = kInternalError;
  }
  // A failure that is no value falls in the stage start-up recorded.
  if (!as_value) failure.stage = StageOfNumber(door.ErrorStage);

  door.hooks = nullptr;
  try {
    ErrorRoutine(door, failure);
  } catch (const ProgramEnd&) {
  } catch (...) {
    // The trap's own way out failed (the line would not close, say): the
    // program still ends.
  }
  CloseLineQuietly(door);
  return true;
}

}  // namespace lt::doorkit
