// Whole-file reads and locked, atomic changes of the door's data files.

#include "editor/file_change.h"

#include "platform/files/basic_error.h"
#include "platform/files/files.h"
#include "platform/files/lock_wait.h"

namespace lt::editor {

namespace {

using platform::BasicError;
using platform::File;
using platform::OpenMode;
using platform::Share;

bool IsInUse(const BasicError& e) { return e.code() == platform::error_code::kPermissionDenied; }
bool IsMissing(const BasicError& e) {
  return e.code() == platform::error_code::kFileNotFound ||
         e.code() == platform::error_code::kPathNotFound;
}

// Opens `path` with `share`, waiting out a lock held elsewhere for about a
// second: a door holds a lock for one file operation. Throws the last
// refusal (70) when the lock never came free.
File OpenLocked(const std::string& path, OpenMode mode, Share share, platform::Waiter& waiter) {
  File file;
  platform::WaitOutLock(
      platform::kEditorLockPatience, [&](double seconds) { waiter.Sleep(seconds); },
      [&] { file = File::Open(path, mode, share); });
  return file;
}

}  // namespace

FileRead ReadWholeFile(const std::string& path, platform::Waiter& waiter) {
  FileRead read;
  if (!platform::FileExists(path)) {
    read.status = FileRead::Status::kMissing;
    return read;
  }
  try {
    const File file = OpenLocked(path, OpenMode::kRead, Share::kRead, waiter);
    read.bytes = file.ReadAll();
    read.status = FileRead::Status::kRead;
  } catch (const BasicError& e) {
    read.status = IsInUse(e)     ? FileRead::Status::kInUse
                  : IsMissing(e) ? FileRead::Status::kMissing
                                 : FileRead::Status::kFailed;
    read.error = e.what();
  }
  return read;
}

ChangeResult ChangeFile(const std::string& path, platform::Waiter& waiter,
                        const std::function<std::optional<std::string>(const std::string&)>& change,
                        bool create) {
  ChangeResult result;
  if (!create && !platform::FileExists(path)) {
    result.status = ChangeStatus::kMissing;
    return result;
  }
  try {
    // kRead with the write lock opens read/write and needs the file to be
    // there; kReadWrite makes it when it is not.
    File file = OpenLocked(path, create ? OpenMode::kReadWrite : OpenMode::kRead, Share::kWrite,
                           waiter);
    const std::optional<std::string> changed = change(file.ReadAll());
    if (!changed) {
      result.status = ChangeStatus::kUnchanged;
      return result;
    }
    // Renamed into place while this lock on the old file keeps every node out.
    platform::WriteFileAtomic(file.path(), *changed);
    file.Close();
    result.status = ChangeStatus::kDone;
  } catch (const BasicError& e) {
    result.status = IsInUse(e)     ? ChangeStatus::kInUse
                    : IsMissing(e) ? ChangeStatus::kMissing
                                   : ChangeStatus::kFailed;
    result.error = e.what();
  }
  return result;
}

std::string DescribeChange(const ChangeResult& result, const std::string& file_name) {
  switch (result.status) {
    case ChangeStatus::kDone:
      return file_name + " written.";
    case ChangeStatus::kUnchanged:
      return "Nothing to change: " + file_name + " stays as it was.";
    case ChangeStatus::kInUse:
      return file_name + " is in use by another node: nothing was changed. Try again.";
    case ChangeStatus::kMissing:
      return file_name + " is not there: nothing was changed.";
    case ChangeStatus::kFailed:
      break;
  }
  return file_name + " could not be written (" + result.error + "): it stays as it was.";
}

}  // namespace lt::editor
