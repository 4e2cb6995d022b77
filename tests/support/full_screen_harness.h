#pragma once
// A setup program on a memory screen for the tests of this folder: scripted
// keys (the test fails cleanly, with OutOfKeys, when the program wants more
// keys than the script holds), a waiter that only records, and the shipped
// screen library.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/line/line.h"
#include "platform/machine.h"
#include "platform/screen/text_screen.h"
#include "platform/system/waiter.h"
#include "platform/terminal/keyboard.h"
#include "sysopkit/full_screen_console.h"
#include "tests/support/fakes.h"

namespace lt::test {

// Thrown when the script has no key left; deliberately no std::exception, so
// that no handler of the program takes it for one of its own failures.
struct OutOfKeys {};

namespace keys {
inline const std::string kAltC{"\0.", 2};
inline const std::string kAltR{"\0\x13", 2};
inline const std::string kCtrlA{"\x01"};
}  // namespace keys

class ScriptKeyboard final : public platform::Keyboard {
 public:
  void Press(const std::string& key) { keys_.push_back(key); }
  void Press(std::initializer_list<std::string> keys) {
    for (const auto& k : keys) keys_.push_back(k);
  }
  // Every character of `text` as one key.
  void Type(const std::string& text) {
    for (char c : text) keys_.emplace_back(1, c);
  }
  std::string ReadKey() override {
    if (keys_.empty()) throw OutOfKeys{};
    if (before_key) before_key();
    std::string k = keys_.front();
    keys_.pop_front();
    return k;
  }
  std::size_t Left() const { return keys_.size(); }
  // Runs before each key is handed out: the screen as the sysop sees it
  // while the program waits.
  std::function<void()> before_key;

 private:
  std::deque<std::string> keys_;
};

class RecordingWaiter final : public platform::Waiter {
 public:
  void Wait(double) override { ++waits; }
  void Sleep(double seconds) override {
    slept.push_back(seconds);
    if (on_sleep) on_sleep();
  }
  int waits = 0;
  std::vector<double> slept;
  std::function<void()> on_sleep;
};

struct SetupRig {
  platform::TextScreen screen;
  ScriptKeyboard keyboard;
  platform::NoLine line;
  FakeClock clock;
  RecordingWaiter waiter;
  platform::Machine machine{screen, keyboard, line, clock, waiter};
  sysopkit::FullScreenConsole console{machine, std::string(LT_DATA_DIR) + "/LETRTIDE.SLB"};

  // Columns col..col+n-1 of a row as text.
  std::string Text(int row, int col, int n) const {
    return screen.RowText(row).substr(static_cast<std::size_t>(col - 1),
                                      static_cast<std::size_t>(n));
  }
  std::uint8_t Attr(int row, int col) const { return screen.At(row, col).attr; }
};

}  // namespace lt::test
