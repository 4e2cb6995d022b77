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
// leaves the BBS's descriptors' flags alone). Writing never blocks: a socket
// is written with MSG_DONTWAIT, a terminal or pipe through a second, non-
// blocking open of the same file (/proc/self/fd/N), so the board's own
// descriptor keeps its flags; where the system refuses that second open,
// small pieces are written only when poll() says they are taken. Output the
// caller does not take for now (EAGAIN, XOFF, CTS) is waited for in poll(),
// a second at a time, until it is taken, the connection is lost, or the
// caller has taken nothing for 60 s or past the visit's end
// (SetSendDeadline; at least 5 s into the stall): the connection then counts
// as lost (StalledOut) and the rest is dropped.
//
// Gathering: what Send is handed is kept until Push (or until a lot has
// gathered) and then written in one write, same bytes, same order, so that
// all the door sends for one key leaves as one packet on a socket. The
// waiter pushes before every wait; Detach pushes what is left.
//
// Two translations sit in these paths when switched on: telnet on a socket
// line (platform/telnet.h) and UTF-8 for a UTF-8 caller
// (platform/utf8_line.h). Received bytes pass telnet first, then UTF-8; sent
// bytes are translated to UTF-8 first, then made telnet-safe.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/line/telnet.h"
#include "platform/line/utf8_line.h"

namespace lt::platform {

class DescriptorIo {
 public:
  DescriptorIo() = default;
  DescriptorIo(const DescriptorIo&) = delete;
  DescriptorIo& operator=(const DescriptorIo&) = delete;
  ~DescriptorIo() { CloseWriteFd(); }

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
  // Empties the buffer and discards what the descriptor holds at this
  // moment (its queue as the kernel tells it, at most 1 MiB), and no more:
  // a caller who never stops sending cannot hold the door here.
  void Flush();
  // Gathers the bytes to go out, in order (translated as switched on).
  // Returns false when the connection is known to be lost (nothing is kept
  // then); a write that fails later shows in Lost().
  bool Send(std::string_view bytes);
  // Writes what was gathered. Returns false when the connection was lost
  // before all of it went out (the rest is dropped).
  bool Push();
  // The bytes are telnet (a socket line); the caller's terminal is UTF-8.
  void SetTelnet(bool on);
  void SetUtf8(bool on);
  bool Telnet() const { return telnet_; }
  // On a telnet line: offers character-at-a-time input without local echo
  // (IAC WILL ECHO, IAC WILL SUPPRESS-GO-AHEAD), gathered as protocol.
  void OfferCharacterMode();
  // True once the connection is known to be lost; looks at the descriptor
  // (hang-up) and the signal flag.
  bool Lost();
  // What is known already, without looking: a lost line is no longer worth
  // watching in poll() (its hang-up would wake every wait at once).
  bool KnownLost() const { return lost_; }
  // The visit ends `seconds` from now: a send the caller takes nothing of is
  // given up then (after a short grace when that is already past).
  void SetSendDeadline(double seconds);
  // The connection was given up because the caller took no output.
  bool StalledOut() const { return stalled_out_; }
  // Extra test of the connection made while a send waits (the UART's DCD).
  std::function<bool()> extra_lost_check;

 private:
  // Reads what has arrived, at most `most` bytes (one read); the count read.
  std::size_t Fill(std::size_t most = 4096);
  void Note(int err);
  bool Write(std::string_view bytes);
  // One write of what the descriptor takes now, never blocking (-1 with
  // errno EAGAIN when it takes nothing).
  ssize_t WriteSome(std::string_view bytes);
  void CloseWriteFd();
  // Gathers the answers to the client's option requests, if any.
  void SendReplies();

  int in_fd_ = -1;
  int out_fd_ = -1;
  // How output is written without blocking, and on which descriptor.
  enum class WriteKind { kSocket, kNonBlocking, kReopened, kBlocking };
  WriteKind write_kind_ = WriteKind::kBlocking;
  int write_fd_ = -1;
  double send_deadline_ = -1;  // monotonic seconds; -1: none
  bool stalled_out_ = false;
  bool lost_ = false;
  std::vector<std::uint8_t> buffer_;
  std::size_t head_ = 0;
  std::string out_;  // gathered, not yet written
  bool telnet_ = false;
  bool utf8_ = false;
  TelnetReceiver telnet_in_;
  TelnetSender telnet_out_;
  std::string replies_;             // telnet answers not yet gathered
  std::string utf8_step_;           // sent bytes between the two translations
  Utf8Receiver utf8_in_;
  std::vector<std::uint8_t> step_;  // received bytes between the two translations
};

}  // namespace lt::platform
