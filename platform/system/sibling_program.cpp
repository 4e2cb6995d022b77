#include "platform/system/sibling_program.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "platform/files/basic_error.h"
#include "platform/system/hangup_signals.h"

namespace lt::platform {

std::string ExecutableDirectory() {
  std::vector<char> buf(PATH_MAX + 1);
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  std::string path(buf.data(), static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash == 0 ? 1 : slash);
}

void ExecSibling(std::string_view name) {
  const std::string dir = ExecutableDirectory();
  if (dir.empty() || name.empty() || name.find('/') != std::string_view::npos) {
    throw BasicError(error_code::kFileNotFound, "cannot find " + std::string(name));
  }
  const std::string path = (dir == "/" ? dir : dir + "/") + std::string(name);
  const bool had_handlers = HangupSignalsInstalled();
  RestoreSignalDefaults();
  std::string arg0 = path;
  char* argv[] = {arg0.data(), nullptr};
  execv(path.c_str(), argv);
  const int err = errno;
  if (had_handlers) InstallHangupSignals();
  switch (err) {
    case ENOENT:
    case ENOTDIR: throw BasicError(error_code::kFileNotFound, "cannot find " + path);
    case EACCES:
    case EPERM: throw BasicError(error_code::kPermissionDenied, "cannot run " + path);
    default: throw BasicError(ErrnoToBasic(err), "cannot run " + path);
  }
}

}  // namespace lt::platform
