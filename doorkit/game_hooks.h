#pragma once
// What the game hands the door kit at start-up: the two places where the door
// kit calls back into the game. The door kit never includes game/.

namespace lt::doorkit {

class GameHooks {
 public:
  virtual ~GameHooks() = default;
  // The game's closing routine: reads DoorKit::ExitReason, saves what the
  // reason asks for, logs the visit and ends the program by throwing
  // ProgramEnd (doorkit/program_end.h). It never returns.
  virtual void ExitGame() = 0;
  // The time-running-out warning over the game's screen; called by the input
  // loop while DoorKit::TimeWarning is set. Clears TimeWarning and returns.
  virtual void ShowTimeWarning() = 0;
};

}  // namespace lt::doorkit
