#pragma once
// The local (sysop's) keyboard, read without waiting.
//
// A key with a character is that one byte. A key without one (function,
// cursor, editing, Alt and Ctrl-function keys) is two bytes: 0 followed by the
// PC scan code, e.g. F1 "\0;", F2 "\0<", F7 "\0A", F10 "\0D", Alt-K "\0%",
// Up "\0H", Down "\0P", Left "\0K", Right "\0M", Home "\0G", End "\0O",
// PgUp "\0I", PgDn "\0Q", Ins "\0R", Del "\0S", Ctrl-F4 "\0a", Ctrl-F7 "\0d",
// Alt-C "\0.", Alt-R "\0\x13".

#include <string>

namespace lt::platform {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The next key, or "" when none is waiting. Never blocks.
  virtual std::string ReadKey() = 0;
  // A descriptor that becomes readable when a key may be waiting (for poll),
  // or -1 when there is none.
  virtual int PollFd() const { return -1; }
};

// No keyboard at all (headless runs): no key ever arrives.
class NoKeyboard final : public Keyboard {
 public:
  std::string ReadKey() override { return {}; }
};

}  // namespace lt::platform
