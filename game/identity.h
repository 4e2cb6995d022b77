#pragma once
// The game's name and version, as the door kit shows them (the status line,
// the VERSION token) and as `LETRTIDE --version` prints them.

#include <string>

namespace lt::game {

inline constexpr const char* kGameTitle = "Lettertide";
// In the PC character set, as the screens show it: byte 171 is the
// one-half sign (U+00BD for a UTF-8 caller). It holds the project's version
// number (CMakeLists.txt, LT_VERSION), which names the release archives.
inline constexpr const char* kGameVersion = "v4.2\xAB A";
// The version in digits only, for file names and the like.
inline constexpr const char* kGameVersionCode = "42";

// The line `LETRTIDE --version` prints: the title, the version in UTF-8 and
// the machine the program was built for, ended by a line feed:
// "Lettertide v4.2½ A (linux-aarch64)".
std::string VersionLine();

}  // namespace lt::game
