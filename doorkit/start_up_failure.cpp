// The error-file entry, the caller's notice and the exit status of a visit
// that could not start.

#include "doorkit/start_up_failure.h"

#include <new>
#include <stdexcept>

#include "common/config_file.h"
#include "common/screen_numbers.h"
#include "common/node_table.h"
#include "doorkit/command_line.h"
#include "doorkit/drop_file.h"
#include "doorkit/error_file.h"
#include "platform/files/basic_error.h"
#include "platform/line/descriptor_kind.h"
#include "platform/line/fossil_line.h"
#include "platform/system/clock.h"
#include "platform/system/hangup_signals.h"

namespace lt::doorkit {

namespace {

constexpr std::size_t kQuotedWidth = 80;

std::string Printable(std::string text) {
  for (char& c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || b == 0xFF) c = '?';
  }
  return text;
}

// Opens the caller's line as start-up would: the DOOR32.SYS descriptor when
// the drop file named one, standard input and output in a FOSSIL run, else
// the node's serial port (none while the node record is not read: its port
// is "0000"). True when there is a line to send on.
bool OpenForNotice(DoorKit& door) {
  platform::LineOpenParams params;
  params.flow = 3;
  if (door.Line.LineDescriptor >= 0) {
    // DOOR32.SYS named the caller's line: only a descriptor of the kind it
    // says is written on (any other open file of the door's is left alone).
    const platform::DescriptorKind kind = platform::KindOfDescriptor(door.Line.LineDescriptor);
    const bool fits = door.Line.LineCommType == 2 ? kind == platform::DescriptorKind::kSocket
                                                  : kind == platform::DescriptorKind::kTerminal;
    if (!fits) return false;
    params.descriptor = door.Line.LineDescriptor;
    params.fossil = true;
    params.port = 1;
    params.in_out = -1;
    return door.machine.line.Open(params) == platform::kFossilPresent;
  }
  // A caller on standard I/O is told there or not at all: never on the
  // node's serial port (UseFossil holds the driver's answer by now, 0 when it
  // refused).
  if (door.Line.UseFossil != 0 || ParseCommandLine(door.Arguments).NamesCallerLine() ||
      door.StandardIoIsSocket) {
    params.fossil = true;
    params.port = 1;
    params.in_out = -1;
    return door.machine.line.Open(params) == platform::kFossilPresent;
  }
  // A DOOR32.SYS board hands the caller's line over by number, never as the
  // node's serial port: without a number there is no line to tell on.
  if (DropLayoutOfFile(door.Caller.DropFilePath) == DropLayout::kDoor32Sys) return false;
  params.port = static_cast<int>(common::PortAddressValue(door.NodeRecord));
  if (params.port == 0) return false;
  params.in_out = common::PortIrqValue(door.NodeRecord);
  door.machine.line.Open(params);
  return true;
}

// Keeps the line a while after the notice, so that the caller reads it before
// the board takes the line back (and clears the screen for its menu): until
// kNoticeHoldSeconds have passed, the caller has typed a key or hung up.
// Waits in the machine's waiter on the line, never spinning.
void HoldLineForNotice(DoorKit& door) {
  platform::Line& line = door.machine.line;
  platform::Clock& clock = door.machine.clock;
  double previous = clock.Seconds();
  double left = kNoticeHoldSeconds;
  for (;;) {
    if (platform::HangupRequested() || line.CarrierLost() || line.DataWaiting()) return;
    const double now = clock.Seconds();
    // Across midnight the clock starts again from 0.
    left -= now >= previous ? now - previous : now + kSecondsPerDay - previous;
    previous = now;
    if (!(left > 0)) return;
    door.machine.waiter.Wait(left);
  }
}

}  // namespace

std::string Quoted(std::string_view value) {
  std::string text(value.substr(0, kQuotedWidth));
  if (value.size() > kQuotedWidth) text += "...";
  return "\"" + Printable(text) + "\"";
}

int StageScreen(StartUpStage stage) {
  struct StageEnd {
    StartUpStage stage;
    int screen;
  };
  static constexpr StageEnd kEnds[] = {
      {StartUpStage::kCommandLine, common::screen::kUsage},
      {StartUpStage::kConfiguration, common::screen::kConfigFailure},
      {StartUpStage::kDropFileMissing, common::screen::kDropfileMissing},
      {StartUpStage::kDropFile, common::screen::kDropfileFailure},
      {StartUpStage::kStart, common::screen::kStartupFailure},
      {StartUpStage::kUnknownDropFile, common::screen::kUnknownDropfile},
  };
  for (const StageEnd& end : kEnds) {
    if (end.stage == stage) return end.screen;
  }
  return 0;
}

void InStage(StartUpStage stage, const std::string& words, const std::function<void()>& step) {
  constexpr int kOutOfMemory = 7;
  constexpr int kInternalError = 51;
  try {
    step();
  } catch (const StartUpFailure&) {
    throw;
  } catch (const platform::BasicError& e) {
    throw StartUpFailure(stage, e.code(), words, e.what());
  } catch (const std::bad_alloc&) {
    throw StartUpFailure(stage, kOutOfMemory, words);
  } catch (const std::exception& e) {
    throw StartUpFailure(stage, kInternalError, words, e.what());
  }
}

std::string StartUpProblemLine(const DoorKit& door, const std::string& words) {
  const std::string node =
      door.Caller.NodeNumber.empty() ? "Node unknown" : "Node " + door.Caller.NodeNumber;
  return Printable(node + ": " + words);
}

std::string ShortConfigurationProblem(const DoorKit& door, std::size_t lines) {
  const std::size_t needed = common::kConfigLines;
  const std::string missing =
      lines + 1 == needed ? "line " + std::to_string(needed) + " is missing"
                          : "lines " + std::to_string(lines + 1) + " to " + std::to_string(needed) +
                                " are missing";
  return door.ConfigFileName + " has " + std::to_string(lines) + " line" +
         (lines == 1 ? "" : "s") + ", the door needs " + std::to_string(needed) + " (" + missing +
         "): run " + door.ProgramPrefix + "_SETUP at the console and save the configuration";
}

std::string CallerNotice(const DoorKit& door) {
  return "\r\nSorry, " + door.GameTitle + " is not available right now. Please tell the sysop.\r\n";
}

void TellCaller(DoorKit& door) {
  if (!door.CallerExpected) return;
  try {
    if (door.Line.PortOpen != -1) {
      if (!OpenForNotice(door)) return;
      door.Line.PortOpen = -1;
    }
    door.machine.line.SetCarrierMode(1);
    door.Write(ScreenWrite().Caller(CallerNotice(door)).ToLineAlways());
    door.machine.line.Push();
    HoldLineForNotice(door);
  } catch (const platform::BasicError&) {
    // No line to tell the caller on: the error file has it.
  }
}

void ReportStartUpFailure(DoorKit& door, int code, const std::string& last_procedure,
                          const std::string& words) {
  door.StartUpFailed = true;
  // Where the error file cannot be written, standard error or the system
  // log has the entry.
  RecordForSysop(door, ErrorFileHeading(door, "ERROR " + std::to_string(code)) + "\r\n" +
                           "Last Precedure Was: " + last_procedure + "\r\n" +
                           StartUpProblemLine(door, words) + "\r\n");
  TellCaller(door);
}

}  // namespace lt::doorkit
