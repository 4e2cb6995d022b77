// Listening on and connecting to the socket console's Unix-domain socket.

#include "platform/console/console_socket.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/basic_error.h"
#include "platform/files/files.h"
#include "platform/files/lock_wait.h"

namespace lt::platform {

namespace {

bool Address(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof addr.sun_path) {
    errno = ENAMETOOLONG;
    return false;
  }
  std::memcpy(addr.sun_path, path.data(), path.size());
  return true;
}

// Binds under a umask that leaves the socket file for its owner only, so
// that it is never open to others, not even for a moment.
int BindOwnerOnly(int fd, const sockaddr_un& addr) {
  const mode_t old = ::umask(0177);
  const int rc = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  const int err = errno;
  ::umask(old);
  errno = err;
  return rc;
}

// Closes fd, keeping errno as it was.
void CloseKeepingErrno(int fd) {
  const int err = errno;
  ::close(fd);
  errno = err;
}

// An exclusive lock on the directory a socket is made in, held while one
// program checks and replaces a socket file there, so that two programs
// starting at once over a stale socket never remove each other's new one.
// The kernel lets go when the program dies.
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    // Another program replacing a socket in the same directory is waited
    // out as any lock is.
    try {
      WaitOutLock(
          kConsoleSocketLockPatience,
          [&](double seconds) {
            FileOperationHookPoint("socket-lock-wait", path);
            ::usleep(static_cast<useconds_t>(seconds * 1e6));
          },
          [&] {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
              held_ = true;
            } else if (errno == EWOULDBLOCK || errno == EINTR) {
              throw LockConflict(dir + ": locked by another program");
            }
          });
    } catch (const LockConflict&) {
    }
    if (held_) return;
    CloseKeepingErrno(fd_);
    fd_ = -1;
  }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock() {
    if (fd_ >= 0) CloseKeepingErrno(fd_);  // lets go of the lock
  }
  bool Held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace

ListeningSocket::Status ListeningSocket::Listen(const std::string& path) {
  Close();
  sockaddr_un addr{};
  if (!Address(path, addr)) return Status::kFailed;
  // From the bind to the listen (a bound socket that does not listen yet
  // looks stale to others) and over any replacement.
  const DirectoryLock lock(path);
  if (!lock.Held()) return Status::kFailed;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return Status::kFailed;

  int rc = BindOwnerOnly(fd, addr);
  if (rc != 0 && errno == EADDRINUSE) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISSOCK(st.st_mode)) {
      ::close(fd);
      found_instead_ = EntryKind(st.st_mode);
      return Status::kNotASocket;
    }
    // Someone listening on it is a running program: leave it, and tell one
    // of another user apart. Nobody listening: a program that died left it.
    const int probe = ConnectSocket(path, true);
    const int err = errno;
    if (probe >= 0 || err == EAGAIN) {
      PeerCredentials holder;
      const bool other = probe >= 0 && PeerOf(probe, holder) && holder.uid != ::geteuid();
      if (probe >= 0) ::close(probe);
      ::close(fd);
      if (other) {
        holder_uid_ = holder.uid;
        return Status::kHeldByOther;
      }
      return Status::kInUse;
    }
    if (err != ECONNREFUSED) {
      ::close(fd);
      errno = err;
      return Status::kFailed;
    }
    FileOperationHookPoint("socket-replace", path);
    ::unlink(path.c_str());
    rc = BindOwnerOnly(fd, addr);
  }
  struct stat st {};
  if (rc != 0 || ::listen(fd, 4) != 0 || ::lstat(path.c_str(), &st) != 0) {
    const bool in_use = rc != 0 && errno == EADDRINUSE;
    CloseKeepingErrno(fd);
    return in_use ? Status::kInUse : Status::kFailed;
  }
  fd_ = fd;
  path_ = path;
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  return Status::kListening;
}

int ListeningSocket::Accept(PeerCredentials& peer) {
  if (fd_ < 0) return -1;
  for (;;) {
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (!PeerOf(fd, peer)) {
      ::close(fd);
      continue;
    }
    return fd;
  }
}

void ListeningSocket::Close() {
  if (fd_ < 0) return;
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_) {
    ::unlink(path_.c_str());
  }
  ::close(fd_);
  fd_ = -1;
  path_.clear();
}

std::string EntryKind(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISREG(mode)) return "a file";
  return "a device";
}

int ConnectSocket(const std::string& path, bool nonblocking) {
  sockaddr_un addr{};
  if (!Address(path, addr)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (nonblocking ? SOCK_NONBLOCK : 0), 0);
  if (fd < 0) return -1;
  int rc;
  do {
    rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

bool PeerOf(int fd, PeerCredentials& peer) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) {
    return false;
  }
  peer.pid = cred.pid;
  peer.uid = cred.uid;
  return true;
}

}  // namespace lt::platform
