#pragma once
// The Unix-domain socket a console is offered on, and connecting to one.
//
// The socket file is made for the program's own user only: it is bound with
// a umask that leaves it mode 0600 from the moment it exists. A file of that
// name left by a program that died (nothing accepts on it any more) is
// replaced; one that a running program still listens on is never taken
// over (one of another user is told apart: a console there may be a fake);
// anything that is not a socket (a symbolic link, a FIFO, a file) is left
// alone. Two programs listening
// on one name at the same moment take turns: the check and the replacement
// run under an exclusive lock (flock) on the socket's directory, so that
// neither removes the other's new socket. Close removes the file
// only while it is still the one this socket made. Descriptors are
// non-blocking and close on exec.

#include <sys/types.h>

#include <string>

namespace lt::platform {

// Who is at the other end of a connection, as the kernel tells it.
struct PeerCredentials {
  pid_t pid = 0;
  uid_t uid = 0;
};

class ListeningSocket {
 public:
  enum class Status {
    kListening,   // the socket is ours
    kInUse,       // a running program of this user listens on that name
    kHeldByOther, // a program of another user listens on it (HolderUid)
    kNotASocket,  // a file of that name that is no socket
    kFailed,      // anything else (no room, name too long, no permission);
                  // errno says which
  };

  ListeningSocket() = default;
  ListeningSocket(const ListeningSocket&) = delete;
  ListeningSocket& operator=(const ListeningSocket&) = delete;
  ~ListeningSocket() { Close(); }

  Status Listen(const std::string& path);
  bool Listening() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  // After kHeldByOther: the user whose program listens there.
  uid_t HolderUid() const { return holder_uid_; }
  // After kNotASocket: what is there instead ("a symbolic link", "a FIFO",
  // "a directory", "a file").
  const std::string& FoundInstead() const { return found_instead_; }
  // The next waiting connection (non-blocking, close-on-exec) and its peer,
  // or -1 when none is waiting.
  int Accept(PeerCredentials& peer);
  // Stops listening and removes the socket file if it is still ours.
  void Close();

 private:
  int fd_ = -1;
  std::string path_;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  uid_t holder_uid_ = 0;
  std::string found_instead_;
};

// What a directory entry that is no socket is, in a few words ("a symbolic
// link", "a FIFO", "a directory", "a file").
std::string EntryKind(mode_t mode);

// A connection to the socket at `path` (close-on-exec; blocking unless
// asked), or -1 with errno set: ENOENT no such socket, ECONNREFUSED nothing
// listens on it (a program that died left it), EACCES not ours, EAGAIN (non-
// blocking only) a listener too busy to take it now, and so on.
int ConnectSocket(const std::string& path, bool nonblocking = false);

// The peer at the other end of a connected Unix-domain socket.
bool PeerOf(int fd, PeerCredentials& peer);

}  // namespace lt::platform
