#pragma once
// A UTF-8 caller: the door's screens are CP437, so what goes to such a caller
// is translated into UTF-8 on the way out, and what the caller types is taken
// back to CP437 on the way in. Only the line does this; the screens, texts
// and files stay CP437.
//
// Sending: bytes below 7Fh (text, control codes, escape sequences) go out as
// they are; 7Fh and 80h..FFh go out as the UTF-8 of their CP437 glyph (FFh,
// drawn blank by the PC, as U+00A0), so no FFh byte ever goes out.
//
// Receiving (Utf8Receiver): ASCII bytes come through as they are; a complete
// character of two to four bytes comes through as its CP437 code when it has
// one from 80h up, and is dropped otherwise; broken sequences (a stray
// continuation byte, a lead byte cut short, overlong forms, C0, C1, F5..FF)
// are dropped. At most one character is held between two reads.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lt::platform {

// Appends `bytes` (CP437) to `out` as the caller's UTF-8.
void AppendCp437AsUtf8(std::string& out, std::string_view bytes);

class Utf8Receiver {
 public:
  // Appends the CP437 bytes of what `b` completes to `out`.
  void Feed(std::uint8_t b, std::vector<std::uint8_t>& out);
  void Reset() { need_ = 0; }

 private:
  char32_t cp_ = 0;
  char32_t min_ = 0;  // the smallest code point the sequence may carry
  int need_ = 0;      // continuation bytes still to come
};

}  // namespace lt::platform
