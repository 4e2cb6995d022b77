// The program the clock's faketime test runs under faketime's preload
// library: it prints the date and the seconds since midnight the door's
// clock reads, "mm-dd-yyyy seconds", the seconds with their fraction.

#include <cstdio>

#include "platform/system/clock.h"

int main() {
  lt::platform::SystemClock clock;
  std::printf("%s %.6f\n", clock.Date().c_str(), clock.Seconds());
  return 0;
}
