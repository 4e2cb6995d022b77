#include "game/identity.h"

#include "platform/screen/cp437.h"

namespace lt::game {

std::string VersionLine() {
  return std::string(kGameTitle) + " " + platform::Cp437ToUtf8(kGameVersion) + "\n";
}

}  // namespace lt::game
