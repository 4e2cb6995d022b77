#include "platform/files/basic_error.h"

#include <cerrno>

namespace lt::platform {

int ErrnoToBasic(int err, bool missing_directory) {
  switch (err) {
    case ENOENT:
      return missing_directory ? error_code::kPathNotFound : error_code::kFileNotFound;
    case ENOTDIR:
      return missing_directory ? error_code::kPathNotFound : error_code::kBadFileName;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case EEXIST:
      return error_code::kPermissionDenied;
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR:
    case ELOOP:
      return error_code::kBadFileName;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return error_code::kDiskFull;
    case EMFILE:
    case ENFILE:
      return error_code::kTooManyFiles;
    case EBADF:
      return error_code::kBadFileNumber;
    default:
      return error_code::kFileAccess;
  }
}

}  // namespace lt::platform
