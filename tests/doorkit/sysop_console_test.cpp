// The sysop console's socket names, the warning when it cannot be offered,
// and its last word to an attached spy.

#include "doorkit/sysop_console.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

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

  test::WriteBytes("LTNODE1.SOCK", "the sysop's notes");
  EXPECT_FALSE(offer());
  expected += heading + none + "LTNODE1.SOCK in the door directory is a file that is not a socket; move it away\r\n";
  EXPECT_EQ(test::ReadBytes("LETRTIDE.ERR"), expected);
  EXPECT_EQ(test::ReadBytes("LTNODE1.SOCK"), "the sysop's notes");
  ASSERT_EQ(::unlink("LTNODE1.SOCK"), 0);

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
