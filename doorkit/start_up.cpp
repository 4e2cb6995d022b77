// Start-up of a visit: the local screen, the configuration and the caller
// (ParaInitialize), the caller's line, what the caller's terminal can show,
// the sysop's status lines, the visit's log-in line and the title screen.

#include <cstdint>
#include <string>

#include "common/config_file.h"
#include "common/node_table.h"
#include "common/screen_numbers.h"
#include "doorkit/door_kit.h"
#include "doorkit/start_up_failure.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"
#include "platform/line/descriptor_kind.h"
#include "platform/line/fossil_line.h"
#include "platform/system/clock.h"

namespace lt::doorkit {

namespace {

// A line on the local screen only, at the cursor, followed by a new line.
void LocalLine(platform::TextScreen& screen, const std::string& text) {
  screen.Write(text);
  screen.NewLine();
}

char Upper(const std::string& key) {
  if (key.size() != 1) return '\0';
  const char c = key[0];
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

void DoorKit::OpenPort() {
  const int port = static_cast<int>(common::PortAddressValue(NodeRecord));
  platform::LineOpenParams params;
  params.port = port;
  params.data_bits = 0;
  params.parity = 0;
  params.speed = 0;
  params.flow = 3;
  if (Line.LineDescriptor >= 0) {
    // DOOR32.SYS: the board's own line, whatever the node table and the
    // command line say. A number that names no open descriptor of the kind
    // the file says is a line that cannot be opened.
    const platform::DescriptorKind kind = platform::KindOfDescriptor(Line.LineDescriptor);
    const bool fits = Line.LineCommType == 2 ? kind == platform::DescriptorKind::kSocket
                                             : kind == platform::DescriptorKind::kTerminal;
    params.descriptor = Line.LineDescriptor;
    params.fossil = true;
    if (!fits || machine.line.Open(params) != platform::kFossilPresent) {
      const std::string what =
          "DOOR32.SYS line 2: handle " + std::to_string(Line.LineDescriptor) + " is not an open " +
          (Line.LineCommType == 2 ? "socket" : "serial device") + " for reading and writing";
      Line.LineDescriptor = -1;  // no line of ours: nobody to tell on it
      throw StartUpFailure(StartUpStage::kNone, platform::error_code::kDeviceIo,
                           what + ": the board must leave the caller's line open for the door " +
                               "under that number (line 1 says which kind)",
                           what);
    }
  } else if (Line.UseFossil == 0) {
    params.in_out = common::PortIrqValue(NodeRecord);
    params.fossil = false;
    try {
      machine.line.Open(params);
    } catch (const platform::BasicError& e) {
      // A serial device that cannot be opened is reported as a failure of the
      // line, not as a start-up stage.
      throw StartUpFailure(StartUpStage::kNone, e.code(),
                           "the serial port of node " + Caller.NodeNumber + " (port value " +
                               NodeRecord.PortAddress + " in " + common::kNodeTableName +
                               "): " + e.what() +
                               ": check the device, or start the door with FOSSIL when the " +
                               "board hands the caller on standard I/O",
                           e.what());
    }
  } else {
    // The caller is standard input and output whatever the node's port value
    // says: a new table's "0000" must not lose the caller.
    params.port = 1;
    params.in_out = Line.UseFossil;
    params.fossil = true;
    const int answer = machine.line.Open(params);
    Line.UseFossil = answer;
    // The stage lines are the sysop's to read: their pauses are skipped when
    // nobody sees the local screen.
    if (answer == platform::kFossilPresent) {
      LocalLine(machine.screen, "Using Dectected Fossil...");
      if (LocalScreenSeen()) TimeDelay(1, -1);
    } else {
      LocalLine(machine.screen, "Fossil Error #" +
                                    std::to_string(static_cast<std::int16_t>(answer)) + " / " +
                                    "Shutting Down Door...");
      LocalLine(machine.screen, "Try Door Using Standard COM Port Addressing...");
      if (LocalScreenSeen()) TimeDelay(5, -1);
      throw StartUpFailure(StartUpStage::kNone, platform::error_code::kDoorOwn,
                           "FOSSIL: standard input and output are not open for the caller: the "
                           "board must hand the caller to the door on standard input and output",
                           "no FOSSIL connection");
    }
  }
  machine.line.SetCarrierMode(1);
  Line.PortOpen = -1;
}

void DoorKit::StartUp() {
  platform::TextScreen& screen = machine.screen;
  LastProcedure = "StartUp";
  screen.ClearWindow();
  RunPhase = 1;
  Line.PortOpen = 0;
  LocalBackspace = "\x1D \x1D";
  RemoteBackspace = "\b \b";

  LocalDisplay = LocalColourTerminal ? 1 : 2;
  // There is no multitasker here to hand time slices to.
  MultitaskerPresent = 0;

  ParaInitialize();
  // What can fail from here on is a screen of the library, in the stage the
  // visit's time set.
  InStage(StageOfNumber(ErrorStage),
          "the screen library " + BaseName + ".SLB in " + platform::CurrentDirectory() +
              " is missing or damaged: copy " + BaseName + ".SLB from the install",
          [this] { GreetCaller(); });
  ErrorStage = 0;
  if (SplitScreen == -1) ScrollBox();
}

// From the node known to the title's pause: the visit's files, the caller's
// terminal, the status lines, the log-in line, the title and its questions.
void DoorKit::GreetCaller() {
  platform::TextScreen& screen = machine.screen;
  if (NodeKnown) NodeKnown();
  CheckVisitFiles();

  if (LocalMode == -1) DisplayMode = LocalDisplay;
  if (!Config.MultiNode) Time.MinutesToMidnight = 0;

  if (LocalMode == 0) DetectTerminal();

  SysopLines();

  if (LocalMode == -1) {
    KeyboardFlag = 0;
    ToggleKeyBoard();
  }

  screen.SetAttr(0x07);
  CurrentForeground = 7;
  CurrentBackground = 0;
  const double now = machine.clock.Seconds();
  LogInLine = "IN: " + Caller.UserName + " " + platform::TimeHhMm(now) + " " +
              machine.clock.Date() + " " + Caller.ConnectSpeed + " " +
              (DisplayMode == 1 ? "Color" : "Mono");

  ShowScreen(common::screen::kTitle, 1);

  if (Time.MinutesToMidnight > 0) {
    ShowScreen(common::screen::kMidnight, 0);
    for (;;) {
      GetKey(kFilterLetters);
      const char key = Upper(InText);
      if (key == 'Y') break;
      if (key == 'N') {
        ExitReason = exit_reason::kDeclinedTimeAdjustment;
        ExitGame();
      }
    }
  }

  // A caller whose drop file does not report ANSI colour chooses, over the
  // title; the answer is the title's pause.
  if (DisplayMode != 1) {
    ShowScreen(common::screen::kColourQuestion, 0);
    for (;;) {
      GetKey(kFilterLetters);
      const char key = Upper(InText);
      if (key == 'C') {
        DisplayMode = 1;
        break;
      }
      if (key == 'M') {
        DisplayMode = 2;
        break;
      }
      if (key == 'A') {
        ExitReason = exit_reason::kAnsiAborted;
        ExitGame();
      }
    }
  } else if (Time.MinutesToMidnight == 0) {
    PrintAt("* ", 23, 26, 14, -1, 0);
    PrintHere("Press ", 15, -1);
    PrintHere("Any Key ", 14, -1);
    PrintHere("to continue", 15, -1);
    PrintHere(" *", 14, -1);
    GetKey(kFilterAny);
  }
}

}  // namespace lt::doorkit
