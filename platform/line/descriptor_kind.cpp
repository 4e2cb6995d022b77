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
  return DescriptorKind::kOther;
}

}  // namespace lt::platform
