// A UART run started from the sysop's terminal: the caller on COM1 (a
// pseudo-terminal), the sysop's terminal on the door's standard input and
// output. The local screen must match the caller's cell for cell outside the
// status lines, and the sysop's keys (F1, F2, F7 chat, F10) act on the visit.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/door_directory.h"
#include "tests/e2e/perfect_play.h"
#include "tests/e2e/visit_harness.h"
#include "tests/e2e/visit_steps.h"

namespace lt::e2e {
namespace {

std::string Both(const DoorRun& run) {
  return "caller:\n" + run.Caller().DumpText() + "\nlocal:\n" + run.Local().DumpText();
}

// The minutes left on the sysop's status line (row 24, column 77).
int StatusMinutes(const DoorRun& run) { return std::atoi(run.Local().RowText(24).substr(76, 4).c_str()); }

TEST(SysopTest, SysopKeysInAUartRunAndTheLocalScreenInStep) {
  ASSERT_TRUE(HaveFaketime());
  ASSERT_FALSE(SysopTerminfoDir().empty()) << "tic could not compile the test terminal";
  DoorDirectory dir;
  dir.WriteDoorSys("Kim Tallow");
  DoorRun::Options options;
  options.args = {};
  options.uart = true;
  options.faketime = kMidMonth;
  DoorRun run(dir.path(), options);
  ASSERT_TRUE(run.Started());

  ASSERT_TRUE(ToMenu(run));
  ASSERT_TRUE(run.Settle());
  EXPECT_TRUE(run.LocalShows("[F7]=Chat", 25)) << Both(run);
  EXPECT_TRUE(run.LocalShows("User: [KIM TALLOW ********]", 25)) << Both(run);
  EXPECT_EQ(ScreenDifferences(run.Caller(), run.Local()), "") << Both(run);

  ASSERT_TRUE(ToBoard(run));
  run.Send(PerfectKeys(dir.Puzzle(15)).substr(0, 12));
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(ScreenDifferences(run.Caller(), run.Local()), "") << Both(run);

  // F1 gives a minute, F2 takes it back: the status line and the board follow.
  const int minutes = StatusMinutes(run);
  ASSERT_GT(minutes, 30) << Both(run);
  run.SendLocal(kF1);
  ASSERT_TRUE(run.WaitFor([&] { return StatusMinutes(run) == minutes + 1; })) << Both(run);
  EXPECT_TRUE(run.WaitForText(std::to_string(minutes + 1), 22)) << Both(run);
  run.SendLocal(kF2);
  ASSERT_TRUE(run.WaitFor([&] { return StatusMinutes(run) == minutes; })) << Both(run);
  ASSERT_TRUE(run.Settle());
  const platform::TextScreen before_chat = run.Caller();

  // F7: both sides type in their areas; the caller's Esc is ignored.
  run.SendLocal(kF7);
  ASSERT_TRUE(run.Settle());
  run.SendLocal("Hello caller");
  ASSERT_TRUE(run.WaitForText("Hello caller", 7)) << Both(run);
  run.Send("Hi sysop\x1Bx");
  ASSERT_TRUE(run.WaitForText("Hi sysopx", 12)) << Both(run);
  run.SendLocal("\rline two\x08\x08X");
  ASSERT_TRUE(run.WaitForText("line tX", 8)) << Both(run);
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(run.Caller().RowText(7).substr(19, 12), "Hello caller");
  EXPECT_EQ(run.Caller().At(12, 20).attr, 0x0B);
  EXPECT_EQ(run.Caller().At(7, 20).attr, 0x0E);
  EXPECT_EQ(ScreenDifferences(run.Caller(), run.Local()), "") << Both(run);

  // Esc on the sysop's keyboard ends the chat and the board comes back whole.
  run.SendLocal("\x1B");
  ASSERT_TRUE(run.WaitFor([&] { return !run.CallerShows("Hello caller"); })) << Both(run);
  ASSERT_TRUE(run.Settle(0.5));
  EXPECT_EQ(ScreenDifferences(before_chat, run.Caller()), "") << Both(run);
  EXPECT_EQ(ScreenDifferences(run.Caller(), run.Local()), "") << Both(run);

  // F10 throws the caller out.
  run.SendLocal(kF10);
  ASSERT_TRUE(run.WaitForText("* Sysop Forcing You Back To BBS *", 12)) << Both(run);
  EXPECT_EQ(run.Caller().RowText(12).substr(23, 33), "* Sysop Forcing You Back To BBS *");
  ASSERT_TRUE(run.WaitExit()) << Both(run);
  EXPECT_TRUE(run.ExitedCleanly()) << run.Status();
  EXPECT_EQ(LastLogEntry(dir).at(2).substr(11), "Forced Off By Sysop");
  EXPECT_EQ(dir.Players().at(0).PlayMap, PlayMapWith({15}));
}

// A LOCAL visit at the sysop's terminal: keys typed in a burst reach the
// board one by one, as the terminal sends them (arrows as escape sequences),
// none thrown away.
TEST(SysopTest, LocalKeysTypedInABurstAllReachTheBoard) {
  ASSERT_TRUE(HaveFaketime());
  ASSERT_FALSE(SysopTerminfoDir().empty()) << "tic could not compile the test terminal";
  DoorDirectory dir;
  DoorRun::Options options;
  options.args = {"LOCAL"};
  options.uart = true;  // the sysop's terminal on standard input and output
  options.faketime = kMidMonth;
  DoorRun run(dir.path(), options);
  ASSERT_TRUE(run.Started());
  const auto local_shows = [&](const char* text, int row) {
    return run.WaitFor([&] { return run.LocalShows(text, row); });
  };
  ASSERT_TRUE(local_shows(kTitlePrompt, 23)) << Both(run);
  run.SendLocal(" ");
  ASSERT_TRUE(run.WaitFor([&] {
    if (run.LocalShows(kMenuMarker)) return true;
    run.SendLocal(" ");
    return run.Settle(0.3) && run.LocalShows(kMenuMarker);
  })) << Both(run);
  run.SendLocal("1");
  ASSERT_TRUE(local_shows(kBoardMarker, 19)) << Both(run);
  ASSERT_TRUE(run.Settle());

  const common::QuoteRecord puzzle = dir.Puzzle(15);
  int cell = 0;
  while (IsBlock(puzzle, cell)) ++cell;
  const auto place = [](int c) { return std::pair{10 + 2 * (c / 24), 17 + 2 * (c % 24)}; };
  // Three arrows in one write move the cursor three cells.
  const std::string right = "\x1B[C";
  run.SendLocal(right + right + right);
  for (int i = 0; i < 3; ++i) cell = MoveCursor(puzzle, cell, 0, 1);
  ASSERT_TRUE(run.WaitFor([&] {
    const auto [row, col] = place(cell);
    return run.Local().At(row, col).attr == 0x70;
  })) << Both(run);
  // A letter, an arrow and a letter in one write: both letters dropped.
  const int first = cell;
  const int second = MoveCursor(puzzle, first, 0, 1);
  const char a = puzzle.solution[static_cast<std::size_t>(first)];
  const char b = puzzle.solution[static_cast<std::size_t>(second)];
  run.SendLocal(std::string(1, static_cast<char>(a - 'A' + 'a')) + right + std::string(1, b));
  ASSERT_TRUE(run.WaitFor([&] {
    const auto [row, col] = place(second);
    return run.Local().At(row, col).ch == static_cast<unsigned char>(b);
  })) << Both(run);
  const auto [row, col] = place(first);
  EXPECT_EQ(run.Local().At(row, col).ch, static_cast<unsigned char>(a)) << Both(run);
  EXPECT_EQ(run.Local().At(row, col).attr, 0x07);
  const auto [row2, col2] = place(second);
  EXPECT_EQ(run.Local().At(row2, col2).attr, 0x70);
}

}  // namespace
}  // namespace lt::e2e
