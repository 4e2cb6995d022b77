#pragma once
// The caller's line as today's Linux BBS packages hand it to a native door:
// the program's standard input and output (a pseudo-terminal, a pipe pair or
// a socket). This is the door's "FOSSIL" connection.
//
// Open answers 1954h (the driver is present) when the input descriptor is
// open for reading and the output descriptor for writing, and otherwise, or
// for port 0, answers the in/out word unchanged (no driver). Any port number
// from 1 up is the one connection there is.
//
// When the input is a terminal it is put in raw mode (the BBS may hand over a
// cooked pseudo-terminal): no echo, no canonical input, no signals, no CR/LF
// mapping on input or output, VMIN 1. An output terminal that is another
// device gets no output mapping either. Flow control stays as the BBS set it.
// Close puts every setting back; the descriptors stay open (they are the
// BBS's). The descriptors' file flags are never changed.
//
// The same line serves a descriptor the board hands over by number (a serial
// device or a connected socket): both descriptors are then that one.
//
// A socket line carries telnet (platform/telnet.h); a TCP socket gets
// TCP_NODELAY, so that the one write of a key's update leaves at once instead
// of waiting for the acknowledgement of the one before.
//
// There are no modem lines: the carrier is lost on end of file, a hang-up, a
// read or write error (EIO, EPIPE, ECONNRESET) or SIGHUP / SIGTERM.

#include <termios.h>

#include "platform/line/descriptor_io.h"
#include "platform/line/line.h"

namespace lt::platform {

inline constexpr int kFossilPresent = 0x1954;

class FossilLine final : public Line {
 public:
  explicit FossilLine(int in_fd = 0, int out_fd = 1) : in_fd_(in_fd), out_fd_(out_fd) {}
  FossilLine(const FossilLine&) = delete;
  FossilLine& operator=(const FossilLine&) = delete;
  ~FossilLine() override { Close(); }

  int Open(const LineOpenParams& params) override;
  void SetCarrierMode(int mode) override { carrier_mode_ = mode; }
  void Send(std::string_view bytes) override;
  void Push() override;
  void SetUtf8(bool on) override { io_.SetUtf8(on); }
  bool Telnet() const override { return open_ && io_.Telnet(); }
  void NegotiateCharacterMode() override;
  bool DataWaiting() override;
  std::uint8_t ReadByte() override;
  bool CarrierLost() override;
  void FlushInput() override;
  void SetSendDeadline(double seconds) override { io_.SetSendDeadline(seconds); }
  bool OutputStalled() const override { return io_.StalledOut(); }
  void Close() override;
  int PollFd() const override { return open_ && !io_.KnownLost() ? in_fd_ : -1; }

 private:
  int in_fd_;
  int out_fd_;
  bool open_ = false;
  bool in_raw_ = false;
  bool out_raw_ = false;
  termios in_saved_{};
  termios out_saved_{};
  int carrier_mode_ = 0;
  DescriptorIo io_;
};

}  // namespace lt::platform
