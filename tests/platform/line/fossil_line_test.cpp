// The FOSSIL line on the descriptors a BBS hands over: a cooked
// pseudo-terminal made raw and put back, pipes and sockets, and every way the
// connection is seen to be lost.

#include "platform/line/fossil_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/files/basic_error.h"
#include "platform/line/serial_line.h"
#include "tests/support/pty_harness.h"

namespace lt::platform {
namespace {

LineOpenParams FossilPort(int port = 1) {
  LineOpenParams p;
  p.port = port;
  p.in_out = -1;
  p.fossil = true;
  return p;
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
  EXPECT_EQ(test::ReceiveFromLine(line, 3), "y\r\x03");
  line.Send("A\nB\r\n");
  line.Push();
  EXPECT_EQ(test::ReadBytes(master, 5), "A\nB\r\n");  // nothing echoed, LF not mapped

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
      line.Send("into the void");
      line.Push();  // EPIPE, quietly
    } else {
      line.Send("into the void");  // gathered: nothing is written yet
      EXPECT_THROW(line.Push(), BasicError);
    }
    EXPECT_TRUE(line.CarrierLost());
  }
  close(to_door[0]);
  close(to_door[1]);
  close(from_door[1]);
}

// A flush drops what has arrived at that moment, however much: a caller who
// sent far more than one read takes does not cut the next pause short.
TEST(FossilLine, FlushDropsAllThatHasArrivedAndNothingLater) {
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  FossilLine line(sv[0], sv[0]);
  line.Open(FossilPort());
  const std::string flood(20000, 'x');
  ASSERT_EQ(write(sv[1], flood.data(), flood.size()), static_cast<ssize_t>(flood.size()));
  line.FlushInput();
  EXPECT_FALSE(line.DataWaiting());
  ASSERT_EQ(write(sv[1], "k", 1), 1);
  ASSERT_TRUE(line.DataWaiting());
  EXPECT_EQ(line.ReadByte(), 'k');
  line.Close();
  close(sv[0]);
  close(sv[1]);
}

// Output nobody reads: on a pipe (written through a second, non-blocking
// open) and on a socket, a send gives up once the visit's time is over
// (after its grace), the carrier counts as lost for that reason, and the
// board's descriptor keeps its flags.
TEST(FossilLine, OutputNobodyTakesIsGivenUpAtTheDeadline) {
  int to_door[2];
  int from_door[2];
  ASSERT_EQ(pipe(to_door), 0);
  ASSERT_EQ(pipe(from_door), 0);
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  struct Case {
    int in;
    int out;
  };
  for (const Case c : {Case{to_door[0], from_door[1]}, Case{sv[0], sv[0]}}) {
    const int flags = fcntl(c.out, F_GETFL);
    FossilLine line(c.in, c.out);
    line.Open(FossilPort());
    line.SetCarrierMode(1);
    line.SetSendDeadline(0);
    const std::string screen(1 << 20, 'x');  // more than any pipe or socket holds
    line.Send(screen);
    line.Push();
    EXPECT_TRUE(line.CarrierLost());
    EXPECT_TRUE(line.OutputStalled());
    EXPECT_EQ(fcntl(c.out, F_GETFL), flags);
    line.Close();
  }
  for (const int fd : {to_door[0], to_door[1], from_door[0], from_door[1], sv[0], sv[1]}) close(fd);
}

TEST(FossilLine, SocketClosedByThePeer) {
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  FossilLine line(sv[0], sv[0]);
  line.Open(FossilPort());
  line.SetCarrierMode(1);
  line.Send("hello");
  line.Push();
  char buf[8];
  ASSERT_EQ(read(sv[1], buf, sizeof buf), 5);
  close(sv[1]);
  EXPECT_TRUE(line.CarrierLost());
  close(sv[0]);
}

// A socket line: telnet both ways, UTF-8 when asked, and a whole update
// written in one go.
TEST(FossilLine, SocketLineSpeaksTelnetAndGathersItsWrites) {
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sv), 0);  // one record per write
  FossilLine line(sv[0], sv[0]);
  ASSERT_EQ(line.Open(FossilPort()), 0x1954);
  line.SetCarrierMode(1);
  EXPECT_TRUE(line.Telnet());

  ASSERT_EQ(write(sv[1], "a\xFF\xFD\x00" "b\r\0", 7), 7);  // DO BINARY among the keys
  EXPECT_EQ(test::ReceiveFromLine(line, 3), "ab\r");

  line.Send("\x1B[11;23H");
  line.Send(std::string("E\xFF", 2));
  line.Send("");
  line.Send("\x1B[11;26HN");
  line.Push();
  line.Push();  // nothing left: no empty write
  char buf[64];
  ssize_t n = recv(sv[1], buf, sizeof buf, MSG_DONTWAIT);
  ASSERT_GT(n, 0);
  // The refusal (WONT BINARY) leaves in the same write, before the screen.
  EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n)),
            std::string("\xFF\xFC\x00\x1B[11;23HE\xFF\xFF\x1B[11;26HN", 23));
  EXPECT_LT(recv(sv[1], buf, sizeof buf, MSG_DONTWAIT), 0);  // one write only

  line.NegotiateCharacterMode();
  line.Push();
  n = recv(sv[1], buf, sizeof buf, MSG_DONTWAIT);
  EXPECT_EQ(std::string(buf, static_cast<std::size_t>(std::max<ssize_t>(n, 0))),
            std::string("\xFF\xFB\x01\xFF\xFB\x03", 6));

  line.SetUtf8(true);
  line.Send("\xC9\xFF");
  line.Push();
  n = recv(sv[1], buf, sizeof buf, MSG_DONTWAIT);
  EXPECT_EQ(std::string(buf, static_cast<std::size_t>(std::max<ssize_t>(n, 0))), "\u2554\u00A0");
  ASSERT_EQ(write(sv[1], "\xE2\x95\xFF\xFF\x94x", 6), 6);  // IAC IAC inside a character
  EXPECT_EQ(test::ReceiveFromLine(line, 1), "x");  // FFh breaks the character; both are dropped
  line.Close();
  close(sv[0]);
  close(sv[1]);
}

TEST(FossilLine, PipesAndTerminalsCarryNoTelnet) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  FossilLine line(fds[0], fds[1]);
  line.Open(FossilPort());
  EXPECT_FALSE(line.Telnet());
  line.NegotiateCharacterMode();  // nothing to negotiate with
  line.Send("\xFF");
  line.Push();
  EXPECT_EQ(test::ReadBytes(fds[0], 1), "\xFF");
  line.Close();
  close(fds[0]);
  close(fds[1]);
}

TEST(FossilLine, TcpSocketLineSendsWithoutDelay) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  const int client = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  const int door_end = accept(listener, nullptr, nullptr);
  ASSERT_GE(door_end, 0);

  int flag = -1;
  len = sizeof flag;
  ASSERT_EQ(getsockopt(door_end, IPPROTO_TCP, TCP_NODELAY, &flag, &len), 0);
  EXPECT_EQ(flag, 0);
  {
    FossilLine line(door_end, door_end);
    ASSERT_EQ(line.Open(FossilPort()), 0x1954);
    EXPECT_TRUE(line.Telnet());
  }
  ASSERT_EQ(getsockopt(door_end, IPPROTO_TCP, TCP_NODELAY, &flag, &len), 0);
  EXPECT_NE(flag, 0);
  for (int fd : {door_end, client, listener}) close(fd);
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
  line.Push();
  EXPECT_EQ(test::ReadBytes(from_door[0], 2), "ok");
  LineOpenParams none;  // UART port 0: no port at all
  EXPECT_EQ(line.Open(none), 0);
  EXPECT_EQ(line.PollFd(), -1);
  line.Close();
  for (int fd : {to_door[0], to_door[1], from_door[0], from_door[1]}) close(fd);
}

}  // namespace
}  // namespace lt::platform
