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
#include "doorkit/error_file.h"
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


// What the steps of ParaInitialize hand on to each other.
struct StartContext {
  CommandLine command;
  // The caller may be on standard input and output: the companion programs
  // would run on the caller's terminal.
  bool caller_on_standard_io = false;
  std::string here;  // the door directory
  bool local_asked = false;
  bool node_known = true;  // a node number came from the command line or the environment
  bool alias = false;
  DropLayout layout = DropLayout::kUnknown;
  std::string drop_file;    // its path, quoted for the words
  std::string drop_source;  // where that path came from, for the words
  // The words of the last step that read a file: an unforeseen failure of
  // the line's opening is reported with them.
  std::string words;
};

// The command line: the caller expected, the node and the line asked for,
// and the words that only set something.
StartContext ReadCommandLine(DoorKit& door) {
  StartContext s;
  s.command = ParseCommandLine(door.Arguments);
  const CommandLine& command = s.command;
  s.caller_on_standard_io = command.NamesCallerLine() || door.StandardIoIsSocket;
  s.here = platform::CurrentDirectory();
  // LOCAL with the caller on standard I/O only as a whole word: a path that
  // merely holds it must not give the caller a sysop's run.
  s.local_asked = command.AsksLocal(s.caller_on_standard_io);
  door.CallerExpected =
      s.caller_on_standard_io ||
      !(command.Holds("SETUP") || command.Holds("EDIT") || s.local_asked || command.Usage());
  if (command.node_given && IsNodeNumber(command.node)) {
    door.Caller.NodeNumber = common::TrimBlanks(command.node);
  }
  if (command.Holds("FOSSIL")) door.Line.UseFossil = -1;
  if (command.Holds("SPLIT")) door.SplitScreen = -1;
  s.alias = command.Holds("ALIAS");
  // The caller's character set, when the sysop fixes it; else start-up finds
  // it out. TELNET: the door negotiates the telnet modes itself.
  if (command.Holds("UTF8")) {
    door.CharsetWord = DoorKit::Charset::kUtf8;
  } else if (command.Holds("CP437")) {
    door.CharsetWord = DoorKit::Charset::kCp437;
  }
  if (command.Holds("TELNET")) door.TelnetWord = true;
  return s;
}

// Starts a companion program in the door's place; returns only by raising
// the failure of `stage`. `word`: the command word that asked for the
// program, "" when the configuration is missing.
[[noreturn]] void StartInPlace(DoorKit& door, const StartContext& s, StartUpStage stage,
                               const std::string& program, const std::string& word) {
  if (s.caller_on_standard_io) {
    throw StartUpFailure(
        StartUpStage::kCommandLine, platform::error_code::kDoorOwn,
        word.empty() ? door.ConfigFileName + " is missing from the door directory " + s.here +
                           ": run " + door.ProgramPrefix + "_SETUP there at the console"
                     : "the command line holds " + word +
                           " (perhaps inside a longer word or a path) with the caller on "
                           "standard I/O (FOSSIL or a socket); " +
                           program + " runs only at the console: take " + word +
                           " off the board's command line and pass paths with -D",
        program + " is not started for a caller on standard I/O");
  }
  const std::string words = (word.empty() ? door.ConfigFileName + " is missing and " : std::string()) +
                            program + " could not be started: keep it beside the door program in " +
                            platform::ExecutableDirectory();
  InStage(stage, words, [&] {
    if (door.RunInPlace) {
      door.RunInPlace(program);
    } else {
      platform::ExecSibling(program);
    }
    // A starter that came back has not started anything.
    throw platform::BasicError(platform::error_code::kFileNotFound, "cannot start " + program);
  });
  throw StartUpFailure(stage, platform::error_code::kFileNotFound, words);  // not reached
}

// The configuration: LT_SETUP makes a missing one (at the sysop's console
// only); a visit starts only with the whole file.
void ReadConfiguration(DoorKit& door, StartContext& s) {
  bool present = false;
  InStage(StartUpStage::kNone,
          "start-up failed reading " + door.ConfigFileName + " in " + s.here,
          [&] { present = platform::FileExists(door.ConfigFileName); });
  if (!present) {
    door.LocalMode = -1;
    StartInPlace(door, s, StartUpStage::kCommandLine, door.ProgramPrefix + "_SETUP", "");
  }

  std::vector<std::string> lines;
  s.words = door.ConfigFileName + " in " + s.here + " could not be read: check that the door may read it";
  InStage(StartUpStage::kConfiguration, s.words,
          [&] { door.RetryShared([&] { lines = platform::ReadLines(door.ConfigFileName); }); });
  // The door reads lines 1 to 11 and the game 12 and 13, but a visit starts
  // only with the whole file: a short one ends here, never silently.
  if (lines.size() < common::kConfigLines) {
    throw StartUpFailure(StartUpStage::kConfiguration, platform::error_code::kInputPastEnd,
                         ShortConfigurationProblem(door, lines.size()),
                         door.ConfigFileName + ": only " + std::to_string(lines.size()) + " of " +
                             std::to_string(common::kConfigLines) + " lines");
  }
  InStage(StartUpStage::kConfiguration, s.words,
          [&] { door.Config = common::ParseDoorConfig(lines); });
}

// The command words that decide what runs: a companion program, a local
// visit, or the usage screen the sysop asked for (no failure: no words).
void ObeyCommandWords(DoorKit& door, const StartContext& s) {
  const CommandLine& command = s.command;
  if (command.Holds("SETUP")) {
    door.LocalMode = -1;
    StartInPlace(door, s, StartUpStage::kCommandLine, door.ProgramPrefix + "_SETUP", "SETUP");
  } else if (command.Holds("EDIT")) {
    door.LocalMode = -1;
    StartInPlace(door, s, StartUpStage::kConfiguration, door.ProgramPrefix + "_EDIT", "EDIT");
  } else if (s.local_asked) {
    door.LocalMode = -1;
  } else if (command.Usage()) {
    throw StartUpFailure(StartUpStage::kCommandLine, platform::error_code::kDoorOwn, "",
                         "the usage screen");
  }

  // A caller on standard I/O that is no line (/dev/null, a file, closed)
  // would sit before a visit nobody sees until the idle time-out: said at
  // once, and told to nobody.
  if (door.LocalMode != -1 && door.Line.UseFossil == -1 && !door.StandardIoNotALine.empty()) {
    door.CallerExpected = false;
    throw StartUpFailure(StartUpStage::kNone, platform::error_code::kDeviceIo,
                         "FOSSIL: " + door.StandardIoNotALine +
                             ": the board must hand the caller to the door on standard input and "
                             "output (a terminal, a socket or a pipe)",
                         door.StandardIoNotALine);
  }
}

// The node's record in the node table; the words name what went wrong.
void ReadNodeRecord(DoorKit& door, StartContext& s) {
  const common::DoorConfig& config = door.Config;
  const std::string table = config.NodeTableDir + common::kNodeTableName;
  const long record = common::NodeRecordNumber(door.Caller.NodeNumber);
  s.words = record < 1
                ? "the node number " + Quoted(door.Caller.NodeNumber) +
                      " from the environment variable " + config.NodeVariable + " (" +
                      door.ConfigFileName +
                      " line 10) is not a node number: the board must set it to the node, 1 to " +
                      std::to_string(common::kNewNodeTableRecords)
                : "the node table " + table + " could not be read or made (" + door.ConfigFileName +
                      " line 11 names its directory): run " + door.ProgramPrefix +
                      "_SETUP at the console to make it, and let the door write there";
  const platform::Share share = config.MultiNode ? platform::Share::kRead : platform::Share::kNone;
  InStage(StartUpStage::kConfiguration, s.words, [&] {
    door.RetryShared([&] { door.NodeRecord = common::ReadNodeRecord(table, record, share); });
  });
}

// The node: the command line's, then the environment variable's, then (in
// multi-node operation) the drop file's own once it is read, then 1. Its
// record, and from it where the drop file is.
void SettleNode(DoorKit& door, StartContext& s) {
  const CommandLine& command = s.command;
  if (command.node_given) {
    if (common::TrimBlanks(command.node).empty()) {
      throw StartUpFailure(StartUpStage::kConfiguration, common::kBadRecordNumber,
                           "-N on the door's command line has no node number after it: put the "
                           "board's node number after -N (such as -N 2), or take -N off",
                           "-N without a node number");
    }
    if (!IsNodeNumber(command.node)) {
      throw StartUpFailure(StartUpStage::kConfiguration, common::kBadRecordNumber,
                           "the node number " + Quoted(command.node) +
                               " given with -N is not a number from 1 to " +
                               std::to_string(common::kNewNodeTableRecords) +
                               ": fix the door's command line on the board",
                           "bad node number on the command line");
    }
    door.Caller.NodeNumber = common::TrimBlanks(command.node);
  } else {
    if (!door.Config.NodeVariable.empty()) {
      const char* value = std::getenv(door.Config.NodeVariable.c_str());
      door.Caller.NodeNumber = value != nullptr ? value : "";
    }
    door.Caller.NodeNumber = common::TrimBlanks(door.Caller.NodeNumber);
    if (door.Caller.NodeNumber.empty()) {
      door.Caller.NodeNumber = "1";
      s.node_known = false;
    }
  }

  ReadNodeRecord(door, s);
  s.layout = DropLayoutOf(door.Config.DropFileName);
  if (command.drop_file_given) {
    door.Caller.DropFilePath = command.drop_file;
    s.layout = DropLayoutOfFile(door.Caller.DropFilePath);
  } else {
    InStage(StartUpStage::kConfiguration, s.words, [&] {
      door.Caller.DropFilePath = common::DropFilePath(door.NodeRecord, door.Config.DropFileName);
    });
  }
  s.drop_file = Quoted(door.Caller.DropFilePath);
  s.drop_source = command.drop_file_given
                      ? "the -D path on the door's command line"
                      : "the drop file name (" + door.ConfigFileName + " line 6) and node " +
                            door.Caller.NodeNumber + "'s drop directory in " +
                            common::kNodeTableName + " (" + door.ProgramPrefix + "_SETUP)";
}

// The sysop's own visit at the console.
void StartLocalVisit(DoorKit& door, const StartContext& s) {
  door.Caller.UserName = s.alias ? "SYSOP" : common::UpperCase(door.Config.SysopName);
  door.Caller.ConnectSpeed = "Local";
  door.Config.BbsName = common::TrimBlanks(door.Config.BbsName);
  int minutes = kLocalMinutes;
  door.SetTimes(minutes);
}

// Why the drop file is not there, in words for the sysop.
std::string MissingDropFileWords(const DoorKit& door, const StartContext& s) {
  const std::string& path = door.Caller.DropFilePath;
  if (s.command.drop_file_given && common::TrimBlanks(path).empty()) {
    return "-D on the door's command line has no drop file's path after it: put the "
           "path of the drop file the board writes after -D (such as "
           "-D /bbs/node1/DOOR.SYS), or take -D off";
  }
  if (platform::DirectoryExists(path)) {
    return s.command.drop_file_given
               ? "the -D path " + s.drop_file + " is a directory, not a drop file: put the drop file "
                                                "itself after -D, its directory followed by the "
                                                "file's name (such as .../node1/DOOR.SYS)"
               : "the drop file " + s.drop_file + " is a directory, not a file: check " +
                     s.drop_source;
  }
  return "the drop file " + s.drop_file + " is not there (" + s.here +
         " is the door directory): check " + s.drop_source;
}

// The drop file's lines: a file that cannot be opened fails as a missing
// one (screen 15), one that cannot be read as a drop-file failure.
std::vector<std::string> ReadDropLines(DoorKit& door, StartContext& s) {
  if (!platform::FileExists(door.Caller.DropFilePath)) {
    throw StartUpFailure(StartUpStage::kDropFileMissing, platform::error_code::kFileNotFound,
                         MissingDropFileWords(door, s));
  }
  std::string text;
  s.words = "the drop file " + s.drop_file + " could not be read: check that the door may read it";
  const platform::Share share =
      door.Config.MultiNode ? platform::Share::kRead : platform::Share::kNone;
  StartUpStage stage = StartUpStage::kDropFileMissing;
  InStage(stage, s.words, [&] {
    door.RetryShared([&] {
      platform::File file =
          platform::File::Open(door.Caller.DropFilePath, platform::OpenMode::kRead, share);
      stage = StartUpStage::kDropFile;
      text = ReadDropText(file);
      file.Close();
    });
  });
  return TakeDropLines(text);
}

// The caller as the drop file describes them: its kind, the node it names
// (multi-node operation), the caller's name, time, display and line.
void ReadCaller(DoorKit& door, StartContext& s) {
  const std::vector<std::string> drop_lines = ReadDropLines(door, s);
  if (s.layout == DropLayout::kUnknown) {
    throw StartUpFailure(
        StartUpStage::kUnknownDropFile, platform::error_code::kDoorOwn,
        s.command.drop_file_given
            ? "the drop file " + s.drop_file +
                  " named with -D is of no kind the door knows by its name: the board must name "
                  "it " + std::string(kKnownDropFiles)
            : "the drop file name " + Quoted(door.Config.DropFileName) + " (" + door.ConfigFileName +
                  " line 6) is of no kind the door knows: use " + std::string(kKnownDropFiles) +
                  " (" + door.ProgramPrefix + "_SETUP)",
        "unknown drop file " + door.Caller.DropFilePath);
  }

  // A single-node board is node 1 whatever its drop file's node field says
  // (a board may write its line's own number there); in multi-node
  // operation that field tells the nodes' callers apart.
  if (!s.node_known && door.Config.MultiNode) {
    const std::string field = DropNodeNumber(s.layout, drop_lines);
    if (IsNodeNumber(field)) {
      door.Caller.NodeNumber = field;
      ReadNodeRecord(door, s);
    } else {
      door.NodeFromNowhere();
    }
  }

  const DropInfo info = ReadDropFile(s.layout, drop_lines, s.alias);
  door.Line.LineCommType = info.line.LineCommType;
  door.Line.LineDescriptor = info.line.LineDescriptor;
  if (!info.fault.empty()) {
    throw StartUpFailure(StartUpStage::kDropFile, platform::error_code::kDoorOwn,
                         "the drop file " + s.drop_file + " cannot be used: " + info.fault +
                             ": the board must write all of its lines, each as that file defines it",
                         info.fault);
  }
  door.Caller.UserName = info.caller.UserName;
  int minutes = info.Minutes;
  door.SetTimes(minutes);
  door.DisplayMode = info.DisplayMode;
  if (info.speed_line_failed) {
    throw StartUpFailure(StartUpStage::kStart, kDropSpeedLineError,
                         "line 5 of the drop file " + s.drop_file + ", " +
                             Quoted(drop_lines.size() >= 5 ? drop_lines[4] : std::string()) +
                             ", is no connect speed: the board must write a speed such as "
                             "38400 BAUD,N,8,1",
                         "DORINFO speed line without a blank");
  }
  // A drop file that says the caller sits at the console, with the caller's
  // line on standard I/O (FOSSIL, or a socket there), means that the board
  // carries the line: a board that captures a door's standard I/O writes
  // DOOR32.SYS comm type 0, handle -1. The visit runs on standard I/O for a
  // caller; a LOCAL run would leave the caller before a blank screen.
  const bool board_carries_line = info.LocalMode && s.caller_on_standard_io;
  door.LocalMode = info.LocalMode && !board_carries_line ? -1 : 0;
  if (door.LocalMode == -1) door.CallerExpected = false;  // the caller sits at the console
  if (board_carries_line) door.Line.UseFossil = -1;
  door.Caller.ConnectSpeed = board_carries_line && !info.carried_speed.empty()
                                  ? info.carried_speed
                                  : info.caller.ConnectSpeed;
  door.Caller.UserName = common::UpperCase(common::TrimBlanks(door.Caller.UserName));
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
  StartContext start = ReadCommandLine(*this);
  ReadConfiguration(*this, start);
  ObeyCommandWords(*this, start);
  SettleNode(*this, start);
  if (LocalMode == -1) {
    StartLocalVisit(*this, start);
    return;
  }
  ReadCaller(*this, start);
  // The line's own failures are raised by OpenPort with their words.
  if (LocalMode == 0) InStage(StartUpStage::kStart, start.words, [this] { OpenPort(); });
}

}  // namespace lt::doorkit
