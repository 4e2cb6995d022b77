// The BSO outbound: a packet written whole and listed with '^' in the
// addressee's flow file, only while this program holds the busy flag.

#include "league/bso_outbound.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace lt::league {
namespace {

namespace fs = std::filesystem;

TEST(BsoOutboundTest, PacketWrittenThenListedUnderTheBusyFlag) {
  test::ScopedTempDir dir;
  fs::create_directory("out");
  const BsoOutbound out(dir.path() + "/out", dir.path() + "/LTOUT");
  const common::NodeAddress hub{2, 5020, 1042};
  const std::string path = out.WritePacket("0badcafe.ltl", "bytes");
  EXPECT_EQ(path, dir.path() + "/LTOUT/0badcafe.ltl");
  EXPECT_EQ(test::ReadBytes(path), "bytes");
  EXPECT_EQ(fs::directory_iterator("LTOUT")->path().filename(), "0badcafe.ltl");  // no temporary left

  test::WriteBytes("out/139c0412.flo", "~/old/sent.pkt\n#/bbs/file.tic");  // the mailer's lines
  ASSERT_TRUE(out.List(hub, path));
  EXPECT_EQ(test::ReadBytes("out/139c0412.flo"),
            "~/old/sent.pkt\n#/bbs/file.tic\n^" + path + "\n");
  EXPECT_FALSE(fs::exists("out/139c0412.bsy"));

  // The mailer in a session with that board: the flow file is left alone.
  test::WriteBytes("out/139c0412.bsy", "4242\n");
  EXPECT_FALSE(out.List(hub, path, 300));
  EXPECT_EQ(test::ReadBytes("out/139c0412.bsy"), "4242\n");
  EXPECT_EQ(test::ReadBytes("out/139c0412.flo"),
            "~/old/sent.pkt\n#/bbs/file.tic\n^" + path + "\n");
}

}  // namespace
}  // namespace lt::league
