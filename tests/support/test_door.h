#pragma once
// A door kit on a memory screen and the fakes of tests/support/fakes.h, ready
// for a test:
//
//   lt::test::TestDoor t;                 // a caller on line, ANSI colour
//   t.door.OutText = "Hello";
//   t.door.PrintAt(5, 1, 15, 0, 1);
//   EXPECT_EQ(t.line.Sent(), "\x1B[1;37m\x1B[5;1HHello\r\n");
//   EXPECT_EQ(t.screen.RowText(5).substr(0, 5), "Hello");
//
// The state is what start-up leaves for a caller: LocalMode 0, PortOpen -1,
// DisplayMode 1, colour adapter, colours 7 on 0, the text window rows 1..23,
// BaseName "LETRTIDE", GameTitle "Lettertide", RunPhase 2, the clock at
// 10:00:00 on 03-15-2026, an allowance of 60 minutes set by SetTimes (59
// minutes left, already counted as shown, so the input loop's unforced time
// check sends nothing until the minute changes). LocalRun() turns it into a
// LOCAL run.
//
// FakeGameHooks stands in for the game: ExitGame records the exit reason and
// throws ProgramEnd (as the game's closing routine ends the program);
// ShowTimeWarning counts and clears TimeWarning. Both run an optional
// callback first. Ends(f) runs f and tells whether it ended the program.
//
// Files: the door reads and writes BaseName + extension in the current
// directory; ScopedTempDir (temp_dir.h) gives a test its own.

#include <functional>
#include <vector>

#include "doorkit/door_kit.h"
#include "doorkit/game_hooks.h"
#include "doorkit/program_end.h"
#include "platform/machine.h"
#include "platform/screen/text_screen.h"
#include "tests/support/fakes.h"

namespace lt::test {

class FakeGameHooks final : public doorkit::GameHooks {
 public:
  void ExitGame() override;
  void ShowTimeWarning() override;

  doorkit::DoorKit* door = nullptr;
  std::vector<int> exit_reasons;  // ExitReason at each ExitGame
  int warnings = 0;
  std::function<void()> on_exit;
  std::function<void()> on_warning;
};

class TestDoor {
 public:
  // hooks: the game's callbacks; null uses `game` below.
  explicit TestDoor(doorkit::GameHooks* hooks = nullptr);
  TestDoor(const TestDoor&) = delete;
  TestDoor& operator=(const TestDoor&) = delete;

  // No caller: LocalMode -1, PortOpen 0, DisplayMode from the local adapter.
  void LocalRun();
  // Runs f; true when it ended the program (threw ProgramEnd).
  bool Ends(const std::function<void()>& f);

  platform::TextScreen screen;
  FakeClock clock;
  FakeKeyboard keyboard{clock};
  FakeLine line{clock};
  FakeWaiter waiter{clock, keyboard, line};
  platform::Machine machine{screen, keyboard, line, clock, waiter};
  FakeGameHooks game;
  doorkit::DoorKit door;
};

}  // namespace lt::test
