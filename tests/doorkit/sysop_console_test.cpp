// The sysop console's socket names, the warning when it cannot be offered,
// and its last word to an attached spy.

#include "doorkit/sysop_console.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/console_server.h"
#include "platform/console/console_socket.h"
#include "tests/support/as_nobody.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_door.h"

namespace lt::doorkit {
namespace {

TEST(SysopConsole, SocketNamesComeOnlyFromPlainNodeNumbers) {
  const struct {
    const char* node;
    const char* name;
  } cases[] = {
      {"1", "LTNODE1.SOCK"},     {" 12 ", "LTNODE12.SOCK"}, {"007", "LTNODE7.SOCK"},
      {"0", "LTNODE0.SOCK"},     {"65535", "LTNODE65535.SOCK"}, {"65536", ""},
      {"", ""},                  {"1a", ""},                {"../1", ""},
      {"-1", ""},                {"1/../../x", ""},         {"123456", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConsoleSocketName(c.node), c.name) << "[" << c.node << "]";
    if (*c.name != '\0') {
      EXPECT_EQ(ConsoleSocketNode(c.name), std::stoi(c.node)) << c.name;
    }
  }
  for (const char* other : {"LTNODE.SOCK", "LTNODE01.SOCK", "ltnode1.sock", "LTNODE1.SOCK.x",
                            "LTNODEx.SOCK", "LETRTIDE.CFG"}) {
    EXPECT_EQ(ConsoleSocketNode(other), -1) << other;
  }
}

TEST(SysopConsole, TheSpyIsToldHowTheVisitEnded) {
  test::TestDoor t;
  t.door.Caller.NodeNumber = "2";
  t.door.ExitReason = 8;
  EXPECT_EQ(VisitEndNotice(t.door), "The visit on node 2 has ended: Carrier Dropped.");
  t.door.ExitReason = 0;
  EXPECT_EQ(VisitEndNotice(t.door), "The visit on node 2 has ended.");
}

// The console that cannot be offered: the visit goes on without it, and one
// plain warning in LETRTIDE.ERR says why.
TEST(SysopConsole, AConsoleThatCannotBeOfferedIsWarnedAboutOnce) {
  test::ScopedTempDir dir;
  test::TestDoor t;
  t.door.Caller.NodeNumber = "1";
  const std::string heading = "Lettertide WARNING on 03-15-2026 at 10:00:00\r\n";
  const std::string none = "No sysop's console for this visit: ";
  std::string expected;
  const auto offer = [&t] {
    platform::ConsoleServer server;
    return OfferSysopConsole(server, t.door);
  };

  {
    platform::ConsoleServer other;  // a live door on node 1
    ASSERT_EQ(other.Offer("LTNODE1.SOCK", "Node 1"), platform::ListeningSocket::Status::kListening);
    EXPECT_FALSE(offer());
    expected += heading + none + "another running door offers LTNODE1.SOCK (is a second door running as node 1?)\r\n";
    EXPECT_EQ(test::ReadBytes("LETRTIDE.ERR"), expected);
    const int fd = platform::ConnectSocket("LTNODE1.SOCK");
    EXPECT_GE(fd, 0) << "the live door's console is left alone";
    if (fd >= 0) ::close(fd);
  }

  if (::geteuid() == 0) {
    // A program of another user listening there: no door of this board's.
    ::chmod(".", 0777);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::setgid(test::kNobodyUid) != 0 || ::setuid(test::kNobodyUid) != 0) ::_exit(10);
      platform::ListeningSocket fake;
      fake.Listen("LTNODE1.SOCK");
      (void)!::write(ready[1], "r", 1);
      ::pause();
      ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_FALSE(offer());
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    expected += heading + none +
                "a program of the user nobody, not of this door's user root, listens at LTNODE1.SOCK in "
                "the door directory: it is no door of this board's and may pose as one to the sysop; "
                "remove LTNODE1.SOCK and keep others from writing the door directory\r\n";
    EXPECT_EQ(test::ReadBytes("LETRTIDE.ERR"), expected);
    ::unlink("LTNODE1.SOCK");
    ::chmod(".", 0700);
  }

  // A file, a symbolic link (even to a live console), a FIFO planted there:
  // each left alone.
  platform::ConsoleServer live;
  ASSERT_EQ(live.Offer("ELSEWHERE.SOCK", "Node 9"), platform::ListeningSocket::Status::kListening);
  const std::vector<std::pair<std::function<void()>, std::string>> planted = {
      {[] { test::WriteBytes("LTNODE1.SOCK", "the sysop's notes"); }, "a file"},
      {[] { ASSERT_EQ(::symlink("ELSEWHERE.SOCK", "LTNODE1.SOCK"), 0); }, "a symbolic link"},
      {[] { ASSERT_EQ(::mkfifo("LTNODE1.SOCK", 0600), 0); }, "a FIFO"},
  };
  for (const auto& [plant, kind] : planted) {
    plant();
    EXPECT_FALSE(offer());
    expected += heading + none + "LTNODE1.SOCK in the door directory is " + kind + ", not a socket; move it away\r\n";
    EXPECT_EQ(test::ReadBytes("LETRTIDE.ERR"), expected);
    struct stat st {};
    EXPECT_EQ(::lstat("LTNODE1.SOCK", &st), 0) << kind << " left alone";
    ASSERT_EQ(::unlink("LTNODE1.SOCK"), 0);
  }

  t.door.Caller.NodeNumber = "x1";
  EXPECT_FALSE(offer());
  expected += heading + none + "the node \"x1\" is no number from 0 to 65535\r\n";
  EXPECT_EQ(test::ReadBytes("LETRTIDE.ERR"), expected);
  t.door.Caller.NodeNumber = "1";

  // A door directory the door's user cannot write in (LETRTIDE.ERR can be):
  // run as the user nobody in a child when the tests run as root.
  ASSERT_EQ(::chmod("LETRTIDE.ERR", 0666), 0);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chmod(".", 0755), 0);
    EXPECT_EQ(test::RunAsNobody([&] { return offer() ? 1 : 0; }), 0)
        << "10: could not run as nobody; 1: offered";
  } else {
    ASSERT_EQ(::chmod(".", 0555), 0);
    EXPECT_FALSE(offer());
    ASSERT_EQ(::chmod(".", 0755), 0);
  }
  expected += heading + none + "LTNODE1.SOCK cannot be made in the door directory (Permission denied)\r\n";
  EXPECT_EQ(test::ReadBytes("LETRTIDE.ERR"), expected);

  // Offered: nothing more is written.
  EXPECT_TRUE(offer());
  EXPECT_EQ(test::ReadBytes("LETRTIDE.ERR"), expected);
}

}  // namespace
}  // namespace lt::doorkit
