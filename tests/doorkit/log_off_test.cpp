// The visit log, closing the line and the end of the program.

#include <gtest/gtest.h>

#include <string>

#include "platform/files/basic_error.h"
#include "platform/files/files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_door.h"

namespace lt::doorkit {
namespace {

// The divider written before each visit's entry.
const std::string kRule = std::string(58, '=') + "\r\n";
// Held without a line end, because the log-off adds one when it writes LogInLine.
const std::string kIn = "IN: JOHN DOE 09:58 03-15-2026 2400 Color";

TEST(LogOff, ThreeLinesPerVisitWithTheReasonText) {
  struct Case {
    int reason;
    std::string out;
  };
  // Reason 0 has no text, but the space after the time stays. A number without a text of its own,
  // such as 42, is written out as an exit code.
  const Case cases[] = {
      {0, "OUT: 10:00 "},
      {2, "OUT: 10:00 Already Played Today"},
      {3, "OUT: 10:00 Quit Before Playing"},
      {4, "OUT: 10:00 Normal Exit"},
      {5, "OUT: 10:00 None ANSI - Aborted Game"},
      {6, "OUT: 10:00 Selected No, To Time Adjustment"},
      {7, "OUT: 10:00 No-Input Time-Out"},
      {8, "OUT: 10:00 Carrier Dropped"},
      {9, "OUT: 10:00 Time Limit Exceeded"},
      {10, "OUT: 10:00 Forced Off By Sysop"},
      {99, "OUT: 10:00 Maintenance Timed Out"},
      {42, "OUT: 10:00 Exit Code 42"},
  };
  test::ScopedTempDir dir;
  // Text already in the log must survive, which shows that entries are appended. The directory is
  // shared by all the cases while each has its own door, so the file grows by three lines a time.
  test::WriteBytes("LETRTIDE.LOG", "earlier\r\n");
  std::string expected = "earlier\r\n";
  for (const Case& c : cases) {
    test::TestDoor t;
    t.door.Config.LogOption = "LOG";
    t.door.LogInLine = kIn;
    t.door.UserLogOff(c.reason);
    EXPECT_EQ(t.door.LastProcedure, "UserLogOff");
    expected += kRule + kIn + "\r\n" + c.out + "\r\n";
  }
  EXPECT_EQ(test::ReadBytes("LETRTIDE.LOG"), expected);
}

TEST(LogOff, OnlyWhenTheOptionReadsLog) {
  // The option must be the whole word: a longer word or a leading space turns the log off. Upper
  // and lower case do not matter, as "Log" below shows.
  for (const char* option : {"NOLOG", "", "LOGS", " LOG"}) {
    test::ScopedTempDir dir;
    test::TestDoor t;
    t.door.Config.LogOption = option;
    t.door.UserLogOff(4);
    EXPECT_FALSE(test::Exists("LETRTIDE.LOG")) << option;
  }
  test::ScopedTempDir dir;
  test::TestDoor t;
  t.door.Config.LogOption = "Log";
  t.door.UserLogOff(4);
  EXPECT_TRUE(test::Exists("LETRTIDE.LOG"));
}

TEST(LogOff, MultiNodeWaitsForAnotherNodesLockAndGivesUpAfter25Seconds) {
  test::ScopedTempDir dir;
  test::TestDoor t;
  t.door.Config.LogOption = "LOG";
  t.door.Config.MultiNode = true;
  {
    // Stands in for the other node. The lock lasts as long as this object, so the inner block's
    // end releases it before the second attempt.
    platform::File other = platform::File::Open("LETRTIDE.LOG", platform::OpenMode::kAppend,
                                                platform::Share::kWrite);
    try {
      t.door.UserLogOff(4);
      // Reached only if the entry went in despite the lock.
      FAIL() << "the lock was ignored";
    } catch (const platform::BasicError& e) {
      EXPECT_EQ(e.code(), platform::error_code::kPermissionDenied);
    }
    // One first try and kMaxShareRetries repeats, each followed by a sleep. Giving up leaves the
    // count standing, so the test clears it before trying again.
    EXPECT_EQ(t.door.ShareRetries, kMaxShareRetries + 1);
    EXPECT_EQ(t.waiter.sleeps, kMaxShareRetries + 1);
  }
  // Released: the entry goes in.
  t.door.ShareRetries = 0;
  t.door.UserLogOff(4);
  EXPECT_NE(test::ReadBytes("LETRTIDE.LOG").find("Normal Exit"), std::string::npos);
  EXPECT_EQ(t.door.ShareRetries, 0);
}

TEST(LogOff, SingleNodeDoesNotRetry) {
  test::ScopedTempDir dir;
  test::TestDoor t;
  int calls = 0;
  EXPECT_THROW(t.door.RetryShared([&] {
    ++calls;
    throw platform::LockConflict("LETRTIDE.DAT: locked by another node");
  }),
               platform::BasicError);
  EXPECT_EQ(calls, 1);
  t.door.Config.MultiNode = true;
  calls = 0;
  t.door.RetryShared([&] {
    if (++calls < 3) throw platform::LockConflict("LETRTIDE.DAT: locked by another node");
  });
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(t.waiter.sleeps, 2);
  EXPECT_EQ(t.door.ShareRetries, 0);  // a success leaves no count behind
  // Other failures are not retried: a missing file, and a 70 that is no
  // lock (a file the door may not open for writing) which no wait would end.
  // Each operation counts afresh: the count an earlier one left standing
  // (its lock outlasted the retries) would make the error trap report a 70
  // as such a lock.
  for (const int code :
       {platform::error_code::kFileNotFound, platform::error_code::kPermissionDenied}) {
    SCOPED_TRACE(code);
    calls = 0;
    t.door.ShareRetries = kMaxShareRetries + 1;
    EXPECT_THROW(t.door.RetryShared([&] {
      ++calls;
      throw platform::BasicError(code);
    }),
                 platform::BasicError);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t.waiter.sleeps, 2);
    EXPECT_EQ(t.door.ShareRetries, 0);
  }
}

TEST(LogOff, CloseCommPortClosesAnOpenLineAndEndsTheProgram) {
  test::TestDoor t;
  // CloseCommPort does not return to its caller; Ends reports that the program end was reached.
  EXPECT_TRUE(t.Ends([&] { t.door.CloseCommPort(); }));
  EXPECT_EQ(t.line.closes, 1);
  EXPECT_EQ(t.door.LastProcedure, "CloseCommPort");
  test::TestDoor u;
  u.LocalRun();
  EXPECT_TRUE(u.Ends([&] { u.door.CloseCommPort(); }));
  EXPECT_EQ(u.line.closes, 0);
  // The carrier lost earlier: the line is still given back.
  test::TestDoor v;
  // Only the mode is changed and the port stays open. Closing must follow the port and not
  // LocalMode, or a line whose caller has gone would never be released.
  v.door.LocalMode = -1;
  EXPECT_TRUE(v.Ends([&] { v.door.CloseCommPort(); }));
  EXPECT_EQ(v.line.closes, 1);
}

TEST(LogOff, ExitGameWithoutAGameLogsAndCloses) {
  test::ScopedTempDir dir;
  platform::Machine* machine = nullptr;
  test::TestDoor t;
  machine = &t.machine;
  // A second door on the same machine, without hooks, so its output and closing show up on t's
  // line. What the log-off needs is set by hand: the base name for the log file, the option, an
  // open port and the reason.
  DoorKit bare(*machine, nullptr);
  bare.BaseName = "LETRTIDE";
  bare.Config.LogOption = "LOG";
  bare.Line.PortOpen = -1;
  bare.ExitReason = 7;
  EXPECT_TRUE(t.Ends([&] { bare.ExitGame(); }));
  EXPECT_NE(test::ReadBytes("LETRTIDE.LOG").find("No-Input Time-Out"), std::string::npos);
  EXPECT_EQ(t.line.closes, 1);
}

TEST(LogOff, ForceUserOffTellsTheCallerLogsAndCloses) {
  test::ScopedTempDir dir;
  test::TestDoor t;
  t.door.Config.LogOption = "LOG";
  t.door.LogInLine = kIn;
  // The caller is told before the line closes, and reason 10 is set without the test giving it.
  EXPECT_TRUE(t.Ends([&] { t.door.ForceUserOff(); }));
  EXPECT_NE(t.line.Sent().find("\x1B[12;24H* "), std::string::npos);
  EXPECT_NE(t.line.Sent().find("Sysop Forcing You Back To BBS"), std::string::npos);
  // Comparing the whole file also shows that the visit is logged only once on this path.
  EXPECT_EQ(test::ReadBytes("LETRTIDE.LOG"), kRule + kIn + "\r\nOUT: 10:00 Forced Off By Sysop\r\n");
  EXPECT_EQ(t.line.closes, 1);
}

}  // namespace
}  // namespace lt::doorkit
