// The sysop console's socket names and its last word to an attached spy.

#include "doorkit/sysop_console.h"

#include <gtest/gtest.h>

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
  t.door.NodeNumber = "2";
  t.door.ExitReason = 8;
  EXPECT_EQ(VisitEndNotice(t.door), "The visit on node 2 has ended: Carrier Dropped.");
  t.door.ExitReason = 0;
  EXPECT_EQ(VisitEndNotice(t.door), "The visit on node 2 has ended.");
}

}  // namespace
}  // namespace lt::doorkit
