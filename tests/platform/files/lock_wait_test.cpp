#include "platform/files/lock_wait.h"

#include <gtest/gtest.h>

#include "platform/files/basic_error.h"

namespace lt::platform {
namespace {

// A file whose lock goes after `refusals` tries (never, when negative); a
// try may also fail for another reason.
struct Outcome {
  int tries = 0;
  int pauses = 0;
  double waited = 0;
  int code = 0;  // the error that came out, 0 for none
};

Outcome TryLockedFile(LockPatience patience, int refusals, bool other_failure = false) {
  Outcome o;
  try {
    WaitOutLock(
        patience,
        [&](double seconds) {
          ++o.pauses;
          o.waited += seconds;
        },
        [&] {
          ++o.tries;
          if (other_failure) throw BasicError(error_code::kPermissionDenied, "not permitted");
          if (refusals < 0 || o.tries <= refusals) throw LockConflict("held");
        });
  } catch (const LockConflict&) {
    o.code = -1;
  } catch (const BasicError& e) {
    o.code = e.code();
  }
  return o;
}

TEST(LockWait, WaitsOutALockInStepsUpToThePatience) {
  // A lock that goes: one pause a refusal, then the operation's result.
  Outcome o = TryLockedFile(kEditorLockPatience, 3);
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.tries, 4);
  EXPECT_EQ(o.pauses, 3);
  EXPECT_DOUBLE_EQ(o.waited, 3 * kLockWaitStep);

  // A lock that stays: the whole patience is waited, then the conflict.
  for (const LockPatience p : {kEditorLockPatience, kMaintenanceLockPatience, kFileLockPatience}) {
    SCOPED_TRACE(p.seconds);
    o = TryLockedFile(p, -1);
    EXPECT_EQ(o.code, -1);
    EXPECT_EQ(o.tries, p.Steps() + 1);
    EXPECT_EQ(o.pauses, p.Steps() + 1);
    EXPECT_NEAR(o.waited, p.seconds, kLockWaitStep * 1.01);
  }

  // A refusal that is no lock (the file may not be opened) is not waited on.
  o = TryLockedFile(kFileLockPatience, 0, true);
  EXPECT_EQ(o.code, error_code::kPermissionDenied);
  EXPECT_EQ(o.tries, 1);
  EXPECT_EQ(o.pauses, 0);
}

}  // namespace
}  // namespace lt::platform
