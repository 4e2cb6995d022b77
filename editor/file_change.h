#pragma once
// How LT_EDIT reads and changes the door's data files while doors may be
// running on other nodes.
//
// Reading: the whole file in one go under a read lock ("deny none", as the
// door reads), so no node is writing it meanwhile.
// Changing: the write lock of the file is taken (every door's read and write
// is then refused and retried by that door), the file is read again under it,
// the change is worked out on those bytes, and the new contents are written
// through a temporary file beside it and a rename while the lock is still
// held: a door that opens the file meanwhile finds the old file or the new
// one, never half of either, and no record another node wrote before the
// lock was taken is lost.
//
// A lock another node holds is retried in short steps for about a second
// (doors hold theirs for a moment); after that the change is refused and
// nothing is written.

#include <functional>
#include <optional>
#include <string>

#include "platform/system/waiter.h"

namespace lt::editor {

struct FileRead {
  enum class Status { kRead, kMissing, kInUse, kFailed } status = Status::kFailed;
  std::string bytes;
  std::string error;  // kFailed: what went wrong
};

// The whole file at `path` under a read lock.
FileRead ReadWholeFile(const std::string& path, platform::Waiter& waiter);

enum class ChangeStatus {
  kDone,       // the new contents are in place
  kUnchanged,  // the change found nothing to do (nothing written)
  kInUse,      // another node held the file: nothing written
  kMissing,    // no such file: nothing written
  kFailed,     // reading or writing failed: the old file is in place
};

struct ChangeResult {
  ChangeStatus status = ChangeStatus::kFailed;
  std::string error;  // kFailed: what went wrong
};

// `change` gets the file's bytes as read under the write lock and returns the
// new contents, or nothing to leave the file as it is. With `create`, a
// missing file is made (empty) and changed like any other.
ChangeResult ChangeFile(const std::string& path, platform::Waiter& waiter,
                        const std::function<std::optional<std::string>(const std::string&)>& change,
                        bool create = false);

// The sentence that tells the sysop what a refused or failed change means.
std::string DescribeChange(const ChangeResult& result, const std::string& file_name);

}  // namespace lt::editor
