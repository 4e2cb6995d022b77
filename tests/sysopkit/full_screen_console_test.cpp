// Keys, the library's screens and waiting, as the setup program uses them.

#include "sysopkit/full_screen_console.h"

#include <gtest/gtest.h>

#include "common/screen_library.h"
#include "sysopkit/keys.h"
#include "tests/support/full_screen_harness.h"
#include "tests/support/temp_dir.h"

namespace lt::sysopkit {
namespace {

TEST(SetupKeys, CharactersAreTheirCodesAndExtendedKeysNegativeScanCodes) {
  EXPECT_EQ(KeyNumber("\r"), 13);
  EXPECT_EQ(KeyNumber("\x1B"), 27);
  EXPECT_EQ(KeyNumber("Y"), 89);
  EXPECT_EQ(KeyNumber("\xE9"), 0xE9);
  EXPECT_EQ(KeyNumber(test::keys::kUp), key::kUp);
  EXPECT_EQ(KeyNumber(test::keys::kDown), -80);
  EXPECT_EQ(KeyNumber(test::keys::kAltC), key::kAltC);
  EXPECT_EQ(KeyNumber(test::keys::kAltR), key::kAltR);
  EXPECT_EQ(KeyNumber(std::string(1, '\0')), 0);
}

// Wakes up at once every time, the clock standing still: a terminal that is
// gone.
class DeadKeyboard final : public platform::Keyboard {
 public:
  std::string ReadKey() override {
    ++reads;
    return {};
  }
  int reads = 0;
};

TEST(FullScreenConsole, ATerminalThatKeepsWakingWithoutKeysEndsTheProgram) {
  test::SetupRig rig;
  DeadKeyboard dead;
  platform::Machine machine{rig.screen, dead, rig.line, rig.clock, rig.waiter};
  FullScreenConsole console(machine);
  EXPECT_THROW(console.ReadKey(), ProgramEnd);
  EXPECT_GE(dead.reads, 1000);
  EXPECT_LE(dead.reads, 1001);
}

TEST(FullScreenConsole, AScreenTheLibraryLacksDrawsNothing) {
  test::ScopedTempDir dir;
  test::WriteBytes("SHORT.SLB", common::BuildLibrary({{1, "ONE",
                                                       "\x1B"
                                                       "F\x0FHi"}}));
  test::SetupRig rig;
  FullScreenConsole console(rig.machine, "SHORT.SLB");
  console.ShowScreen(1, true);
  EXPECT_EQ(rig.Text(1, 1, 2), "Hi");
  const platform::TextScreen before = rig.screen;
  console.ShowScreen(63, false);
  EXPECT_EQ(rig.screen, before);
}

}  // namespace
}  // namespace lt::sysopkit
