#include "platform/line/descriptor_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/hangup_signals.h"

namespace lt::platform {

using telnet::kEcho;
using telnet::kSuppressGoAhead;

namespace {
constexpr std::size_t kReadChunk = 4096;
constexpr int kSendWaitMillis = 1000;
// Gathered output beyond this goes out at once (a long picture need not be
// held whole in memory before its first byte leaves).
constexpr std::size_t kPushAt = 16384;
}  // namespace

void DescriptorIo::Attach(int in_fd, int out_fd) {
  in_fd_ = in_fd;
  out_fd_ = out_fd;
  lost_ = false;
  buffer_.clear();
  head_ = 0;
  out_.clear();
  telnet_in_.Reset();
  telnet_out_.Reset();
  utf8_in_.Reset();
}

void DescriptorIo::Detach() {
  Push();
  out_.clear();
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

void DescriptorIo::Fill() {
  if (in_fd_ < 0 || lost_) return;
  pollfd p{in_fd_, POLLIN, 0};
  if (poll(&p, 1, 0) <= 0) return;
  if ((p.revents & POLLIN) == 0) {
    if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) lost_ = true;
    return;
  }
  std::uint8_t chunk[kReadChunk];
  const ssize_t n = read(in_fd_, chunk, sizeof chunk);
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
  } else if (n == 0) {
    lost_ = true;  // end of file: the other side has gone
  } else {
    Note(errno);
  }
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
  Fill();
  buffer_.clear();
  head_ = 0;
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

bool DescriptorIo::Write(std::string_view bytes) {
  if (out_fd_ < 0) return true;
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (lost_ || HangupRequested()) {
      lost_ = true;
      return false;
    }
    const ssize_t n = write(out_fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    const int err = n < 0 ? errno : EAGAIN;
    if (err == EINTR) continue;  // the loop looks at the signal flag
    if (err != EAGAIN && err != EWOULDBLOCK) {
      Note(err);
      return false;
    }
    // The device takes no more for now: wait until it does, or the line goes.
    pollfd p{out_fd_, POLLOUT, 0};
    const int r = poll(&p, 1, kSendWaitMillis);
    if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) lost_ = true;
    if (r <= 0 && extra_lost_check && extra_lost_check()) lost_ = true;
  }
  return true;
}

}  // namespace lt::platform
