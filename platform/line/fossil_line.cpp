#include "platform/line/fossil_line.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "platform/files/basic_error.h"

namespace lt::platform {

namespace {

bool OpenFor(int fd, bool write) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0) return false;
  const int mode = flags & O_ACCMODE;
  return mode == O_RDWR || mode == (write ? O_WRONLY : O_RDONLY);
}

bool SameDevice(int a, int b) {
  struct stat sa {};
  struct stat sb {};
  if (fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino && sa.st_rdev == sb.st_rdev;
}

bool IsSocket(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

// A TCP connection sends each small write at once rather than holding it for
// the acknowledgement of the last one.
void NoDelayOnTcp(int fd) {
  int domain = 0;
  int type = 0;
  socklen_t len = sizeof domain;
  if (getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &len) != 0) return;
  len = sizeof type;
  if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) != 0) return;
  if ((domain != AF_INET && domain != AF_INET6) || type != SOCK_STREAM) return;
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

}  // namespace

int FossilLine::Open(const LineOpenParams& params) {
  Close();
  if (params.port <= 0 || !OpenFor(in_fd_, false) || !OpenFor(out_fd_, true)) {
    return params.in_out;  // no driver for this port
  }
  // A write to a connection closed at the far end must fail (EPIPE), not kill.
  std::signal(SIGPIPE, SIG_IGN);

  if (isatty(in_fd_) && tcgetattr(in_fd_, &in_saved_) == 0) {
    termios raw = in_saved_;
    raw.c_iflag &= ~static_cast<tcflag_t>(INLCR | IGNCR | ICRNL | ISTRIP);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(in_fd_, TCSANOW, &raw);
    in_raw_ = true;
  }
  if (isatty(out_fd_) && !SameDevice(in_fd_, out_fd_) && tcgetattr(out_fd_, &out_saved_) == 0) {
    termios raw = out_saved_;
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(out_fd_, TCSANOW, &raw);
    out_raw_ = true;
  }
  io_.Attach(in_fd_, out_fd_);
  if (IsSocket(in_fd_)) {
    io_.SetTelnet(true);
    NoDelayOnTcp(out_fd_);
  }
  open_ = true;
  return kFossilPresent;
}

void FossilLine::Send(std::string_view bytes) {
  if (!open_) return;
  if (!io_.Send(bytes) && carrier_mode_ == 0) {
    throw BasicError(error_code::kDeviceIo, "the line is gone");
  }
}

void FossilLine::Push() {
  if (!open_) return;
  if (!io_.Push() && carrier_mode_ == 0) {
    throw BasicError(error_code::kDeviceIo, "the line is gone");
  }
}

void FossilLine::NegotiateCharacterMode() {
  if (open_) io_.OfferCharacterMode();
}

bool FossilLine::DataWaiting() { return open_ && io_.DataWaiting(); }

std::uint8_t FossilLine::ReadByte() { return io_.ReadByte(); }

bool FossilLine::CarrierLost() { return open_ && io_.Lost(); }

void FossilLine::FlushInput() {
  if (open_) io_.Flush();
}

void FossilLine::Close() {
  if (!open_) return;
  io_.Push();
  if (in_raw_) tcsetattr(in_fd_, TCSANOW, &in_saved_);
  if (out_raw_) tcsetattr(out_fd_, TCSANOW, &out_saved_);
  in_raw_ = false;
  out_raw_ = false;
  io_.Detach();
  open_ = false;
}

}  // namespace lt::platform
