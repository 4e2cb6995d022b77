#pragma once
// Fakes of the machine's parts for unit tests: a settable clock, scripted
// keyboard and line, and a waiter that moves the fake clock instead of
// sleeping, so that tests with five-minute time-outs run instantly.
//
// Time. FakeClock keeps a timeline: seconds since its start, never wrapping
// (Timeline()), besides the seconds since midnight and the date it reports.
// Scripted input is placed on that timeline, `after` seconds from the moment
// it is scripted:
//
//   TestDoor t;                                   // tests/support/test_door.h
//   t.line.Receive("y", 2.0);                     // the caller types y in 2 s
//   t.keyboard.Press(keys::kF1);                  // the sysop presses F1 now
//   t.line.DropCarrier(10.0);                     // the carrier drops in 10 s
//
// FakeWaiter::Wait(t) moves the clock to the earlier of now + t and the next
// scripted arrival (key, byte or carrier drop), or not at all when input is
// already waiting; Sleep(t) moves it by t. Both count their calls. A program
// that keeps waiting without time passing (it would spin on a real machine,
// e.g. because it never reads the input that woke it) makes the waiter throw
// SpinDetected after kSpinLimit such calls in a row, so the test fails
// instead of hanging.
//
// FakeLine records every Send as a separate string (`sends`), so a test can
// tell "two sends" from one; Sent() joins them. It counts Open, Close and
// FlushInput, remembers the open parameters and the carrier mode, reports the
// carrier as lost from the scripted moment on, and has no poll descriptor.
// It also gathers as a real line does: the sends between two Push calls (the
// waiter pushes before every wait) make one entry of `writes`, which is what
// a real line would have written in one go.

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/line/line.h"
#include "platform/system/clock.h"
#include "platform/system/waiter.h"
#include "platform/terminal/keyboard.h"

namespace lt::test {

class FakeClock final : public platform::Clock {
 public:
  // 10:00:00 on 03-15-2026 unless told otherwise.
  explicit FakeClock(double seconds = 36000.0, std::string date = "03-15-2026");

  double Seconds() override { return seconds_; }
  std::string Date() override { return date_; }

  // Sets the time of day (0 <= s < 86400) on the same date; the timeline moves
  // by the difference.
  void Set(double seconds);
  // Sets the date, "mm-dd-yyyy".
  void SetDate(std::string date);
  // Moves the clock on; the date rolls over at midnight (month and year ends
  // and leap years included).
  void Advance(double seconds);
  // Seconds since the clock was made (plus its first reading); never wraps.
  double Timeline() const { return timeline_; }

  // The day after a "mm-dd-yyyy" date.
  static std::string NextDay(const std::string& date);

 private:
  double seconds_;
  std::string date_;
  double timeline_;
};

// PC key codes the door kit knows: "\0" + scan code.
namespace keys {
inline const std::string kF1{"\0;", 2};
inline const std::string kF2{"\0<", 2};
inline const std::string kF7{"\0A", 2};
inline const std::string kF10{"\0D", 2};
inline const std::string kAltK{"\0%", 2};
inline const std::string kCtrlF4{"\0a", 2};
inline const std::string kCtrlF7{"\0d", 2};
inline const std::string kAltF1{"\0h", 2};
inline const std::string kCtrlLeft{"\0s", 2};
inline const std::string kUp{"\0H", 2};
inline const std::string kDown{"\0P", 2};
inline const std::string kLeft{"\0K", 2};
inline const std::string kRight{"\0M", 2};
inline const std::string kHome{"\0G", 2};
inline const std::string kEnd{"\0O", 2};
inline const std::string kPgUp{"\0I", 2};
inline const std::string kPgDn{"\0Q", 2};
inline const std::string kIns{"\0R", 2};
inline const std::string kDel{"\0S", 2};
inline const std::string kF3{"\0=", 2};  // no meaning to the door
inline const std::string kEsc{"\x1B"};
inline const std::string kEnter{"\r"};
inline const std::string kBackspace{"\b"};
}  // namespace keys

class FakeKeyboard final : public platform::Keyboard {
 public:
  explicit FakeKeyboard(FakeClock& clock) : clock_(clock) {}
  // The key becomes readable `after` seconds from now. Keys come out in the
  // order of their arrival (ties in the order pressed).
  void Press(std::string key, double after = 0);
  // Each character of `text` as one key, all arriving `after` seconds from now.
  void Type(const std::string& text, double after = 0);

  std::string ReadKey() override;

  bool KeyWaiting() const;                  // a key has arrived and is unread
  std::optional<double> NextArrival() const;  // timeline of the next key still to come
  std::size_t Unread() const { return keys_.size(); }  // arrived or not
  int reads = 0;                            // ReadKey calls

 private:
  struct Key {
    double at;
    std::string key;
  };
  FakeClock& clock_;
  std::deque<Key> keys_;
};

class FakeLine final : public platform::Line {
 public:
  explicit FakeLine(FakeClock& clock) : clock_(clock) {}

  // --- scripting ---
  // The caller sends these bytes, arriving `after` seconds from now.
  void Receive(const std::string& bytes, double after = 0);
  // The carrier is lost `after` seconds from now.
  void DropCarrier(double after = 0);
  // What Open answers; unset: 0x1954 for a FOSSIL open, else the in/out word.
  std::optional<int> open_answer;
  // Open throws BasicError 57 when set (a device that cannot be opened).
  bool open_fails = false;

  // --- recorded ---
  std::vector<std::string> sends;  // one string per Send call, empty ones too
  std::string Sent() const;        // every byte sent, in order
  void ClearSends() {
    sends.clear();
    writes.clear();
    pending_.clear();
  }
  std::vector<std::string> writes;  // one string per Push that had bytes
  bool utf8 = false;                // as SetUtf8 left it
  bool telnet = false;              // what Telnet() answers (set by a test)
  int negotiations = 0;             // NegotiateCharacterMode calls
  int opens = 0;
  int closes = 0;
  int flushes = 0;
  bool is_open = false;
  int carrier_mode = 0;
  platform::LineOpenParams last_open;

  // --- platform::Line ---
  int Open(const platform::LineOpenParams& params) override;
  void SetCarrierMode(int mode) override { carrier_mode = mode; }
  // As on a real line, nothing is sent while the line is not open.
  void Send(std::string_view bytes) override {
    if (!is_open) return;
    sends.emplace_back(bytes);
    pending_.append(bytes);
  }
  void Push() override;
  void SetUtf8(bool on) override { utf8 = on; }
  bool Telnet() const override { return telnet; }
  void NegotiateCharacterMode() override { ++negotiations; }
  bool DataWaiting() override;
  std::uint8_t ReadByte() override;  // throws std::logic_error when nothing has arrived
  bool CarrierLost() override;
  void FlushInput() override;
  void Close() override;

  // For the waiter.
  std::optional<double> NextArrival() const;  // next byte or carrier drop still to come
  bool Ready() const;  // a byte has arrived, or the carrier is gone
  std::size_t Unread() const { return bytes_.size(); }

 private:
  struct Byte {
    double at;
    char byte;
  };
  FakeClock& clock_;
  std::deque<Byte> bytes_;
  std::optional<double> carrier_drop_;
  std::string pending_;
};

// Thrown by FakeWaiter when the program waits over and over without time
// passing: on a real machine it would spin.
class SpinDetected : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FakeWaiter final : public platform::Waiter {
 public:
  static constexpr int kSpinLimit = 10000;

  FakeWaiter(FakeClock& clock, FakeKeyboard& keyboard, FakeLine& line)
      : clock_(clock), keyboard_(keyboard), line_(line) {}

  void Wait(double seconds) override;
  void Sleep(double seconds) override;

  int waits = 0;
  int sleeps = 0;
  double slept = 0;                // total seconds of Sleep
  std::vector<double> wait_times;  // every Wait's argument
  // Run at every Wait / Sleep after the clock has moved, e.g. to look at the
  // screen as the sysop would see it during a pause.
  std::function<void()> on_wait;
  std::function<void()> on_sleep;

 private:
  void CountSpin(bool time_passed);
  FakeClock& clock_;
  FakeKeyboard& keyboard_;
  FakeLine& line_;
  int still_ = 0;
};

}  // namespace lt::test
