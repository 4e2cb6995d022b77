#pragma once
// Little-endian fields of the binary record formats, read and written byte by
// byte (never by laying a struct over the bytes), and blank-padded text fields.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lt::platform {

// A record reader's check: `bytes` must hold exactly `size` bytes, else
// std::invalid_argument ("<what> of <n> bytes").
inline void RequireRecordSize(std::string_view bytes, std::size_t size, const char* what) {
  if (bytes.size() != size) {
    throw std::invalid_argument(std::string(what) + " of " + std::to_string(bytes.size()) +
                                " bytes");
  }
}

// The unsigned value of `width` bytes (1..8) at `at`; the caller checks bounds.
inline std::uint64_t GetLittleEndian(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < width; ++i) {
    v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return v;
}

// Appends the low `width` bytes of `value`, least significant first.
inline void PutLittleEndian(std::string& out, std::uint64_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Appends `text` cut or blank-padded to `width` characters.
inline void PutTextField(std::string& out, std::string_view text, std::size_t width) {
  const std::string_view cut = text.substr(0, width);
  out.append(cut);
  out.append(width - cut.size(), ' ');
}

}  // namespace lt::platform
