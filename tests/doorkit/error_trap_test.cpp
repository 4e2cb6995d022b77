// The error trap: start-up stage screens, retries of another node's lock, and
// the failure report with its LETRTIDE.ERR entry.

#include "doorkit/error_trap.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files/basic_error.h"
#include "platform/screen/ansi_console.h"
#include "tests/support/door_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_door.h"

namespace lt::doorkit {
namespace {

using platform::BasicError;

// Replays everything sent on the line through a terminal-profile console onto an empty screen, so
// a test can look for plain rows of text as the caller sees them, without the colour sequences in
// between.
std::string CallerText(const test::TestDoor& t) {
  platform::TextScreen screen;
  platform::AnsiConsole console(screen, {platform::AnsiConsole::Profile::kTerminal, false});
  console.Write(t.line.Sent());
  return screen.DumpText();
}

TEST(ErrorTrap, StartUpStagesShowTheirScreens) {
  // Each pair is the stage and the screen number expected for it. Stages 5 and 9 expect 0 and
  // otherwise end like the rest: cleared, the line closed and no error file.
  const std::vector<std::pair<int, int>> cases = {{1, 10}, {2, 13}, {3, 15}, {4, 16},
                                                  {8, 17}, {10, 11}, {5, 0},  {9, 0}};
  for (const auto& [stage, screen] : cases) {
    SCOPED_TRACE(stage);
    test::ScopedTempDir dir;
    test::WriteScreenLibrary();
    test::TestDoor t;
    // Filled with a character and colour the trap does not leave behind, so the blank 0x07 cell
    // checked below can only come from its clearing.
    t.screen.Fill(1, 1, 23, 80, {'X', 0x1E});
    EXPECT_TRUE(RunWithErrorTrap(t.door, [&] {
      t.door.ErrorStage = stage;
      throw BasicError(53);
    }));
    EXPECT_EQ(test::ScreenShown(t.screen), screen);
    EXPECT_EQ(t.screen.At(20, 1), (platform::Cell{' ', 0x07}));  // cleared in 7 on 0
    EXPECT_EQ(t.screen.CurrentAttr(), 0x07);
    EXPECT_FALSE(test::Exists("LETRTIDE.ERR"));
    EXPECT_EQ(t.line.closes, 1);  // a line open at stage 8 is given back
  }
}

// A start-up failure carries its own stage and words: they, not the stage
// start-up recorded last, decide the screen and what is left behind; the
// failure of a step becomes one of its stage with its code kept.
TEST(ErrorTrap, AStartUpFailureEndsInItsOwnStage) {
  struct Case {
    std::function<void()> fail;
    int screen;
    std::string entry_start;  // "" for no entry
  };
  const std::vector<Case> cases = {
      {[] { throw StartUpFailure(StartUpStage::kDropFileMissing, 53, "the drop file is gone"); },
       15, "Lettertide ERROR 53 on "},
      {[] { InStage(StartUpStage::kDropFile, "the drop file is bad", [] { throw BasicError(62); }); },
       16, "Lettertide ERROR 62 on "},
      {[] {  // an inner step's own failure stays as it is
         InStage(StartUpStage::kConfiguration, "outer", [] {
           throw StartUpFailure(StartUpStage::kUnknownDropFile, 255, "the drop file is of no kind");
         });
       },
       11, "Lettertide ERROR 255 on "},
      {[] { throw StartUpFailure(StartUpStage::kNone, 57, "the line is not open"); }, 0,
       "Lettertide ERROR 57 on "},
      // The usage screen the sysop asked for: no failure.
      {[] { throw StartUpFailure(StartUpStage::kCommandLine, 255, ""); }, 10, ""},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    test::ScopedTempDir dir;
    test::WriteScreenLibrary();
    test::TestDoor t;
    EXPECT_TRUE(RunWithErrorTrap(t.door, [&] {
      t.door.ErrorStage = 8;  // recorded earlier: the value's stage wins
      c.fail();
    }));
    if (c.screen != 0) {
      EXPECT_EQ(test::ScreenShown(t.screen), c.screen);
    }
    EXPECT_EQ(t.door.StartUpFailed, !c.entry_start.empty());
    if (c.entry_start.empty()) {
      EXPECT_FALSE(test::Exists("LETRTIDE.ERR"));
    } else {
      EXPECT_EQ(test::ReadBytes("LETRTIDE.ERR").rfind(c.entry_start, 0), 0u);
      EXPECT_NE(test::ReadBytes("LETRTIDE.ERR").find("Node unknown: "), std::string::npos);
    }
  }
}

TEST(ErrorTrap, AStageScreenMissingFromTheLibraryStillEnds) {
  test::ScopedTempDir dir;  // no LETRTIDE.SLB
  test::TestDoor t;
  // The failure to find the screen must not escape from the trap: it still returns true, closes
  // the line once and keeps the start-up failure out of the error file.
  EXPECT_TRUE(RunWithErrorTrap(t.door, [&] {
    t.door.ErrorStage = 3;
    throw BasicError(53);
  }));
  EXPECT_EQ(t.line.closes, 1);
  EXPECT_FALSE(test::Exists("LETRTIDE.ERR"));
}

TEST(ErrorTrap, FailureReportToBothScreensAndTheErrorFile) {
  test::ScopedTempDir dir;
  test::TestDoor t;
  t.clock.Set(13 * 3600 + 4 * 60 + 5.5);
  EXPECT_TRUE(RunWithErrorTrap(t.door, [&] {
    int day = 0;
    t.door.DaySymbol(day);  // the last procedure entered, returned before the failure
    throw BasicError(53);
  }));
  std::string expected;
  for (int i = 0; i < 23; ++i) expected += "\x1B[0;30m\x1B[40m\r\n";
  expected += "\x1B[1;37m\x1B[40mFile not found\r\n";
  expected += "\x1B[1;37m\x1B[40mPlease notify SYSOP of program failure in Lettertide\r\n";
  EXPECT_EQ(t.line.Sent(), expected);
  EXPECT_EQ(test::ReadBytes("LETRTIDE.ERR"),
            "Lettertide ERROR 53 on 03-15-2026 at 13:04:05\r\n"
            "Last Precedure Was: DaySymbol%\r\n"
            "Node unknown: error 53 (File not found): put the file back (from the install or a "
            "backup)\r\n");
  EXPECT_NE(t.screen.DumpText().find("File not found\nPlease notify SYSOP of program failure in Lettertide"),
            std::string::npos);
  EXPECT_EQ(t.line.closes, 1);
  EXPECT_EQ(t.door.LastProcedure, "CloseCommPort");

  // A second report in the same visit writes nothing more.
  const std::string first_entry = test::ReadBytes("LETRTIDE.ERR");
  t.line.ClearSends();
  EXPECT_TRUE(RunWithErrorTrap(t.door, [] { throw BasicError(76); }));
  EXPECT_EQ(t.line.Sent(), "");
  EXPECT_EQ(test::ReadBytes("LETRTIDE.ERR"), first_entry);
}

TEST(ErrorTrap, TextsForTheCodes) {
  // 255 and 62 have no text of their own and share the catch-all one.
  const std::vector<std::pair<int, std::string>> cases = {
      {57, "Comm Port I/O Error"}, {64, "Bad file name specified"}, {53, "File not found"},
      {70, "Permission denied"},   {76, "Path Not Found"},          {255, "Unexplainable Error"},
      {62, "Unexplainable Error"}, {61, "Disk Full"}};
  for (const auto& [code, text] : cases) {
    SCOPED_TRACE(code);
    test::ScopedTempDir dir;
    test::TestDoor t;
    // No stage is set here, so each code leads to the report and not to a stage screen. The init
    // capture is there because C++17 does not let a lambda capture a structured binding by name.
    RunWithErrorTrap(t.door, [code = code] { throw BasicError(code); });
    EXPECT_NE(CallerText(t).find(text + "\n"), std::string::npos);
    // Searching backwards from position 0 can match only at the start of the file, so this is a
    // starts-with test.
    EXPECT_EQ(test::ReadBytes("LETRTIDE.ERR").rfind("Lettertide ERROR " + std::to_string(code) + " on ", 0), 0u);
  }
}

TEST(ErrorTrap, OtherExceptionsAreInternalErrors) {
  test::ScopedTempDir dir;
  test::TestDoor t;
  // An exception that carries no BASIC code is entered as 51.
  EXPECT_TRUE(RunWithErrorTrap(t.door, [] { throw std::out_of_range("bug"); }));
  EXPECT_EQ(test::ReadBytes("LETRTIDE.ERR").rfind("Lettertide ERROR 51 on ", 0), 0u);
}

TEST(ErrorTrap, PermissionDeniedRetriesOnlyInMultiNodeOperation) {
  for (const int multi_node : {0, -1}) {
    SCOPED_TRACE(multi_node);
    test::ScopedTempDir dir;
    test::WriteScreenLibrary();
    test::TestDoor t;
    t.door.Config.MultiNode = multi_node != 0;
    int attempts = 0;
    RunWithErrorTrap(t.door, [&] {
      t.door.ErrorStage = 2;
      // The body throws on every call, so only the retry limit ends the loop. The last conflict
      // then passes out to the trap.
      t.door.RetryShared([&] {
        ++attempts;
        throw platform::LockConflict("LETRTIDE.DAT: locked by another node");
      });
    });
    if (multi_node == 0) {
      // Not retried; the stage's screen.
      EXPECT_EQ(attempts, 1);
      EXPECT_EQ(test::ScreenShown(t.screen), 13);
      EXPECT_FALSE(test::Exists("LETRTIDE.ERR"));
    } else {
      // Retries in short steps for 25 seconds (the failure that gives up
      // waits its step too), then the report whatever the stage.
      EXPECT_EQ(attempts, kMaxShareRetries + 1);
      EXPECT_EQ(t.waiter.sleeps, kMaxShareRetries + 1);
      EXPECT_NEAR(t.waiter.slept, 25.0, 0.1);
      EXPECT_NE(CallerText(t).find("Permission denied\n"), std::string::npos);
      EXPECT_EQ(test::ReadBytes("LETRTIDE.ERR").rfind("Lettertide ERROR 70 on 03-15-2026 at 10:00:25", 0), 0u);
    }
  }
}

TEST(ErrorTrap, AnErrorFileThatCannotBeWrittenStillEndsTheVisit) {
  test::ScopedTempDir dir;
  // A directory of that name makes opening the file fail. Without it the entry could be written
  // and the test would prove nothing, hence the ASSERT.
  ASSERT_EQ(::system("mkdir LETRTIDE.ERR"), 0);
  test::TestDoor t;
  EXPECT_TRUE(RunWithErrorTrap(t.door, [] { throw BasicError(53); }));
  EXPECT_NE(CallerText(t).find("File not found\n"), std::string::npos);
  EXPECT_EQ(t.line.closes, 1);
}

TEST(ErrorTrap, TheGameIsNotCalledBackOnceItsStackHasGone) {
  test::ScopedTempDir dir;
  test::WriteScreenLibrary();
  test::TestDoor t;
  // Losing the carrier normally calls the game's closing routine, but the exception has already
  // unwound the body. The hooks must be null before the report writes; reason 8 is still recorded.
  t.line.DropCarrier(0);  // the report's first write finds the carrier gone
  EXPECT_TRUE(RunWithErrorTrap(t.door, [] { throw BasicError(53); }));
  EXPECT_TRUE(t.game.exit_reasons.empty());
  EXPECT_EQ(t.door.hooks, nullptr);
  EXPECT_EQ(t.door.ExitReason, 8);
  EXPECT_EQ(t.line.closes, 1);
}

}  // namespace
}  // namespace lt::doorkit
