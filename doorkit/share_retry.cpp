// The error trap's retry of a file operation that met another node's lock.

#include "doorkit/door_kit.h"
#include "platform/files/lock_wait.h"

namespace lt::doorkit {

void DoorKit::RetryShared(const std::function<void()>& operation) {
  // Every operation has its own retries; only a failure leaves the count
  // standing, for the error trap to read.
  ShareRetries = 0;
  if (!Config.MultiNode) {
    // No other node: a lock conflict goes to the error trap at once.
    operation();
    return;
  }
  platform::WaitOutLock(
      platform::kFileLockPatience,
      [&](double seconds) {
        machine.waiter.Sleep(seconds);
        ++ShareRetries;
      },
      operation);
  ShareRetries = 0;
}

}  // namespace lt::doorkit
