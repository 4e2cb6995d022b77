// The one wait for another process's lock.

#include "platform/files/lock_wait.h"

#include "platform/files/basic_error.h"

namespace lt::platform {

void WaitOutLock(LockPatience patience, const std::function<void(double seconds)>& pause,
                 const std::function<void()>& attempt) {
  const int steps = patience.Steps();
  for (int waited = 0;;) {
    try {
      attempt();
      return;
    } catch (const LockConflict&) {
      pause(kLockWaitStep);
      if (++waited > steps) throw;
    }
  }
}

}  // namespace lt::platform
