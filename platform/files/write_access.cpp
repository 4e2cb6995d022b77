#include "platform/files/write_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/files.h"

namespace lt::platform {

namespace {

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

std::string DirectoryWriteProblem(std::string_view dir) {
  const std::string resolved = dir.empty() ? std::string(".") : ResolvePath(dir);
  struct stat st {};
  if (::stat(resolved.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return "not a directory";
  const int fd = ::open(resolved.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);  // an unnamed file: it is gone with its descriptor
    return {};
  }
  const int err = errno;
  // A file system without unnamed files: the directory's permission bits
  // for the effective user decide.
  if (err == EOPNOTSUPP || err == EISDIR || err == EINVAL) {
    if (::faccessat(AT_FDCWD, resolved.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return {};
    return std::strerror(errno);
  }
  return std::strerror(err);
}

std::string WriteProblem(std::string_view path) {
  const std::string resolved = ResolvePath(path);
  struct stat st {};
  if (::stat(resolved.c_str(), &st) != 0) {
    if (errno != ENOENT) return std::strerror(errno);
    return DirectoryWriteProblem(DirectoryOf(resolved));
  }
  if (S_ISDIR(st.st_mode)) return "a directory, not a file";
  const int fd = ::open(resolved.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  return {};
}

}  // namespace lt::platform
