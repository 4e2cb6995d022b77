/*
 * Sets up a door kit on fakes and turns the game's two callbacks into things a test can count or
 * catch.
 */
#include "tests/support/test_door.h"

namespace lt::test {

void FakeGameHooks::ExitGame() {
  exit_reasons.push_back(door != nullptr ? door->ExitReason : -1);
  if (on_exit) on_exit();
  throw doorkit::ProgramEnd("ExitGame");
}

void FakeGameHooks::ShowTimeWarning() {
  ++warnings;
  if (on_warning) on_warning();
  // Cleared after the callback, so on_warning still finds the value that led here.
  if (door != nullptr) door->Time.TimeWarning = 0;
}

TestDoor::TestDoor(doorkit::GameHooks* hooks) : door(machine, hooks != nullptr ? hooks : &game) {
  // Set even when other hooks are passed, so `game` can read the door's state whichever hooks are
  // in use.
  game.door = &door;
  door.GameTitle = "Lettertide";
  door.BaseName = "LETRTIDE";
  door.ProgramPrefix = "LT";
  door.LocalMode = 0;
  door.Line.PortOpen = -1;
  door.DisplayMode = 1;
  door.LocalDisplay = 1;
  door.CurrentForeground = 7;
  door.CurrentBackground = 0;
  door.RunPhase = 2;
  line.is_open = true;
  screen.SetWindow(1, 23);
  // An hour's allowance, its minute already shown: a check that is not forced
  // stays quiet until the minute changes.
  int minutes = 60;
  door.SetTimes(minutes);
  door.ErrorStage = 0;
  door.LastProcedure.clear();
  // Rounds down on both sides of zero: 3599 seconds give 59, -1 gives -1, -60 gives -1 and -61
  // gives -2.
  door.Time.ShownMinutes = door.Time.SecondsLeft >= 0 ? door.Time.SecondsLeft / 60
                                                      : -((59 - door.Time.SecondsLeft) / 60);
  door.Time.MinutesLeft = door.Time.ShownMinutes;
}

void TestDoor::LocalRun() {
  door.LocalMode = -1;
  door.Line.PortOpen = 0;
  door.DisplayMode = door.LocalDisplay;
  line.is_open = false;
}

bool TestDoor::Ends(const std::function<void()>& f) {
  try {
    f();
  } catch (const doorkit::ProgramEnd&) {
    return true;
  }
  return false;
}

}  // namespace lt::test
