#pragma once
// The caller's line: the eight operations of the serial-port component that
// the door uses, and nothing else of it.

#include <cstdint>
#include <string_view>

namespace lt::platform {

struct LineOpenParams {
  // A descriptor the board handed the door as the caller's line (a serial
  // device or a connected socket), or -1. When set, it is the line whatever
  // the other values say.
  int descriptor = -1;
  int port = 0;       // the node's port value (UART address or FOSSIL port number from 1)
  int in_out = 0;     // UART: the interrupt number; FOSSIL: the in/out word
  int data_bits = 0;  // 0: as the BBS left it
  int parity = 0;
  long speed = 0;     // 0: leave the line's speed as found
  int flow = 3;       // 3: XON/XOFF and RTS/CTS
  bool fossil = false;
};

class Line {
 public:
  virtual ~Line() = default;
  // Opens the port. Returns the in/out word as the driver leaves it: for a
  // FOSSIL open, 0x1954 when the driver is present; for a UART open, the
  // in/out word unchanged (a UART open gives no answer). Throws BasicError 57
  // when a device named for the port cannot be opened.
  virtual int Open(const LineOpenParams& params) = 0;
  // 1: when the carrier is gone, sends give up quietly instead of failing.
  virtual void SetCarrierMode(int mode) = 0;
  // Sends every byte in order; nothing happens when no port is open. A line
  // may gather what it is handed and write it at Push.
  virtual void Send(std::string_view bytes) = 0;
  // Writes what Send has gathered, in one go. The waiter calls it before
  // every wait, so everything one pass of a key loop sends leaves together.
  virtual void Push() {}
  // The caller's terminal takes UTF-8: CP437 is translated on the way out
  // and the caller's UTF-8 back on the way in (platform/utf8_line.h).
  virtual void SetUtf8(bool) {}
  // True when the line carries telnet (a socket).
  virtual bool Telnet() const { return false; }
  // On a telnet line: asks the caller's client for character-at-a-time input
  // without local echo (IAC WILL ECHO, IAC WILL SUPPRESS-GO-AHEAD). Nothing
  // on other lines.
  virtual void NegotiateCharacterMode() {}
  // True when at least one received byte is waiting.
  virtual bool DataWaiting() = 0;
  // The next received byte; only called after DataWaiting said yes.
  virtual std::uint8_t ReadByte() = 0;
  // True when the carrier is gone; false when no port is open.
  virtual bool CarrierLost() = 0;
  // Discards every waiting received byte.
  virtual void FlushInput() = 0;
  // Gives the port back as it was found.
  virtual void Close() = 0;
  // The visit ends `seconds` from now. Output the caller takes nothing of
  // is given up then, or after 60 s of taking nothing, whichever is first:
  // the carrier then counts as lost and OutputStalled says why.
  virtual void SetSendDeadline(double /*seconds*/) {}
  // The carrier was given up because the caller took no output.
  virtual bool OutputStalled() const { return false; }
  // A descriptor that becomes readable when a byte may arrive or the carrier
  // changes (for poll), or -1 when there is none, or once the carrier is
  // known to be lost (a hung-up descriptor would end every wait at once).
  virtual int PollFd() const { return -1; }
};

// No port at all (the setup program, and tests that need no caller): opening
// gives no answer, nothing is sent or received, the carrier is never lost.
class NoLine : public Line {
 public:
  int Open(const LineOpenParams& params) override { return params.in_out; }
  void SetCarrierMode(int) override {}
  void Send(std::string_view) override {}
  bool DataWaiting() override { return false; }
  std::uint8_t ReadByte() override { return 0; }
  bool CarrierLost() override { return false; }
  void FlushInput() override {}
  void Close() override {}
};

}  // namespace lt::platform
