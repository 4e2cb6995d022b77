// The player file read in one go for the standings.

#include "game/read_player_file.h"

#include "platform/files/basic_error.h"
#include "platform/files/files.h"

namespace lt::game {

std::string ReadPlayerFile(doorkit::DoorKit& door, const std::string& path) {
  using platform::Share;
  const Share share = door.Config.MultiNode ? Share::kRead : Share::kNone;
  std::string bytes;
  door.RetryShared([&] {
    bytes.clear();
    if (!platform::FileExists(path)) return;
    try {
      const platform::File file = platform::File::Open(path, platform::OpenMode::kRead, share);
      bytes = file.ReadAll();
    } catch (const platform::BasicError& e) {
      // Deleted by another node's roll-over between the test and the open.
      if (e.code() != platform::error_code::kFileNotFound) throw;
    }
  });
  return bytes;
}

}  // namespace lt::game
