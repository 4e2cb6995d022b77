// The socket console's owner side: one viewer, bounded in every direction.

#include "platform/console/console_server.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace lt::platform {

namespace {

constexpr std::size_t kMaxTtyName = 64;
// How long End waits at most for a slow viewer to take the last frames.
constexpr int kEndGraceMillis = 1500;

// Sends what the socket takes now; false when the connection is gone.
bool SendSome(int fd, std::string& out) {
  while (!out.empty()) {
    const ssize_t n = ::send(fd, out.data(), out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      out.erase(0, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
  return true;
}

// One short frame to a connection about to be closed; a peer that does not
// read it now does not get it.
void TellAndClose(int fd, char type, std::string_view text) {
  std::string out = EncodeFrame(type, FrameText(text));
  (void)SendSome(fd, out);
  ::close(fd);
}

long long MonotonicMillis() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

ConsoleServer::~ConsoleServer() {
  DropViewer();
  listener_.Close();
  if (epoll_fd_ >= 0) ::close(epoll_fd_);
  if (ready_fd_ >= 0) ::close(ready_fd_);
}

ListeningSocket::Status ConsoleServer::Offer(const std::string& path, std::string welcome) {
  welcome_ = std::move(welcome);
  if (epoll_fd_ < 0) epoll_fd_ = ::epoll_create1(EPOLL_CLOEXEC);
  if (epoll_fd_ < 0) return ListeningSocket::Status::kFailed;
  const ListeningSocket::Status status = listener_.Listen(path);
  if (status != ListeningSocket::Status::kListening) return status;
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = listener_.Fd();
  if (::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, listener_.Fd(), &ev) != 0) {
    const int err = errno;
    listener_.Close();
    errno = err;
    return ListeningSocket::Status::kFailed;
  }
  return status;
}

int ConsoleServer::PollFd() const {
  if (!keys_.empty() && ready_fd_ >= 0) return ready_fd_;
  return listener_.Listening() || viewer_fd_ >= 0 ? epoll_fd_ : -1;
}

void ConsoleServer::EnsureReadyFd() {
  if (ready_fd_ < 0) ready_fd_ = ::eventfd(1, EFD_CLOEXEC | EFD_NONBLOCK);
}

void ConsoleServer::Service() {
  TakeConnections();
  if (viewer_fd_ >= 0) ReadViewer();
}

void ConsoleServer::TakeConnections() {
  if (!listener_.Listening()) return;
  for (;;) {
    PeerCredentials peer;
    const int fd = listener_.Accept(peer);
    if (fd < 0) return;
    if (peer.uid != ::geteuid()) {
      TellAndClose(fd, frame_type::kRefused,
                   "Refused: this console is open to user " + std::to_string(::geteuid()) +
                       " only, and you are user " + std::to_string(peer.uid) + ".");
      continue;
    }
    // A viewer that has just gone (a spy that looked whether the door runs,
    // say) is noticed before a newcomer is called a second one.
    if (viewer_fd_ >= 0) ReadViewer();
    if (viewer_fd_ >= 0) {
      std::string who = "pid " + std::to_string(viewer_.pid) + ", user " +
                        std::to_string(viewer_.uid);
      if (!viewer_tty_.empty()) who += ", on " + viewer_tty_;
      TellAndClose(fd, frame_type::kBusy, "Busy: a sysop is already attached (" + who + ").");
      continue;
    }
    viewer_fd_ = fd;
    viewer_ = peer;
    viewer_tty_.clear();
    reader_ = FrameReader();
    sync_.Reset();
    out_.clear();
    AppendFrame(out_, frame_type::kWelcome, FrameText(welcome_));
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP;
    ev.data.fd = fd;
    watching_output_ = false;
    if (::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &ev) != 0) {
      DropViewer();
      continue;
    }
    Flush();
  }
}

void ConsoleServer::ReadViewer() {
  char buf[kReadPerPass];
  ssize_t n;
  do {
    n = ::recv(viewer_fd_, buf, sizeof buf, MSG_DONTWAIT);
  } while (n < 0 && errno == EINTR);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
    DropViewer();  // gone, in the middle of a frame or not
    return;
  }
  if (n < 0) return;
  std::string_view rest(buf, static_cast<std::size_t>(n));
  while (!rest.empty()) {
    rest.remove_prefix(reader_.Feed(rest));
    Frame frame;
    FrameReader::Result result;
    while ((result = reader_.Next(frame)) == FrameReader::Result::kFrame) {
      const std::string& p = frame.payload;
      const bool key = frame.type == frame_type::kKey &&
                       (p.size() == 1 || (p.size() == 2 && p[0] == '\0'));
      if (key) {
        if (keys_.size() < kMaxKeysWaiting) {
          keys_.push_back(p);
          EnsureReadyFd();
        }
      } else if (frame.type == frame_type::kHello) {
        viewer_tty_ = FrameText(std::string_view(p).substr(0, kMaxTtyName));
      } else {
        result = FrameReader::Result::kBroken;
        break;
      }
    }
    if (result == FrameReader::Result::kBroken) {
      std::string bye = EncodeFrame(frame_type::kEnded,
                                    "Detached: the console got a message it does not know.");
      out_ += bye;
      Flush();
      DropViewer();
      return;
    }
  }
}

void ConsoleServer::Flush() {
  if (viewer_fd_ < 0) return;
  if (!SendSome(viewer_fd_, out_)) {
    DropViewer();
    return;
  }
  WatchViewer();
}

// Wake-ups for the viewer's input always, for room to send only while
// output waits.
void ConsoleServer::WatchViewer() {
  const bool want = !out_.empty();
  if (want == watching_output_) return;
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLRDHUP | (want ? EPOLLOUT : 0u);
  ev.data.fd = viewer_fd_;
  if (::epoll_ctl(epoll_fd_, EPOLL_CTL_MOD, viewer_fd_, &ev) == 0) watching_output_ = want;
}

void ConsoleServer::DropViewer() {
  if (viewer_fd_ < 0) return;
  if (epoll_fd_ >= 0) ::epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, viewer_fd_, nullptr);
  ::close(viewer_fd_);
  viewer_fd_ = -1;
  viewer_tty_.clear();
  out_.clear();
  watching_output_ = false;
}

void ConsoleServer::Present(TextScreen& screen) {
  if (listener_.Listening() || viewer_fd_ >= 0) {
    Service();
    if (viewer_fd_ >= 0) {
      if (out_.size() < kMaxOutput) out_ += sync_.Changes(screen);
      Flush();
    }
  }
  screen.ClearDirty();
}

std::string ConsoleServer::ReadKey() {
  if (keys_.empty() && (listener_.Listening() || viewer_fd_ >= 0)) Service();
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void ConsoleServer::End(const TextScreen& screen, std::string_view notice) {
  if (viewer_fd_ >= 0) {
    if (out_.size() < kMaxOutput) out_ += sync_.Changes(screen);
    AppendFrame(out_, frame_type::kEnded, FrameText(notice));
    const long long deadline = MonotonicMillis() + kEndGraceMillis;
    while (viewer_fd_ >= 0 && !out_.empty()) {
      if (!SendSome(viewer_fd_, out_)) break;
      if (out_.empty()) break;
      const long long left = deadline - MonotonicMillis();
      if (left <= 0) break;
      pollfd p{viewer_fd_, POLLOUT, 0};
      (void)::poll(&p, 1, static_cast<int>(left));
    }
    DropViewer();
  }
  listener_.Close();
  keys_.clear();
}

}  // namespace lt::platform
