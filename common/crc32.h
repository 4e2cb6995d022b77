#pragma once
// CRC-32 (the reflected 0xEDB88320 polynomial of zip and PNG), the checksum
// of the league's packets.

#include <cstdint>
#include <string_view>

namespace lt::common {

std::uint32_t Crc32(std::string_view bytes);

}  // namespace lt::common
