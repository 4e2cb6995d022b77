// The first step of start-up: the configuration, the command line, the node
// record, and the caller as the BBS's drop file describes them; then the
// caller's line.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/config_file.h"
#include "common/node_table.h"
#include "doorkit/command_line.h"
#include "doorkit/door_kit.h"
#include "doorkit/drop_file.h"
#include "doorkit/error_trap.h"
#include "doorkit/start_up_failure.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"
#include "platform/system/sibling_program.h"

namespace lt::doorkit {

namespace {

constexpr int kLocalMinutes = 99;
// A drop file is read in pieces of this size, and no further than the line
// ends of its first 60 lines: the rest of the file is never needed.
constexpr std::size_t kDropReadChunk = 4096;
// Nor further than this, whatever the file holds (a file without line ends,
// or a device put in its place, must not fill the memory or never end).
constexpr std::uint64_t kDropReadLimit = 1 << 20;

// A node number as the command line or a drop file gives it: a whole number
// from 1 to the size of a new node table, blanks around allowed.
bool IsNodeNumber(std::string_view text) {
  const std::string digits = common::TrimBlanks(text);
  if (digits.empty() || digits.size() > 3 ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  const long n = std::stol(digits);
  return n >= 1 && n <= common::kNewNodeTableRecords;
}

// The bytes of the drop file up to (at least) the end of its 60th line.
std::string ReadDropText(const platform::File& file) {
  std::string text;
  std::size_t line_ends = 0;
  // CR LF is two line-end bytes for one line: with this many, 61 lines have
  // certainly begun, so the first 60 are whole.
  constexpr std::size_t kEnough = 2 * (kMaxDropLines + 1) + 1;
  for (std::uint64_t offset = 0; offset < kDropReadLimit;) {
    const std::string chunk = file.ReadAt(offset, kDropReadChunk);
    if (chunk.empty()) break;
    text += chunk;
    offset += chunk.size();
    line_ends += static_cast<std::size_t>(
        std::count_if(chunk.begin(), chunk.end(), [](char c) { return c == '\r' || c == '\n'; }));
    if (line_ends >= kEnough) break;
  }
  return text;
}

}  // namespace

void DoorKit::NodeFromNowhere() {
  AppendWarning(*this, "Node 1 assumed: no node number on the command line (-N), in the "
                      "environment variable of " + ConfigFileName +
                      " line 10 or in the drop file; add -N and the board's node number to the door's command line");
}

void DoorKit::ParaInitialize() {
  LastProcedure = "ParaInitialize";
  ConfigFileName = BaseName + ".CFG";
  const CommandLine command = ParseCommandLine(Arguments);
  // The caller may be on standard input and output: the companion programs
  // would run on the caller's terminal.
  const bool caller_on_standard_io = command.NamesCallerLine() || StandardIoIsSocket;
  const std::string here = platform::CurrentDirectory();
  // LOCAL with the caller on standard I/O only as a whole word: a path that
  // merely holds it must not give the caller a sysop's run.
  const bool local_asked = command.AsksLocal(caller_on_standard_io);
  CallerExpected = caller_on_standard_io || !(command.Holds("SETUP") || command.Holds("EDIT") ||
                                              local_asked || command.Usage());
  if (command.node_given && IsNodeNumber(command.node))
    Caller.NodeNumber = common::TrimBlanks(command.node);
  if (command.Holds("FOSSIL")) Line.UseFossil = -1;
  StartUpProblem = "start-up failed reading " + ConfigFileName + " in " + here;

  // `word`: the command word that asked for the program, "" when the
  // configuration is missing.
  const auto start_in_place = [&](const std::string& program, const std::string& word) {
    if (caller_on_standard_io) {
      ErrorStage = 1;
      StartUpProblem =
          (word.empty() ? ConfigFileName + " is missing from the door directory " + here +
                              ": run " + ProgramPrefix + "_SETUP there at the console"
                        : "the command line holds " + word +
                              " (perhaps inside a longer word or a path) with the caller on "
                              "standard I/O (FOSSIL or a socket); " +
                              program + " runs only at the console: take " + word +
                              " off the board's command line and pass paths with -D");
      throw platform::BasicError(platform::error_code::kDoorOwn,
                                 program + " is not started for a caller on standard I/O");
    }
    StartUpProblem = (word.empty() ? ConfigFileName + " is missing and " : std::string()) +
                     program + " could not be started: keep it beside the door program in " +
                     platform::ExecutableDirectory();
    if (RunInPlace) {
      RunInPlace(program);
    } else {
      platform::ExecSibling(program);
    }
    // A starter that came back has not started anything.
    throw platform::BasicError(platform::error_code::kFileNotFound, "cannot start " + program);
  };

  // No configuration yet: the setup program makes one, at the sysop's
  // console only.
  if (!platform::FileExists(ConfigFileName)) {
    LocalMode = -1;
    ErrorStage = 1;
    start_in_place(ProgramPrefix + "_SETUP", "");
  }

  ErrorStage = 2;
  std::vector<std::string> lines;
  StartUpProblem = ConfigFileName + " in " + here + " could not be read: check that the door may read it";
  RetryShared([&] { lines = platform::ReadLines(ConfigFileName); });
  // The door reads lines 1 to 11 and the game 12 and 13, but a visit starts
  // only with the whole file: a short one ends here, never silently.
  if (lines.size() < common::kConfigLines) {
    StartUpProblem = ShortConfigurationProblem(*this, lines.size());
    throw platform::BasicError(platform::error_code::kInputPastEnd,
                               ConfigFileName + ": only " + std::to_string(lines.size()) + " of " +
                                   std::to_string(common::kConfigLines) + " lines");
  }
  Config = common::ParseDoorConfig(lines);

  if (command.Holds("SETUP")) {
    LocalMode = -1;
    ErrorStage = 1;
    start_in_place(ProgramPrefix + "_SETUP", "SETUP");
  } else if (command.Holds("EDIT")) {
    LocalMode = -1;
    start_in_place(ProgramPrefix + "_EDIT", "EDIT");
  } else if (local_asked) {
    LocalMode = -1;
  } else if (command.Usage()) {
    ErrorStage = 1;
    StartUpProblem.clear();  // asked for: no failure
    ErrorRoutine(*this, platform::error_code::kDoorOwn);  // the usage screen
  }

  // A caller on standard I/O that is no line (/dev/null, a file, closed)
  // would sit before a visit nobody sees until the idle time-out: said at
  // once, and told to nobody.
  if (LocalMode != -1 && Line.UseFossil == -1 && !StandardIoNotALine.empty()) {
    ErrorStage = 0;
    CallerExpected = false;
    StartUpProblem = "FOSSIL: " + StandardIoNotALine +
                     ": the board must hand the caller to the door on standard input and "
                     "output (a terminal, a socket or a pipe)";
    throw platform::BasicError(platform::error_code::kDeviceIo, StandardIoNotALine);
  }

  // The node: the command line's, then the environment variable's, then (in
  // multi-node operation) the drop file's own once it is read, then 1.
  bool node_known = true;
  if (command.node_given) {
    if (common::TrimBlanks(command.node).empty()) {
      StartUpProblem = "-N on the door's command line has no node number after it: put the "
                       "board's node number after -N (such as -N 2), or take -N off";
      throw platform::BasicError(common::kBadRecordNumber, "-N without a node number");
    }
    if (!IsNodeNumber(command.node)) {
      StartUpProblem = "the node number " + Quoted(command.node) +
                       " given with -N is not a number from 1 to " +
                       std::to_string(common::kNewNodeTableRecords) +
                       ": fix the door's command line on the board";
      throw platform::BasicError(common::kBadRecordNumber, "bad node number on the command line");
    }
    Caller.NodeNumber = common::TrimBlanks(command.node);
  } else {
    if (!Config.NodeVariable.empty()) {
      const char* value = std::getenv(Config.NodeVariable.c_str());
      Caller.NodeNumber = value != nullptr ? value : "";
    }
    Caller.NodeNumber = common::TrimBlanks(Caller.NodeNumber);
    if (Caller.NodeNumber.empty()) {
      Caller.NodeNumber = "1";
      node_known = false;
    }
  }

  const platform::Share share = Config.MultiNode ? platform::Share::kRead : platform::Share::kNone;
  const auto read_node_record = [&] {
    const std::string table = Config.NodeTableDir + common::kNodeTableName;
    const long record = common::NodeRecordNumber(Caller.NodeNumber);
    StartUpProblem =
        record < 1
            ? "the node number " + Quoted(Caller.NodeNumber) + " from the environment variable " +
                  Config.NodeVariable + " (" + ConfigFileName +
                  " line 10) is not a node number: the board must set it to the node, 1 to " +
                  std::to_string(common::kNewNodeTableRecords)
            : "the node table " + table + " could not be read or made (" + ConfigFileName +
                  " line 11 names its directory): run " + ProgramPrefix +
                  "_SETUP at the console to make it, and let the door write there";
    RetryShared([&] { NodeRecord = common::ReadNodeRecord(table, record, share); });
  };
  read_node_record();
  DropLayout layout = DropLayoutOf(Config.DropFileName);
  if (command.drop_file_given) {
    Caller.DropFilePath = command.drop_file;
    layout = DropLayoutOfFile(Caller.DropFilePath);
  } else {
    Caller.DropFilePath = common::DropFilePath(NodeRecord, Config.DropFileName);
  }
  const std::string drop_file = Quoted(Caller.DropFilePath);
  const std::string drop_source =
      command.drop_file_given
          ? "the -D path on the door's command line"
          : "the drop file name (" + ConfigFileName + " line 6) and node " + Caller.NodeNumber +
                "'s drop directory in " + common::kNodeTableName + " (" + ProgramPrefix + "_SETUP)";

  if (command.Holds("SPLIT")) SplitScreen = -1;
  const bool alias = command.Holds("ALIAS");
  // The caller's character set, when the sysop fixes it; else start-up finds
  // it out. TELNET: the door negotiates the telnet modes itself.
  if (command.Holds("UTF8")) {
    CharsetWord = Charset::kUtf8;
  } else if (command.Holds("CP437")) {
    CharsetWord = Charset::kCp437;
  }
  if (command.Holds("TELNET")) TelnetWord = true;

  if (LocalMode == -1) {
    Caller.UserName = alias ? "SYSOP" : common::UpperCase(Config.SysopName);
    Caller.ConnectSpeed = "Local";
    Config.BbsName = common::TrimBlanks(Config.BbsName);
    int minutes = kLocalMinutes;
    SetTimes(minutes);
    return;
  }

  if (!platform::FileExists(Caller.DropFilePath)) {
    ErrorStage = 3;
    if (command.drop_file_given && common::TrimBlanks(Caller.DropFilePath).empty()) {
      StartUpProblem = "-D on the door's command line has no drop file's path after it: put the "
                       "path of the drop file the board writes after -D (such as "
                       "-D /bbs/node1/DOOR.SYS), or take -D off";
    } else if (platform::DirectoryExists(Caller.DropFilePath)) {
      StartUpProblem =
          command.drop_file_given
              ? "the -D path " + drop_file + " is a directory, not a drop file: put the drop file "
                                             "itself after -D, its directory followed by the "
                                             "file's name (such as .../node1/DOOR.SYS)"
              : "the drop file " + drop_file + " is a directory, not a file: check " + drop_source;
    } else {
      StartUpProblem = "the drop file " + drop_file + " is not there (" + here +
                       " is the door directory): check " + drop_source;
    }
    ErrorRoutine(*this, platform::error_code::kFileNotFound);  // screen 15
  }

  std::string text;
  StartUpProblem = "the drop file " + drop_file + " could not be read: check that the door may read it";
  RetryShared([&] {
    platform::File file =
        platform::File::Open(Caller.DropFilePath, platform::OpenMode::kRead, share);
    ErrorStage = 4;
    text = ReadDropText(file);
    file.Close();
  });
  const std::vector<std::string> drop_lines = TakeDropLines(text);

  if (layout == DropLayout::kUnknown) {
    ErrorStage = 10;
    StartUpProblem = command.drop_file_given
                         ? "the drop file " + drop_file +
                               " named with -D is of no kind the door knows by its name: the "
                               "board must name it " +
                               std::string(kKnownDropFiles)
                         : "the drop file name " + Quoted(Config.DropFileName) + " (" +
                               ConfigFileName + " line 6) is of no kind the door knows: use " +
                               std::string(kKnownDropFiles) + " (" + ProgramPrefix + "_SETUP)";
    throw platform::BasicError(platform::error_code::kDoorOwn,
                               "unknown drop file " + Caller.DropFilePath);
  }

  // A single-node board is node 1 whatever its drop file's node field says
  // (a board may write its line's own number there); in multi-node
  // operation that field tells the nodes' callers apart.
  if (!node_known && Config.MultiNode) {
    const std::string field = DropNodeNumber(layout, drop_lines);
    if (IsNodeNumber(field)) {
      Caller.NodeNumber = field;
      ErrorStage = 2;
      read_node_record();
    } else {
      NodeFromNowhere();
    }
  }

  const DropInfo info = ReadDropFile(layout, drop_lines, alias);
  Line.LineCommType = info.line.LineCommType;
  Line.LineDescriptor = info.line.LineDescriptor;
  if (!info.fault.empty()) {
    ErrorStage = 4;  // the drop file cannot be used
    StartUpProblem = "the drop file " + drop_file + " cannot be used: " + info.fault +
                     ": the board must write all of its lines, each as that file defines it";
    throw platform::BasicError(platform::error_code::kDoorOwn, info.fault);
  }
  Caller.UserName = info.caller.UserName;
  int minutes = info.Minutes;
  SetTimes(minutes);
  DisplayMode = info.DisplayMode;
  if (info.speed_line_failed) {
    StartUpProblem = "line 5 of the drop file " + drop_file + ", " +
                     Quoted(drop_lines.size() >= 5 ? drop_lines[4] : std::string()) +
                     ", is no connect speed: the board must write a speed such as "
                     "38400 BAUD,N,8,1";
    throw platform::BasicError(kDropSpeedLineError, "DORINFO speed line without a blank");
  }
  // A drop file that says the caller sits at the console, with the caller's
  // line on standard I/O (FOSSIL, or a socket there), means that the board
  // carries the line: a board that captures a door's standard I/O writes
  // DOOR32.SYS comm type 0, handle -1. The visit runs on standard I/O for a
  // caller; a LOCAL run would leave the caller before a blank screen.
  const bool board_carries_line = info.LocalMode && caller_on_standard_io;
  LocalMode = info.LocalMode && !board_carries_line ? -1 : 0;
  if (LocalMode == -1) CallerExpected = false;  // the caller sits at the console
  if (board_carries_line) Line.UseFossil = -1;
  Caller.ConnectSpeed = info.caller.ConnectSpeed;

  Caller.UserName = common::UpperCase(common::TrimBlanks(Caller.UserName));
  if (LocalMode == 0) OpenPort();
}

}  // namespace lt::doorkit
