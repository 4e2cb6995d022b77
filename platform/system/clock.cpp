#include "platform/system/clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace lt::platform {

namespace {

// The wall clock, read through clock_gettime(CLOCK_REALTIME) so that a
// preloaded time shifter (faketime) moves it like the real clock.
struct LocalNow {
  std::tm tm{};
  long nanoseconds = 0;
};

LocalNow ReadLocalNow() {
  LocalNow now;
  timespec ts{};
  if (clock_gettime(CLOCK_REALTIME, &ts) != 0) {
    ts.tv_sec = std::time(nullptr);
    ts.tv_nsec = 0;
  }
  const std::time_t secs = ts.tv_sec;
  if (localtime_r(&secs, &now.tm) == nullptr) now.tm = std::tm{};
  now.nanoseconds = ts.tv_nsec;
  return now;
}

// Whole seconds of a reading, brought into one day: 0 <= s < 86400. Readings
// outside a day (a computed end time past midnight) wrap around it.
long WholeSecondsOfDay(double seconds) {
  if (!std::isfinite(seconds)) return 0;
  double day = std::fmod(std::floor(seconds), 86400.0);
  if (day < 0) day += 86400.0;
  return static_cast<long>(day);
}

// 0..99 as two digits.
std::string TwoDigits(long v) {
  return {static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
}

}  // namespace

double SystemClock::Seconds() {
  const LocalNow now = ReadLocalNow();
  // A leap second (tm_sec 60) must not reach 86400.
  const int sec = now.tm.tm_sec > 59 ? 59 : now.tm.tm_sec;
  const double s = now.tm.tm_hour * 3600.0 + now.tm.tm_min * 60.0 + sec +
                   static_cast<double>(now.nanoseconds) / 1e9;
  return s < 86400.0 ? s : std::nextafter(86400.0, 0.0);
}

std::string SystemClock::Date() {
  const LocalNow now = ReadLocalNow();
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", now.tm.tm_mon + 1, now.tm.tm_mday,
                now.tm.tm_year + 1900);
  return text;
}

std::string TimeHhMm(double seconds) {
  const long s = WholeSecondsOfDay(seconds);
  return TwoDigits(s / 3600) + ":" + TwoDigits(s / 60 % 60);
}

std::string TimeHhMmSs(double seconds) {
  const long s = WholeSecondsOfDay(seconds);
  return TwoDigits(s / 3600) + ":" + TwoDigits(s / 60 % 60) + ":" + TwoDigits(s % 60);
}

}  // namespace lt::platform
