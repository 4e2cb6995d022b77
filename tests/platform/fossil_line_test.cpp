// The FOSSIL line on the descriptors a BBS hands over: a cooked
// pseudo-terminal made raw and put back, pipes and sockets, and every way the
// connection is seen to be lost.

#include "platform/fossil_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/basic_error.h"
#include "platform/serial_line.h"

namespace lt::platform {
namespace {

LineOpenParams FossilPort(int port = 1) {
  LineOpenParams p;
  p.port = port;
  p.in_out = -1;
  p.fossil = true;
  return p;
}

std::string ReadAvailable(int fd) {
  usleep(50 * 1000);
  std::string got;
  char buf[256];
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  for (;;) {
    const ssize_t r = read(fd, buf, sizeof buf);
    if (r <= 0) break;
    got.append(buf, static_cast<std::size_t>(r));
  }
  fcntl(fd, F_SETFL, flags);
  return got;
}

TEST(FossilLine, CookedTerminalIsMadeRawAndPutBack) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios before{};
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  ASSERT_NE(before.c_lflag & ICANON, 0u);  // a fresh pseudo-terminal is cooked

  FossilLine line(slave, slave);
  EXPECT_EQ(line.Open(FossilPort()), 0x1954);
  line.SetCarrierMode(1);
  termios during{};
  ASSERT_EQ(tcgetattr(slave, &during), 0);
  EXPECT_EQ(during.c_lflag & (ECHO | ICANON | ISIG), 0u);
  EXPECT_EQ(during.c_iflag & (ICRNL | INLCR | IGNCR), 0u);
  EXPECT_EQ(during.c_oflag & OPOST, 0u);
  EXPECT_EQ(during.c_cc[VMIN], 1);

  // Keys arrive as typed (no echo, no line editing, Ctrl-C is a byte).
  ASSERT_EQ(write(master, "y\r\x03", 3), 3);
  usleep(50 * 1000);
  std::string got;
  while (line.DataWaiting()) got.push_back(static_cast<char>(line.ReadByte()));
  EXPECT_EQ(got, "y\r\x03");
  line.Send("A\nB\r\n");
  EXPECT_EQ(ReadAvailable(master), "A\nB\r\n");  // nothing echoed, LF not mapped

  line.Close();
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(fcntl(slave, F_GETFD), 0);  // still open: the BBS's descriptor

  close(master);
  close(slave);
}

TEST(FossilLine, HangUpOfThePseudoTerminalIsALostCarrier) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  FossilLine line(slave, slave);
  line.Open(FossilPort());
  line.SetCarrierMode(1);
  EXPECT_FALSE(line.CarrierLost());
  close(master);
  EXPECT_TRUE(line.CarrierLost());
  line.Send("gone");
  line.Close();
  close(slave);
}

TEST(FossilLine, EndOfFileOnAPipeAfterTheLastBytes) {
  int to_door[2];
  int from_door[2];
  ASSERT_EQ(pipe(to_door), 0);
  ASSERT_EQ(pipe(from_door), 0);
  FossilLine line(to_door[0], from_door[1]);
  EXPECT_EQ(line.Open(FossilPort()), 0x1954);
  line.SetCarrierMode(1);
  ASSERT_EQ(write(to_door[1], "hi", 2), 2);
  close(to_door[1]);
  std::string got;
  while (line.DataWaiting()) got.push_back(static_cast<char>(line.ReadByte()));
  EXPECT_EQ(got, "hi");
  EXPECT_TRUE(line.CarrierLost());
  line.Close();
  close(to_door[0]);
  close(from_door[0]);
  close(from_door[1]);
}

TEST(FossilLine, WritingToAClosedPipeIsALostCarrierNotASignal) {
  int to_door[2];
  int from_door[2];
  ASSERT_EQ(pipe(to_door), 0);
  ASSERT_EQ(pipe(from_door), 0);
  close(from_door[0]);
  for (const int mode : {1, 0}) {
    FossilLine line(to_door[0], from_door[1]);
    line.Open(FossilPort());
    line.SetCarrierMode(mode);
    if (mode == 1) {
      line.Send("into the void");  // EPIPE, quietly
    } else {
      EXPECT_THROW(line.Send("into the void"), BasicError);
    }
    EXPECT_TRUE(line.CarrierLost());
  }
  close(to_door[0]);
  close(to_door[1]);
  close(from_door[1]);
}

TEST(FossilLine, SocketClosedByThePeer) {
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  FossilLine line(sv[0], sv[0]);
  line.Open(FossilPort());
  line.SetCarrierMode(1);
  line.Send("hello");
  char buf[8];
  ASSERT_EQ(read(sv[1], buf, sizeof buf), 5);
  close(sv[1]);
  EXPECT_TRUE(line.CarrierLost());
  close(sv[0]);
}

TEST(FossilLine, NoDriverAnswers) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  {
    FossilLine line(fds[0], fds[1]);
    EXPECT_EQ(line.Open(FossilPort(0)), -1);  // port 0: no driver
    EXPECT_EQ(line.PollFd(), -1);
    line.Send("x");
    EXPECT_FALSE(line.CarrierLost());
  }
  {
    FossilLine line(fds[1], fds[0]);  // input not readable, output not writable
    EXPECT_EQ(line.Open(FossilPort()), -1);
  }
  close(fds[0]);
  close(fds[1]);
}

TEST(SerialLine, OpensTheLineTheParametersAskFor) {
  int to_door[2];
  int from_door[2];
  ASSERT_EQ(pipe(to_door), 0);
  ASSERT_EQ(pipe(from_door), 0);
  SerialLine line(to_door[0], from_door[1]);
  EXPECT_FALSE(line.DataWaiting());  // nothing before Open
  EXPECT_EQ(line.Open(FossilPort()), 0x1954);
  line.Send("ok");
  EXPECT_EQ(ReadAvailable(from_door[0]), "ok");
  LineOpenParams none;  // UART port 0: no port at all
  EXPECT_EQ(line.Open(none), 0);
  EXPECT_EQ(line.PollFd(), -1);
  line.Close();
  for (int fd : {to_door[0], to_door[1], from_door[0], from_door[1]}) close(fd);
}

}  // namespace
}  // namespace lt::platform
