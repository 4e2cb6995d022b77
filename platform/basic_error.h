#pragma once
// Run-time failures carry the error code of the PC's BASIC run-time, which the
// door's error trap knows (file not found, permission denied, ...).

#include <stdexcept>
#include <string>

namespace lt::platform {

namespace error_code {
inline constexpr int kDeviceIo = 57;         // the caller's line
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kFileNotFound = 53;
inline constexpr int kPermissionDenied = 70;  // also: a lock held by another node
inline constexpr int kPathNotFound = 76;
inline constexpr int kDoorOwn = 255;          // a condition the door detects itself
}  // namespace error_code

class BasicError : public std::runtime_error {
 public:
  explicit BasicError(int code, const std::string& what = {})
      : std::runtime_error(what.empty() ? "error " + std::to_string(code) : what), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// Maps an errno value onto the nearest BASIC error code. `path_exists_hint`
// tells ENOENT apart: a missing directory is 76, a missing file 53.
int ErrnoToBasic(int err, bool missing_directory = false);

}  // namespace lt::platform
