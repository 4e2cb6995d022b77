#include "game/identity.h"

#include "platform/screen/cp437.h"
#include "platform/system/build_machine.h"

namespace lt::game {

std::string VersionLine() {
  return std::string(kGameTitle) + " " + platform::Cp437ToUtf8(kGameVersion) + " (" + platform::BuildMachine() +
         ")\n";
}

}  // namespace lt::game
