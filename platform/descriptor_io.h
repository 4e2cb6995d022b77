#pragma once
// The byte traffic of the caller's line on file descriptors, shared by the
// UART and the FOSSIL line: received bytes are read without blocking into a
// buffer of our own; sends go out whole and in order; and every sign of a
// lost connection is noted.
//
// The connection counts as lost, for good, on end of file, POLLHUP, POLLERR or
// POLLNVAL, EIO, EPIPE or ECONNRESET (or any other read or write error), and
// whenever SIGHUP or SIGTERM has arrived (platform/hangup_signals.h).
//
// Reading: a read is made only after poll() said the descriptor is readable,
// so nothing blocks even on a descriptor in blocking mode (the FOSSIL line
// leaves the BBS's descriptors' flags alone). Writing: a descriptor that
// refuses more for now (EAGAIN, or held by XOFF / CTS) is waited for in poll(),
// one second at a time, until it takes the rest or the connection is lost.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace lt::platform {

class DescriptorIo {
 public:
  // Starts on the descriptors (not owned; nothing is closed here). The
  // buffer is emptied and the connection counts as present.
  void Attach(int in_fd, int out_fd);
  void Detach();
  bool Attached() const { return in_fd_ >= 0; }
  int InFd() const { return in_fd_; }

  // True when a received byte is waiting (reads what has arrived when the
  // buffer is empty).
  bool DataWaiting();
  // The next buffered byte; 0 when none is waiting.
  std::uint8_t ReadByte();
  // Empties the buffer and discards what can be read now (one read pass,
  // so that a caller who never stops sending cannot hold the door here).
  void Flush();
  // Writes every byte, in order. Returns false when the connection was lost
  // before all of them went out (the rest is dropped).
  bool Send(std::string_view bytes);
  // True once the connection is known to be lost; looks at the descriptor
  // (hang-up) and the signal flag.
  bool Lost();
  // Extra test of the connection made while a send waits (the UART's DCD).
  std::function<bool()> extra_lost_check;

 private:
  void Fill();
  void Note(int err);

  int in_fd_ = -1;
  int out_fd_ = -1;
  bool lost_ = false;
  std::vector<std::uint8_t> buffer_;
  std::size_t head_ = 0;
};

}  // namespace lt::platform
