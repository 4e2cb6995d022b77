// What an inherited file descriptor is.

#include "platform/line/descriptor_kind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lt::platform {

DescriptorKind KindOfDescriptor(int fd) {
  if (fd < 0 || fcntl(fd, F_GETFD) < 0) return DescriptorKind::kClosed;
  struct stat st {};
  if (fstat(fd, &st) != 0) return DescriptorKind::kClosed;
  if (S_ISSOCK(st.st_mode)) return DescriptorKind::kSocket;
  if (S_ISCHR(st.st_mode) && isatty(fd)) return DescriptorKind::kTerminal;
  if (S_ISFIFO(st.st_mode)) return DescriptorKind::kPipe;
  return DescriptorKind::kOther;
}

std::string DescribeDescriptor(int fd) {
  if (KindOfDescriptor(fd) == DescriptorKind::kClosed) return "closed";
  struct stat st {};
  fstat(fd, &st);
  char link[512];
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = readlink(proc.c_str(), link, sizeof link - 1);
  const std::string path = n > 0 ? std::string(link, static_cast<std::size_t>(n))
                                 : "descriptor " + std::to_string(fd);
  if (S_ISSOCK(st.st_mode)) return "a socket";
  if (S_ISFIFO(st.st_mode)) return "a pipe";
  if (S_ISREG(st.st_mode)) return "the file " + path;
  if (S_ISDIR(st.st_mode)) return "the directory " + path;
  if (S_ISCHR(st.st_mode)) return isatty(fd) ? "the terminal " + path : path + ", a device that is no terminal";
  return path;
}

}  // namespace lt::platform
