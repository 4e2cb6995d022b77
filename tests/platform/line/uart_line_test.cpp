// The UART line on a pseudo-terminal named through COM1: raw mode with flow
// control and the speed untouched, bytes both ways unmapped, settings back on
// close, hang-up as a lost carrier, and error 57 for a device that will not do.

#include "platform/line/uart_line.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/files/basic_error.h"
#include "platform/system/hangup_signals.h"
#include "tests/support/pty_harness.h"

namespace lt::platform {
namespace {

struct Pty {
  Pty() {
    char name[256] = {};
    EXPECT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    path = name;
    setenv("COM1", path.c_str(), 1);
  }
  ~Pty() {
    unsetenv("COM1");
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
  }
  std::string ReadMaster(std::size_t n) {
    std::string got;
    char buf[256];
    while (got.size() < n) {
      const ssize_t r = read(master, buf, sizeof buf);
      if (r <= 0) break;
      got.append(buf, static_cast<std::size_t>(r));
    }
    return got;
  }
  int master = -1;
  int slave = -1;
  std::string path;
};

LineOpenParams Com1() {
  LineOpenParams p;
  p.port = 0x3F8;
  p.in_out = 4;
  return p;
}

TEST(UartLine, PortValuesNameComPorts) {
  EXPECT_EQ(UartLine::ComNumber(1), 1);
  EXPECT_EQ(UartLine::ComNumber(0x3F8), 1);
  EXPECT_EQ(UartLine::ComNumber(0x2F8), 2);
  EXPECT_EQ(UartLine::ComNumber(0x3E8), 3);
  EXPECT_EQ(UartLine::ComNumber(0x2E8), 4);
  EXPECT_EQ(UartLine::ComNumber(7), 7);
  unsetenv("COM5");
  EXPECT_EQ(UartLine::DeviceFor(5), "/dev/ttyS4");
  setenv("COM5", "/dev/ttyUSB0", 1);
  EXPECT_EQ(UartLine::DeviceFor(5), "/dev/ttyUSB0");
  unsetenv("COM5");
}

TEST(UartLine, RawWithFlowControlAndPutBackOnClose) {
  Pty pty;
  termios before{};
  ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
  UartLine line;
  EXPECT_EQ(line.Open(Com1()), 4);  // a UART open gives no answer
  termios during{};
  ASSERT_EQ(tcgetattr(pty.slave, &during), 0);
  EXPECT_EQ(during.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(during.c_iflag & (ICRNL | INLCR | IGNCR), 0u);
  EXPECT_EQ(during.c_oflag & OPOST, 0u);
  EXPECT_NE(during.c_iflag & IXON, 0u);
  EXPECT_NE(during.c_iflag & IXOFF, 0u);
  EXPECT_NE(during.c_cflag & CRTSCTS, 0u);
  EXPECT_EQ(cfgetospeed(&during), cfgetospeed(&before));
  EXPECT_EQ(cfgetispeed(&during), cfgetispeed(&before));
  EXPECT_EQ(during.c_cflag & CSIZE, before.c_cflag & CSIZE);

  line.Close();
  termios after{};
  ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

TEST(UartLine, BytesGoBothWaysUnchanged) {
  Pty pty;
  UartLine line;
  line.Open(Com1());
  line.SetCarrierMode(1);
  EXPECT_FALSE(line.DataWaiting());
  const std::string in = "a\r\n\x1B[A\x03\xFE";
  ASSERT_EQ(write(pty.master, in.data(), in.size()), static_cast<ssize_t>(in.size()));
  EXPECT_EQ(test::ReceiveFromLine(line, in.size()), in);

  const std::string out = "Hi\r\n\n\x1B[2J";
  line.Send(out);
  line.Push();
  EXPECT_EQ(pty.ReadMaster(out.size()), out);

  ASSERT_EQ(write(pty.master, "zz", 2), 2);
  ASSERT_TRUE(test::AwaitLineData(line));
  line.FlushInput();
  EXPECT_FALSE(line.DataWaiting());
  EXPECT_FALSE(line.CarrierLost());
  EXPECT_GE(line.PollFd(), 0);
}

TEST(UartLine, ClosingTheFarSideIsALostCarrier) {
  Pty pty;
  UartLine line;
  line.Open(Com1());
  line.SetCarrierMode(1);
  EXPECT_FALSE(line.CarrierLost());
  close(pty.master);
  pty.master = -1;
  EXPECT_TRUE(line.CarrierLost());
  line.Send("nobody hears this");
  line.Push();  // gives up quietly
  EXPECT_FALSE(line.DataWaiting());
}

TEST(UartLine, HangupSignalIsALostCarrier) {
  Pty pty;
  InstallHangupSignals();
  UartLine line;
  line.Open(Com1());
  EXPECT_FALSE(line.CarrierLost());
  raise(SIGHUP);
  EXPECT_TRUE(line.CarrierLost());
  ClearHangupRequest();
  RestoreSignalDefaults();
}

TEST(UartLine, DevicesThatWillNotDoAreError57) {
  for (const char* device : {"/nonexistent/ttyS9", "/dev/null"}) {
    SCOPED_TRACE(device);
    setenv("COM2", device, 1);
    UartLine line;
    LineOpenParams p;
    p.port = 2;
    try {
      line.Open(p);
      ADD_FAILURE() << "opened";
    } catch (const BasicError& e) {
      EXPECT_EQ(e.code(), 57);
    }
    unsetenv("COM2");
  }
}

TEST(UartLine, PortZeroIsNoPort) {
  UartLine line;
  LineOpenParams p;
  p.port = 0;
  line.Open(p);
  line.Send("x");
  EXPECT_FALSE(line.DataWaiting());
  EXPECT_FALSE(line.CarrierLost());
  EXPECT_EQ(line.PollFd(), -1);
}

}  // namespace
}  // namespace lt::platform
