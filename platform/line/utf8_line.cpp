// CP437 to UTF-8 for a UTF-8 caller, and the caller's UTF-8 back to CP437.

#include "platform/line/utf8_line.h"

#include "platform/screen/cp437.h"

namespace lt::platform {

void AppendCp437AsUtf8(std::string& out, std::string_view bytes) {
  for (const char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b < 0x7F) {
      out.push_back(c);
    } else {
      AppendUtf8(out, Cp437ToUnicode(b));
    }
  }
}

void Utf8Receiver::Feed(std::uint8_t b, std::vector<std::uint8_t>& out) {
  if (need_ > 0) {
    if ((b & 0xC0) == 0x80) {
      cp_ = (cp_ << 6) | (b & 0x3F);
      if (--need_ > 0) return;
      if (cp_ < min_ || cp_ > 0x10FFFF || (cp_ >= 0xD800 && cp_ <= 0xDFFF)) return;
      const int code = UnicodeToCp437(cp_);
      if (code >= 0x80) out.push_back(static_cast<std::uint8_t>(code));
      return;
    }
    need_ = 0;  // cut short: dropped, and this byte starts afresh
  }
  if (b < 0x80) {
    out.push_back(b);
  } else if (b >= 0xC2 && b <= 0xDF) {
    cp_ = b & 0x1F;
    min_ = 0x80;
    need_ = 1;
  } else if (b >= 0xE0 && b <= 0xEF) {
    cp_ = b & 0x0F;
    min_ = 0x800;
    need_ = 2;
  } else if (b >= 0xF0 && b <= 0xF4) {
    cp_ = b & 0x07;
    min_ = 0x10000;
    need_ = 3;
  }
  // Anything else (a stray continuation byte, C0, C1, F5..FF) is dropped.
}

}  // namespace lt::platform
