#pragma once
// The caller's line on a serial port: a POSIX terminal device driven through
// termios (the door's "UART" connection).
//
// Which device: the port values 1-4 and the standard addresses 3F8h, 2F8h,
// 3E8h and 2E8h are COM1-COM4; any other value n is COMn. COMn is the device
// named by the environment variable COMn when that is set (USB adapters,
// tests), else /dev/ttyS(n-1). Port 0 opens nothing: sends go nowhere, no byte
// arrives and the carrier never drops.
//
// On open the device's settings are saved, then it is put in raw mode (no
// echo, no canonical input, no signals, no input or output mapping), with
// RTS/CTS and XON/XOFF flow control. The speed, the character size and the
// parity are left as the BBS set them. The carrier is the modem's DCD line
// (TIOCMGET); a device that has no modem lines (a pseudo-terminal) counts as
// having carrier until it hangs up. Close puts back the settings and the DTR
// and RTS lines as they were found.
//
// A device that cannot be opened, or is not a terminal, is error 57.

#include <string>
#include <termios.h>

#include "platform/line/descriptor_io.h"
#include "platform/line/line.h"

namespace lt::platform {

class UartLine final : public Line {
 public:
  UartLine() = default;
  UartLine(const UartLine&) = delete;
  UartLine& operator=(const UartLine&) = delete;
  ~UartLine() override { Close(); }

  int Open(const LineOpenParams& params) override;
  void SetCarrierMode(int mode) override { carrier_mode_ = mode; }
  void Send(std::string_view bytes) override;
  void Push() override;
  void SetUtf8(bool on) override { io_.SetUtf8(on); }
  bool DataWaiting() override;
  std::uint8_t ReadByte() override;
  bool CarrierLost() override;
  void FlushInput() override;
  void SetSendDeadline(double seconds) override { io_.SetSendDeadline(seconds); }
  bool OutputStalled() const override { return io_.StalledOut(); }
  void Close() override;
  int PollFd() const override { return fd_ >= 0 && !io_.KnownLost() ? fd_ : -1; }

  // The COM port number a port value names (0 for port 0).
  static int ComNumber(int port);
  // The device of COMn: $COMn when set, else /dev/ttyS(n-1).
  static std::string DeviceFor(int com);

 private:
  bool DcdOff();

  int fd_ = -1;
  termios saved_{};
  bool has_modem_lines_ = false;
  int saved_modem_ = 0;
  int carrier_mode_ = 0;
  DescriptorIo io_;
};

}  // namespace lt::platform
