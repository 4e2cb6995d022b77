#include "tests/support/fakes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/files/basic_error.h"

namespace lt::test {

namespace {

constexpr double kDay = 86400.0;

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int MonthDays(int m, int y) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && Leap(y) ? 29 : kDays[(m - 1) % 12];
}

}  // namespace

// ------------------------------------------------------------------ clock

FakeClock::FakeClock(double seconds, std::string date)
    : seconds_(seconds), date_(std::move(date)), timeline_(seconds) {}

// Going back from 36000 to 35000 also takes the timeline back 1000, which puts input still to come
// 1000 seconds further off.
void FakeClock::Set(double seconds) {
  timeline_ += seconds - seconds_;
  seconds_ = seconds;
}

void FakeClock::SetDate(std::string date) { date_ = std::move(date); }

void FakeClock::Advance(double seconds) {
  // Written as a negation so that NaN is turned away along with zero and negative values.
  if (!(seconds > 0)) return;
  timeline_ += seconds;
  seconds_ += seconds;
  // Loops because one step may span several days: 86390 plus 20 becomes 10 on the next date, while
  // the timeline keeps the full sum.
  while (seconds_ >= kDay) {
    seconds_ -= kDay;
    date_ = NextDay(date_);
  }
}

// Relies on the fixed mm-dd-yyyy columns; 12-31-2026 overflows day, then month, and gives
// 01-01-2027.
std::string FakeClock::NextDay(const std::string& date) {
  int m = std::stoi(date.substr(0, 2));
  int d = std::stoi(date.substr(3, 2));
  int y = std::stoi(date.substr(6, 4));
  if (++d > MonthDays(m, y)) {
    d = 1;
    if (++m > 12) {
      m = 1;
      ++y;
    }
  }
  char out[48];
  std::snprintf(out, sizeof out, "%02d-%02d-%04d", m, d, y);
  return out;
}

// --------------------------------------------------------------- keyboard

void FakeKeyboard::Press(std::string key, double after) {
  const double at = clock_.Timeline() + after;
  // Keep arrival order; a key pressed later for an earlier moment goes first.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), at,
                             [](double t, const Key& k) { return t < k.at; });
  keys_.insert(it, Key{at, std::move(key)});
}

void FakeKeyboard::Type(const std::string& text, double after) {
  for (char c : text) Press(std::string(1, c), after);
}

std::string FakeKeyboard::ReadKey() {
  ++reads;
  // An empty string means no key has arrived yet; the call is counted all the same.
  if (!KeyWaiting()) return {};
  std::string key = std::move(keys_.front().key);
  keys_.pop_front();
  return key;
}

bool FakeKeyboard::KeyWaiting() const {
  return !keys_.empty() && keys_.front().at <= clock_.Timeline();
}

std::optional<double> FakeKeyboard::NextArrival() const {
  if (keys_.empty() || keys_.front().at <= clock_.Timeline()) return std::nullopt;
  return keys_.front().at;
}

// ------------------------------------------------------------------- line

void FakeLine::Receive(const std::string& bytes, double after) {
  const double at = clock_.Timeline() + after;
  for (char c : bytes) {
    // upper_bound inserts behind bytes of equal time, so the bytes of one call keep their order.
    auto it = std::upper_bound(bytes_.begin(), bytes_.end(), at,
                               [](double t, const Byte& b) { return t < b.at; });
    bytes_.insert(it, Byte{at, c});
  }
}

void FakeLine::DropCarrier(double after) { carrier_drop_ = clock_.Timeline() + after; }

std::string FakeLine::Sent() const {
  std::string all;
  for (const std::string& s : sends) all += s;
  return all;
}

int FakeLine::Open(const platform::LineOpenParams& params) {
  ++opens;
  last_open = params;
  // Thrown after the call is counted and its parameters are kept, but before is_open is set.
  if (open_fails) throw platform::BasicError(platform::error_code::kDeviceIo);
  is_open = true;
  if (open_answer) return *open_answer;
  return params.fossil ? 0x1954 : params.in_out;
}

void FakeLine::Push() {
  if (pending_.empty()) return;
  writes.push_back(std::move(pending_));
  // A moved-from string has an unspecified value, so it is emptied explicitly.
  pending_.clear();
}

bool FakeLine::DataWaiting() { return !bytes_.empty() && bytes_.front().at <= clock_.Timeline(); }

std::uint8_t FakeLine::ReadByte() {
  if (!DataWaiting()) throw std::logic_error("FakeLine::ReadByte with no byte waiting");
  const char c = bytes_.front().byte;
  bytes_.pop_front();
  return static_cast<std::uint8_t>(c);
}

bool FakeLine::CarrierLost() { return carrier_drop_ && *carrier_drop_ <= clock_.Timeline(); }

void FakeLine::FlushInput() {
  ++flushes;
  while (DataWaiting()) bytes_.pop_front();
}

void FakeLine::Close() {
  ++closes;
  is_open = false;
}

std::optional<double> FakeLine::NextArrival() const {
  std::optional<double> next;
  const double now = clock_.Timeline();
  if (!bytes_.empty() && bytes_.front().at > now) next = bytes_.front().at;
  if (carrier_drop_ && *carrier_drop_ > now) next = next ? std::min(*next, *carrier_drop_) : *carrier_drop_;
  return next;
}

bool FakeLine::Ready() const {
  const double now = clock_.Timeline();
  // Once the carrier has dropped this stays true, so further waits no longer move the clock and
  // count towards the spin limit.
  return (!bytes_.empty() && bytes_.front().at <= now) || (carrier_drop_ && *carrier_drop_ <= now);
}

// ----------------------------------------------------------------- waiter

void FakeWaiter::CountSpin(bool time_passed) {
  if (time_passed) {
    still_ = 0;
    return;
  }
  // With a limit of 10000, the 10001st call in a row without time passing throws.
  if (++still_ > kSpinLimit) {
    throw SpinDetected("the program waited " + std::to_string(kSpinLimit) +
                       " times in a row without time passing");
  }
}

void FakeWaiter::Wait(double seconds) {
  line_.Push();
  ++waits;
  wait_times.push_back(seconds);
  // Input already there: a real poll returns at once.
  if (keyboard_.KeyWaiting() || line_.Ready()) {
    CountSpin(false);
    if (on_wait) on_wait();
    return;
  }
  const double now = clock_.Timeline();
  double until = now + (seconds > 0 ? seconds : 0);
  if (std::isnan(until)) until = now;
  for (const auto& next : {keyboard_.NextArrival(), line_.NextArrival()}) {
    if (next && *next < until) until = *next;
  }
  // With now at 100, a wait of 5 and a key due at 102, the clock moves by 2 only.
  clock_.Advance(until - now);
  CountSpin(until > now);
  if (on_wait) on_wait();
}

void FakeWaiter::Sleep(double seconds) {
  line_.Push();
  ++sleeps;
  // Unlike Wait, a sleep runs its full length even when input arrives meanwhile.
  const bool passes = seconds > 0;
  if (passes) {
    slept += seconds;
    clock_.Advance(seconds);
  }
  CountSpin(passes);
  if (on_sleep) on_sleep();
}

}  // namespace lt::test
