// The error trap's retry of a file operation that met another node's lock.

#include "doorkit/door_kit.h"
#include "platform/files/basic_error.h"

namespace lt::doorkit {

void DoorKit::RetryShared(const std::function<void()>& operation) {
  // Every operation has its own retries; only a failure leaves the count
  // standing, for the error trap to read.
  ShareRetries = 0;
  for (;;) {
    try {
      operation();
      ShareRetries = 0;
      return;
    } catch (const platform::LockConflict&) {
      // Another node's lock ends by itself; a refused permission does not
      // and goes to the error trap at once.
      if (!Config.MultiNode) throw;
      machine.waiter.Sleep(kShareRetryStep);
      ++ShareRetries;
      if (ShareRetries > kMaxShareRetries) throw;
    }
  }
}

}  // namespace lt::doorkit
