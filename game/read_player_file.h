#pragma once
// Reading the whole player file for the standings (score board, bulletins):
// one read under the door's multi-node sharing and lock retries.

#include <string>

#include "doorkit/door_kit.h"

namespace lt::game {

// The whole player file at `path`, read in one go and closed again: shared
// ("deny none") in multi-node operation, with the door's retry of a lock held
// by another node; ShareRetries is 0 afterwards. A missing file reads as empty.
std::string ReadPlayerFile(doorkit::DoorKit& door, const std::string& path);

}  // namespace lt::game
