#include "platform/line/uart_line.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/files/basic_error.h"

namespace lt::platform {

int UartLine::ComNumber(int port) {
  switch (port) {
    case 0x3F8: return 1;
    case 0x2F8: return 2;
    case 0x3E8: return 3;
    case 0x2E8: return 4;
    default: return port;
  }
}

std::string UartLine::DeviceFor(int com) {
  const std::string name = "COM" + std::to_string(com);
  if (const char* named = std::getenv(name.c_str()); named != nullptr && *named != '\0') {
    return named;
  }
  return "/dev/ttyS" + std::to_string(com - 1);
}

int UartLine::Open(const LineOpenParams& params) {
  Close();
  const int com = ComNumber(params.port);
  if (com <= 0) return params.in_out;  // port 0: no port at all

  const std::string device = DeviceFor(com);
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw BasicError(error_code::kDeviceIo, "cannot open " + device);
  termios saved{};
  if (tcgetattr(fd, &saved) != 0) {
    ::close(fd);
    throw BasicError(error_code::kDeviceIo, device + " is not a terminal");
  }

  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXANY);
  raw.c_iflag |= IXON | IXOFF;
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag |= CREAD | CRTSCTS;
  // With VMIN 0 a non-blocking read of an empty queue would return 0, which
  // reads as end of file.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &raw);

  int modem = 0;
  has_modem_lines_ = ioctl(fd, TIOCMGET, &modem) == 0;
  saved_modem_ = modem;
  saved_ = saved;
  fd_ = fd;
  io_.Attach(fd, fd);
  io_.extra_lost_check = [this] { return DcdOff(); };
  return params.in_out;
}

bool UartLine::DcdOff() {
  if (fd_ < 0 || !has_modem_lines_) return false;
  int modem = 0;
  if (ioctl(fd_, TIOCMGET, &modem) != 0) return false;
  return (modem & TIOCM_CAR) == 0;
}

void UartLine::Send(std::string_view bytes) {
  if (fd_ < 0) return;
  if (!io_.Send(bytes) && carrier_mode_ == 0) {
    throw BasicError(error_code::kDeviceIo, "the line is gone");
  }
}

void UartLine::Push() {
  if (fd_ < 0) return;
  if (!io_.Push() && carrier_mode_ == 0) {
    throw BasicError(error_code::kDeviceIo, "the line is gone");
  }
}

bool UartLine::DataWaiting() { return fd_ >= 0 && io_.DataWaiting(); }

std::uint8_t UartLine::ReadByte() { return io_.ReadByte(); }

bool UartLine::CarrierLost() {
  if (fd_ < 0) return false;
  return io_.Lost() || DcdOff();
}

void UartLine::FlushInput() {
  if (fd_ < 0) return;
  tcflush(fd_, TCIFLUSH);
  io_.Flush();
}

void UartLine::Close() {
  if (fd_ < 0) return;
  io_.Push();  // before the modem lines change
  if (has_modem_lines_) {
    constexpr int kLines = TIOCM_DTR | TIOCM_RTS;
    int on = saved_modem_ & kLines;
    int off = ~saved_modem_ & kLines;
    ioctl(fd_, TIOCMBIS, &on);
    ioctl(fd_, TIOCMBIC, &off);
  }
  tcsetattr(fd_, TCSANOW, &saved_);
  io_.Detach();
  io_.extra_lost_check = nullptr;
  ::close(fd_);
  fd_ = -1;
}

}  // namespace lt::platform
