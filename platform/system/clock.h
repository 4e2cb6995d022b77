#pragma once
// The PC's clock: seconds since local midnight (with a fraction) and the
// system date as the text mm-dd-yyyy. Everything time-dependent reads the
// clock through this interface, so tests can set it.

#include <string>

namespace lt::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since local midnight, 0 <= s < 86400.
  virtual double Seconds() = 0;
  // Today's date as ten characters "mm-dd-yyyy".
  virtual std::string Date() = 0;
};

// The system clock (local time; faketime moves it in end-to-end tests).
class SystemClock final : public Clock {
 public:
  double Seconds() override;
  std::string Date() override;
};

// "hh:mm" and "hh:mm:ss" of a seconds-since-midnight reading (truncated).
std::string TimeHhMm(double seconds);
std::string TimeHhMmSs(double seconds);

}  // namespace lt::platform
