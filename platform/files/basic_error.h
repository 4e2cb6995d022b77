#pragma once
// Run-time failures carry the error code of the PC's BASIC run-time, which the
// door's error trap knows (file not found, permission denied, ...).

#include <stdexcept>
#include <string>

namespace lt::platform {

// The codes the error trap prints a text of its own for are 53, 57, 64, 70 and
// 76; every other code prints as "Unexplainable Error" with its number.
//
// How file failures map (ErrnoToBasic and the checks in files.cpp):
//   ENOENT                          53, or 76 when the directory part is missing
//   ENOTDIR                         76 when a directory part is not a directory,
//                                   else 64
//   EACCES EPERM EROFS EBUSY
//   ETXTBSY EAGAIN EEXIST           70 (EAGAIN/EACCES also: a lock another
//                                   node holds; EEXIST: OpenMode::kCreateNew)
//   ENAMETOOLONG EINVAL EISDIR
//   ELOOP, an empty name or a name
//   holding a NUL, a directory      64
//   ReadExact past the end          62
//   ENOSPC EDQUOT EFBIG             61 (disk full)
//   EMFILE ENFILE                   67 (too many files)
//   EBADF, an operation on a closed
//   File                            52 (bad file number)
//   an offset beyond what the file
//   system can address              63 (bad record number)
//   EIO and anything else           75 (path/file access error)
// 57 belongs to the caller's line alone: the line throws it itself; an I/O
// error on a file is 75.
namespace error_code {
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIo = 57;  // the caller's line
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kPermissionDenied = 70;  // also: a lock held by another node
inline constexpr int kFileAccess = 75;        // any other file I/O failure
inline constexpr int kPathNotFound = 76;
inline constexpr int kDoorOwn = 255;  // a condition the door detects itself
}  // namespace error_code

class BasicError : public std::runtime_error {
 public:
  explicit BasicError(int code, const std::string& what = {})
      : std::runtime_error(what.empty() ? "error " + std::to_string(code) : what), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// A lock another node holds: code 70 like a refused permission, as the PC
// reports both, but the one 70 that waiting can end. Only this is retried by
// the door's wait for another node; a file the door may not open or write is
// reported at once.
class LockConflict : public BasicError {
 public:
  explicit LockConflict(const std::string& what) : BasicError(error_code::kPermissionDenied, what) {}
};

// Maps an errno value onto the nearest BASIC error code (table above).
// `missing_directory` tells ENOENT and ENOTDIR apart: when the directory part
// of the name is missing (or is not a directory) the code is 76.
int ErrnoToBasic(int err, bool missing_directory = false);

}  // namespace lt::platform
