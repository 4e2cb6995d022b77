// The first step of start-up: the configuration, the command line, the node
// record, and the caller as the BBS's drop file describes them; then the
// caller's line.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/config_file.h"
#include "common/node_table.h"
#include "doorkit/door_kit.h"
#include "doorkit/door_main.h"
#include "doorkit/drop_file.h"
#include "doorkit/error_trap.h"
#include "platform/basic_error.h"
#include "platform/files.h"
#include "platform/sibling_program.h"

namespace lt::doorkit {

namespace {

constexpr int kLocalMinutes = 99;
// A drop file is read in pieces of this size, and no further than the line
// ends of its first 60 lines: the rest of the file is never needed.
constexpr std::size_t kDropReadChunk = 4096;
// Nor further than this, whatever the file holds (a file without line ends,
// or a device put in its place, must not fill the memory or never end).
constexpr std::uint64_t kDropReadLimit = 1 << 20;

bool Holds(const std::string& text, std::string_view word) {
  return text.find(word) != std::string::npos;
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

void DoorKit::ParaInitialize() {
  LastProcedure = "ParaInitialize";
  ConfigFileName = BaseName + ".CFG";

  const auto start_in_place = [this](const std::string& program) {
    if (RunInPlace) {
      RunInPlace(program);
    } else {
      platform::ExecSibling(program);
    }
    // A starter that came back has not started anything.
    throw platform::BasicError(platform::error_code::kFileNotFound, "cannot start " + program);
  };

  // No configuration yet: the setup program makes one. Not when the caller is
  // on standard input and output, though: the editor would run on the
  // caller's terminal and hand a caller the sysop's settings (bulletin paths
  // included). That visit ends at the usage screen on the sysop's side.
  if (!platform::FileExists(ConfigFileName)) {
    LocalMode = -1;
    ErrorStage = 1;
    if (CallerOnStandardIo(CommandLine)) {
      throw platform::BasicError(platform::error_code::kFileNotFound,
                                 ConfigFileName + " is missing: run the setup program at the console");
    }
    start_in_place(ProgramPrefix + "_SETUP");
  }

  ErrorStage = 2;
  std::vector<std::string> lines;
  RetryShared([&] { lines = platform::ReadLines(ConfigFileName); });
  const common::DoorConfig config = common::ParseDoorConfig(lines);
  BbsName = config.BbsName;
  SysopName = config.SysopName;
  MultiNode = config.MultiNode ? -1 : 0;
  LogOption = config.LogOption;
  BbsType = config.BbsType;
  DropFileName = config.DropFileName;
  PlainBulletinFile = config.PlainBulletinFile;
  AnsiBulletinFile = config.AnsiBulletinFile;
  Comment = config.Comment;
  NodeVariable = config.NodeVariable;
  NodeTableDir = config.NodeTableDir;

  // The command words, found anywhere in the line, also inside longer words.
  const std::size_t first = CommandLine.find_first_not_of(' ');
  const std::string words =
      common::UpperCase(first == std::string::npos ? std::string_view{}
                                                   : std::string_view(CommandLine).substr(first));
  if (Holds(words, "SETUP")) {
    LocalMode = -1;
    ErrorStage = 1;
    start_in_place(ProgramPrefix + "_SETUP");
  } else if (Holds(words, "EDIT")) {
    LocalMode = -1;
    start_in_place(ProgramPrefix + "_EDIT");
  } else if (Holds(words, "LOCAL")) {
    LocalMode = -1;
  } else if (words == "?") {
    ErrorStage = 1;
    ErrorRoutine(*this, platform::error_code::kDoorOwn);  // the usage screen
  }

  if (!NodeVariable.empty()) {
    const char* value = std::getenv(NodeVariable.c_str());
    NodeNumber = value != nullptr ? value : "";
  }
  NodeNumber = common::TrimBlanks(NodeNumber);
  if (NodeNumber.empty()) NodeNumber = "1";

  const platform::Share share = MultiNode != 0 ? platform::Share::kRead : platform::Share::kNone;
  const std::string table = NodeTableDir + common::kNodeTableName;
  const long record = common::NodeRecordNumber(NodeNumber);
  RetryShared([&] { NodeRecord = common::ReadNodeRecord(table, record, share); });
  DropFilePath = common::DropFilePath(NodeRecord, DropFileName);

  if (Holds(words, "FOSSIL")) UseFossil = -1;
  if (Holds(words, "SPLIT")) SplitScreen = -1;
  const bool alias = Holds(words, "ALIAS");

  if (LocalMode == -1) {
    UserName = alias ? "SYSOP" : common::UpperCase(SysopName);
    ConnectSpeed = "Local";
    BbsName = common::TrimBlanks(BbsName);
    int minutes = kLocalMinutes;
    SetTimes(minutes);
    return;
  }

  if (!platform::FileExists(DropFilePath)) {
    ErrorStage = 3;
    ErrorRoutine(*this, platform::error_code::kFileNotFound);  // screen 15
  }

  std::string text;
  RetryShared([&] {
    platform::File file = platform::File::Open(DropFilePath, platform::OpenMode::kRead, share);
    ErrorStage = 4;
    text = ReadDropText(file);
    file.Close();
  });
  const std::vector<std::string> drop_lines = TakeDropLines(text);

  if (DropLayoutOf(DropFileName) == DropLayout::kUnknown) {
    ErrorStage = 10;
    throw platform::BasicError(platform::error_code::kDoorOwn, "unknown drop file " + DropFileName);
  }
  const DropInfo info = ReadDropFile(DropFileName, drop_lines, alias);
  UserName = info.UserName;
  int minutes = info.Minutes;
  SetTimes(minutes);
  DisplayMode = info.DisplayMode;
  if (info.speed_line_failed) {
    throw platform::BasicError(kDropSpeedLineError, "DORINFO speed line without a blank");
  }
  LocalMode = info.LocalMode ? -1 : 0;
  ConnectSpeed = info.ConnectSpeed;

  UserName = common::UpperCase(common::TrimBlanks(UserName));
  if (LocalMode == 0) OpenPort();
}

}  // namespace lt::doorkit
