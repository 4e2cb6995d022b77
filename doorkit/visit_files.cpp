// Before the title: the files this visit will write, and whether the door's
// user may write them. A door directory copied in as root, say, would let
// the caller see the title and then a bare "Permission denied"; this way the
// start ends first and says which files, for which user, and what to do.

#include <sys/stat.h>

#include <string>
#include <vector>

#include "common/config_file.h"
#include "doorkit/door_kit.h"
#include "doorkit/error_trap.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"
#include "platform/files/write_access.h"
#include "platform/system/user_name.h"

namespace lt::doorkit {

namespace {

// The end of the error file, enough to hold its last entry.
constexpr std::uint64_t kTailBytes = 1024;

// True when the error file's last entry is already `text`: a door directory
// open to others is said once, not on every visit.
bool LastWarningIs(DoorKit& door, const std::string& text) {
  const std::string path = door.BaseName + ".ERR";
  try {
    if (!platform::FileExists(path)) return false;
    const platform::File file = platform::File::Open(path, platform::OpenMode::kRead);
    const std::uint64_t size = file.Size();
    const std::uint64_t from = size > kTailBytes ? size - kTailBytes : 0;
    const std::string tail = file.ReadAt(from, static_cast<std::size_t>(size - from));
    const std::string line = text + "\r\n";
    return tail.size() >= line.size() &&
           tail.compare(tail.size() - line.size(), line.size(), line) == 0;
  } catch (const platform::BasicError&) {
    return false;
  }
}

void WarnWhenOpenToOthers(DoorKit& door, const std::string& here) {
  struct stat st {};
  if (::stat(".", &st) != 0 || (st.st_mode & S_IWOTH) == 0) return;
  const std::string text =
      "the door directory " + here +
      " may be written by every user of this system: anyone could plant a console socket "
      "there or change the player file; chmod o-w " +
      here;
  if (!LastWarningIs(door, text)) AppendWarning(door, text);
}

}  // namespace

void DoorKit::CheckVisitFiles() {
  const std::string here = platform::CurrentDirectory();
  std::vector<WrittenFile> files;
  if (GameFiles) files = GameFiles();
  files.push_back({BaseName + ".ERR", "the error file"});
  if (common::UpperCase(Config.LogOption) == "LOG") files.push_back({BaseName + ".LOG", "the log"});
  if (!Config.PlainBulletinFile.empty() && !Config.AnsiBulletinFile.empty()) {
    files.push_back({Config.PlainBulletinFile, "the bulletin"});
    files.push_back({Config.AnsiBulletinFile, "the ANSI bulletin"});
  }

  std::string refused;
  for (const WrittenFile& f : files) {
    const std::string problem =
        f.directory ? platform::DirectoryWriteProblem(f.path) : platform::WriteProblem(f.path);
    if (problem.empty()) continue;
    if (!refused.empty()) refused += ", ";
    refused += f.what + (f.directory ? " itself" : " " + f.path) + " (" + problem + ")";
  }
  if (!refused.empty()) {
    LastProcedure = "CheckVisitFiles";
    // The caller gets the plain notice and nothing else: the stage's screen
    // is the sysop's.
    LocalMode = -1;
    const std::string user = platform::ProgramUserName();
    throw StartUpFailure(StartUpStage::kStart, platform::error_code::kPermissionDenied,
                         "the door runs as the user " + user + ", who may not write " + refused +
                             " in the door directory " + here + ": let " + user +
                             " write the door directory and its files (chown -R " + user + " " +
                             here + ", or chmod u+w / g+w)",
                         "the visit's files cannot be written");
  }
  WarnWhenOpenToOthers(*this, here);
}

}  // namespace lt::doorkit
