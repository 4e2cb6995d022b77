#include "platform/system/poll_waiter.h"

#include <poll.h>
#include <time.h>

#include <cerrno>
#include <climits>
#include <algorithm>
#include <cmath>

#include "platform/system/hangup_signals.h"

namespace lt::platform {

int TimeoutMillis(double seconds) {
  if (!(seconds > 0)) return 0;  // also NaN
  // The small allowance keeps a product such as 0.2 * 1000 that lands a hair
  // above a whole number from being rounded up a further millisecond.
  const double ms = std::ceil(seconds * 1000.0 - 1e-6);
  if (ms >= static_cast<double>(INT_MAX)) return INT_MAX;
  return ms < 1.0 ? 1 : static_cast<int>(ms);
}

void PollWaiter::Wait(double seconds) {
  line_.Push();
  presenter_.Present(screen_);
  const int timeout = TimeoutMillis(seconds);
  if (timeout == 0) return;

  pollfd fds[3];
  nfds_t count = 0;
  for (int fd : {keyboard_.PollFd(), line_.PollFd(), HangupWakeFd()}) {
    if (fd >= 0) fds[count++] = pollfd{fd, POLLIN, 0};
  }
  // With no descriptor poll() is a plain sleep of `timeout`. An error or a
  // signal ends the wait; the caller checks again anyway.
  (void)::poll(count > 0 ? fds : nullptr, count, timeout);
  DrainHangupWake();
}

void PollWaiter::Sleep(double seconds) {
  line_.Push();
  presenter_.Present(screen_);
  const int timeout = TimeoutMillis(seconds);
  if (timeout == 0) return;

  // Sleep to an absolute deadline, so an interrupted sleep resumes for the
  // time that is left rather than starting over or ending early. Only a
  // hang-up signal ends it early (its wake byte is taken, so the next sleep
  // blocks again); the caller then looks at the carrier.
  timespec deadline{};
  ::clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += timeout / 1000;
  deadline.tv_nsec += static_cast<long>(timeout % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  const int wake = HangupWakeFd();
  if (wake < 0) {
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
    return;
  }
  for (;;) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const long long left_ms =
        (static_cast<long long>(deadline.tv_sec) - now.tv_sec) * 1000LL +
        (deadline.tv_nsec - now.tv_nsec + 999999L) / 1000000L;
    if (left_ms <= 0) return;
    pollfd p{wake, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left_ms, INT_MAX)));
    if (r > 0) {
      DrainHangupWake();
      return;
    }
    if (r < 0 && errno != EINTR) return;
    if (r < 0 && HangupRequested()) return;
  }
}

}  // namespace lt::platform
