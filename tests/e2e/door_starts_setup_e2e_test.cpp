// The door hands the machine to the setup program: for the command word SETUP,
// and when the configuration file is missing. The real LETRTIDE and LT_SETUP
// of the build run on a pseudo-terminal, as the sysop would see them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/pty_harness.h"
#include "tests/support/temp_dir.h"

namespace lt {
namespace {

constexpr double kTimeout = 30.0;

bool Has(const std::string& got, const std::string& text) {
  return got.find(text) != std::string::npos;
}

struct Case {
  const char* name;
  std::vector<std::string> args;
  bool with_config;
  const char* shown;  // what the setup program shows first
};

TEST(DoorStartsSetup, SetupWordAndMissingConfigurationOpenTheEditor) {
  const std::vector<Case> cases = {
      {"SETUP word", {"setup"}, true, "Lettertide Setup"},
      {"SETUP LOCAL", {"SETUP", "LOCAL"}, true, "Lettertide Setup"},
      {"no LETRTIDE.CFG", {"LOCAL"}, false, "Configuration File Not Found, Editing New File"},
  };
  const std::string config = test::ReadBytes(std::string(LT_DATA_DIR) + "/demo/LETRTIDE.CFG");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedTempDir dir;
    test::WriteBytes("LETRTIDE.SLB", test::ReadBytes(std::string(LT_DATA_DIR) + "/LETRTIDE.SLB"));
    if (c.with_config) test::WriteBytes("LETRTIDE.CFG", config);

    test::Pty sysop;
    test::Child door = test::Spawn({std::string(LT_BIN_DIR) + "/LETRTIDE",
                                    c.args,
                                    {"TERM=xterm", "ASAN_OPTIONS=detect_leaks=0"},
                                    dir.path(),
                                    sysop.slave,
                                    true});
    std::string got;
    ASSERT_TRUE(test::ReadUntil(
        sysop.master, got, [&](const std::string& s) { return Has(s, c.shown); }, kTimeout))
        << got;
    // The form is up and waits for a key (after the missing-file notice's
    // pause; the setup program runs in the door's place): leave it without
    // saving. Esc must arrive alone.
    ASSERT_TRUE(test::ReadUntil(
        sysop.master, got, [](const std::string& s) { return Has(s, "Lettertide Setup"); },
        kTimeout));
    ASSERT_TRUE(test::ReadUntilWaitingForKey(sysop.master, sysop.slave, door.pid(), got, kTimeout)) << got;
    const long sleeps = test::SleepCount(door.pid());
    test::Write(sysop.master, "\x1B");
    ASSERT_TRUE(test::ReadUntilWaitingForKey(sysop.master, sysop.slave, door.pid(), got, kTimeout, sleeps))
        << got;
    EXPECT_TRUE(Has(got, "SAVE THE CONFIGURATION?")) << got;
    test::Write(sysop.master, "n");
    sysop.CloseSlave();  // the door's end is then the end of the terminal
    EXPECT_EQ(door.WaitDraining(kTimeout, sysop.master, got), 0);

    if (c.with_config) {
      EXPECT_EQ(test::ReadBytes("LETRTIDE.CFG"), config);
    } else {
      EXPECT_FALSE(test::Exists("LETRTIDE.CFG"));
    }
    EXPECT_FALSE(test::Exists("LETRTIDE.ERR"));
  }
}

}  // namespace
}  // namespace lt
