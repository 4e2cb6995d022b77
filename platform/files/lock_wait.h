#pragma once
// How every program of the door waits out another process's lock on one of
// the shared files: a refused try (LockConflict) is followed by one short
// step's pause, and tried again, until the job's patience is used up. A lock
// held for a moment thus costs a moment. The step is the same for every job;
// only the patience is a job's own.

#include <functional>

namespace lt::platform {

inline constexpr double kLockWaitStep = 0.04;  // seconds

struct LockPatience {
  double seconds;
  // The pauses that fit in the patience.
  constexpr int Steps() const { return static_cast<int>(seconds / kLockWaitStep + 0.5); }
};

// The door's file operations: as long as 25 retries a second apart would
// take. The failure then goes to the error trap.
inline constexpr LockPatience kFileLockPatience{25.0};
// The door's maintenance lock: the daily check's 15 one-second waits.
inline constexpr LockPatience kMaintenanceLockPatience{15.0};
// The data editor: about a second, for a sysop waiting at the keys.
inline constexpr LockPatience kEditorLockPatience{1.0};
// A program making its console socket while another replaces one in the
// same directory (a moment's work).
inline constexpr LockPatience kConsoleSocketLockPatience{2.0};

// Runs `attempt` until it ends without a LockConflict. After each conflict
// `pause` waits one step (kLockWaitStep); the conflict that follows the
// pause which ends the patience is thrown again. So a lock that never goes
// costs patience.Steps() + 1 tries and as many pauses. Every other failure
// of `attempt` goes to the caller at once.
void WaitOutLock(LockPatience patience, const std::function<void(double seconds)>& pause,
                 const std::function<void()>& attempt);

}  // namespace lt::platform
