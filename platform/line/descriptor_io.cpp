#include "platform/line/descriptor_io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/system/hangup_signals.h"

namespace lt::platform {

using telnet::kEcho;
using telnet::kSuppressGoAhead;

namespace {
constexpr std::size_t kReadChunk = 4096;
constexpr int kSendWaitMillis = 1000;
// A send the caller takes nothing of is given up after this long, and once
// the visit's time is over (but never sooner than kSendGraceSeconds into
// the stall: the last screens of a visit get a moment).
constexpr double kSendGiveUpSeconds = 60;
constexpr double kSendGraceSeconds = 5;
// Where the output descriptor cannot be written without blocking, at most
// this much is written at a time, and only once poll() says it takes more.
constexpr std::size_t kBlockingPiece = 512;
// Gathered output beyond this goes out at once (a long picture need not be
// held whole in memory before its first byte leaves).
constexpr std::size_t kPushAt = 16384;
// A flush drops at most this much of what is waiting (a bounded time even
// for a descriptor that reports a huge queue).
constexpr std::size_t kFlushLimit = 1 << 20;
bool IsSocket(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

bool SameFile(int a, int b) {
  struct stat sa {};
  struct stat sb {};
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino &&
         sa.st_rdev == sb.st_rdev;
}

// A second, non-blocking open of what `fd` is (a terminal, a pipe), so that
// writes never block while the flags of the board's own descriptor stay as
// they are; -1 when the system will not open it again.
int ReopenNonBlocking(int fd) {
  const std::string name = "/proc/self/fd/" + std::to_string(fd);
  const int again = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (again < 0) return -1;
  if (!SameFile(fd, again)) {
    ::close(again);
    return -1;
  }
  return again;
}

double MonotonicSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

void DescriptorIo::Attach(int in_fd, int out_fd) {
  CloseWriteFd();
  in_fd_ = in_fd;
  out_fd_ = out_fd;
  write_kind_ = WriteKind::kBlocking;
  write_fd_ = out_fd;
  if (out_fd >= 0) {
    const int flags = fcntl(out_fd, F_GETFL);
    if (IsSocket(out_fd)) {
      write_kind_ = WriteKind::kSocket;
    } else if (flags >= 0 && (flags & O_NONBLOCK) != 0) {
      write_kind_ = WriteKind::kNonBlocking;
    } else if (const int again = ReopenNonBlocking(out_fd); again >= 0) {
      write_kind_ = WriteKind::kReopened;
      write_fd_ = again;
    }
  }
  send_deadline_ = -1;
  stalled_out_ = false;
  lost_ = false;
  buffer_.clear();
  head_ = 0;
  out_.clear();
  telnet_in_.Reset();
  telnet_out_.Reset();
  utf8_in_.Reset();
}

void DescriptorIo::CloseWriteFd() {
  if (write_kind_ == WriteKind::kReopened && write_fd_ >= 0) ::close(write_fd_);
  write_fd_ = -1;
  write_kind_ = WriteKind::kBlocking;
}

void DescriptorIo::SetSendDeadline(double seconds) {
  send_deadline_ = MonotonicSeconds() + std::max(0.0, seconds);
}

void DescriptorIo::Detach() {
  Push();
  out_.clear();
  CloseWriteFd();
  in_fd_ = -1;
  out_fd_ = -1;
  buffer_.clear();
  head_ = 0;
}

void DescriptorIo::Note(int err) {
  if (err == EAGAIN || err == EWOULDBLOCK || err == EINTR) return;
  // EIO (a hung-up terminal), EPIPE, ECONNRESET and anything else: the line
  // cannot be used any more.
  lost_ = true;
}

std::size_t DescriptorIo::Fill(std::size_t most) {
  if (in_fd_ < 0 || lost_) return 0;
  pollfd p{in_fd_, POLLIN, 0};
  if (poll(&p, 1, 0) <= 0) return 0;
  if ((p.revents & POLLIN) == 0) {
    if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) lost_ = true;
    return 0;
  }
  std::uint8_t chunk[kReadChunk];
  const ssize_t n = read(in_fd_, chunk, std::min(most, sizeof chunk));
  if (n > 0) {
    if (head_ == buffer_.size()) {
      buffer_.clear();
      head_ = 0;
    }
    const std::string_view got(reinterpret_cast<const char*>(chunk), static_cast<std::size_t>(n));
    if (!telnet_ && !utf8_) {
      buffer_.insert(buffer_.end(), chunk, chunk + n);
    } else if (!utf8_) {
      telnet_in_.Feed(got, buffer_, replies_);
    } else {
      step_.clear();
      if (telnet_) {
        telnet_in_.Feed(got, step_, replies_);
      } else {
        step_.assign(chunk, chunk + n);
      }
      for (const std::uint8_t b : step_) utf8_in_.Feed(b, buffer_);
    }
    SendReplies();
    return static_cast<std::size_t>(n);
  }
  if (n == 0) {
    lost_ = true;  // end of file: the other side has gone
  } else {
    Note(errno);
  }
  return 0;
}

bool DescriptorIo::DataWaiting() {
  if (head_ == buffer_.size()) Fill();
  return head_ < buffer_.size();
}

std::uint8_t DescriptorIo::ReadByte() {
  if (!DataWaiting()) return 0;
  return buffer_[head_++];
}

void DescriptorIo::Flush() {
  buffer_.clear();
  head_ = 0;
  // What the descriptor holds at this moment, and no more: bytes arriving
  // meanwhile are the next keys, so a caller who never stops sending cannot
  // hold the door here. Where the queue cannot be told, one read's worth.
  int queued = 0;
  if (in_fd_ < 0 || lost_ || ioctl(in_fd_, FIONREAD, &queued) != 0 || queued <= 0) {
    queued = static_cast<int>(kReadChunk);
  }
  std::size_t left = std::min(static_cast<std::size_t>(queued), kFlushLimit);
  while (left > 0) {
    const std::size_t n = Fill(left);
    buffer_.clear();
    head_ = 0;
    if (n == 0) break;
    left -= std::min(n, left);
  }
}

bool DescriptorIo::Lost() {
  if (lost_) return true;
  if (HangupRequested()) {
    lost_ = true;
    return true;
  }
  if (in_fd_ < 0) return false;
  pollfd p{in_fd_, POLLIN, 0};
  if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) lost_ = true;
  return lost_;
}

void DescriptorIo::SetTelnet(bool on) {
  telnet_ = on;
  telnet_in_.Reset();
  telnet_out_.Reset();
}

void DescriptorIo::SetUtf8(bool on) {
  utf8_ = on;
  utf8_in_.Reset();
}

void DescriptorIo::SendReplies() {
  if (replies_.empty()) return;
  if (out_fd_ >= 0 && !lost_) {
    telnet_out_.Finish(out_);
    out_ += replies_;
  }
  replies_.clear();
}

void DescriptorIo::OfferCharacterMode() {
  if (!telnet_) return;
  telnet_in_.Offer(kEcho, replies_);
  telnet_in_.Offer(kSuppressGoAhead, replies_);
  SendReplies();
}

bool DescriptorIo::Send(std::string_view bytes) {
  if (out_fd_ < 0) return true;
  if (lost_) {
    out_.clear();
    return false;
  }
  if (utf8_ && telnet_) {
    utf8_step_.clear();
    AppendCp437AsUtf8(utf8_step_, bytes);
    telnet_out_.Append(out_, utf8_step_);
  } else if (utf8_) {
    AppendCp437AsUtf8(out_, bytes);
  } else if (telnet_) {
    telnet_out_.Append(out_, bytes);
  } else {
    out_.append(bytes);
  }
  if (out_.size() >= kPushAt) return Push();
  return true;
}

bool DescriptorIo::Push() {
  if (telnet_) telnet_out_.Finish(out_);
  if (out_.empty()) return !lost_;
  std::string bytes;
  bytes.swap(out_);
  return Write(bytes);
}

ssize_t DescriptorIo::WriteSome(std::string_view bytes) {
  switch (write_kind_) {
    case WriteKind::kSocket:
      return ::send(out_fd_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    case WriteKind::kNonBlocking:
    case WriteKind::kReopened:
      return ::write(write_fd_, bytes.data(), bytes.size());
    case WriteKind::kBlocking:
      break;
  }
  // Only what poll() says the descriptor takes now, in a small piece.
  pollfd p{out_fd_, POLLOUT, 0};
  if (poll(&p, 1, 0) <= 0 || (p.revents & POLLOUT) == 0) {
    if ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) lost_ = true;
    errno = EAGAIN;
    return -1;
  }
  return ::write(out_fd_, bytes.data(), std::min(bytes.size(), kBlockingPiece));
}

bool DescriptorIo::Write(std::string_view bytes) {
  if (out_fd_ < 0) return true;
  std::size_t done = 0;
  double stalled_since = -1;
  while (done < bytes.size()) {
    if (lost_ || HangupRequested()) {
      lost_ = true;
      return false;
    }
    const ssize_t n = WriteSome(bytes.substr(done));
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      stalled_since = -1;
      continue;
    }
    const int err = n < 0 ? errno : EAGAIN;
    if (err == EINTR) continue;  // the loop looks at the signal flag
    if (err != EAGAIN && err != EWOULDBLOCK) {
      Note(err);
      return false;
    }
    // The caller takes no more for now: wait until it does, or the line
    // goes, or the caller has taken nothing for too long.
    const double now = MonotonicSeconds();
    if (stalled_since < 0) stalled_since = now;
    double give_up = stalled_since + kSendGiveUpSeconds;
    if (send_deadline_ >= 0) {
      give_up = std::min(give_up, std::max(send_deadline_, stalled_since + kSendGraceSeconds));
    }
    if (now >= give_up) {
      lost_ = true;
      stalled_out_ = true;
      return false;
    }
    const int wait = static_cast<int>(std::min(static_cast<double>(kSendWaitMillis), (give_up - now) * 1000.0)) + 1;
    pollfd p{out_fd_, POLLOUT, 0};
    const int r = poll(&p, 1, wait);
    if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) lost_ = true;
    if (r <= 0 && extra_lost_check && extra_lost_check()) lost_ = true;
  }
  return true;
}

}  // namespace lt::platform
