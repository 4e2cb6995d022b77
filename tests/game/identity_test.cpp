#include "game/identity.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/system/build_machine.h"

namespace lt::game {
namespace {

// The release archives are named after the project's version number; the
// version the door shows must be that release's.
TEST(Identity, TheShownVersionIsTheProjectsAndTheVersionLineNamesTheMachine) {
  EXPECT_NE(std::string(kGameVersion).find(LT_VERSION), std::string::npos) << kGameVersion;
  const std::string line = VersionLine();
  EXPECT_EQ(line.rfind("Lettertide ", 0), 0u) << line;
  EXPECT_NE(line.find(std::string(" (") + platform::BuildMachine() + ")\n"), std::string::npos) << line;
}

}  // namespace
}  // namespace lt::game
