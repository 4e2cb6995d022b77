#include "game/game.h"

namespace lt::game {

Game::Game(doorkit::DoorKit& door_kit) : door(door_kit) {
  door.hooks = this;

  // The game's identity; the door kit shows it through its screen tokens and
  // names every data file after BaseName.
  door.GameTitle = "Lettertide";
  door.BaseName = "LETRTIDE";
  door.GameVersion = "4.2";
  door.GameVersionCode = "42";
  door.ProgramPrefix = "LT";
  door.NoticeText = "A new hidden quotation every day - free for every board";

  // Where the door kit keeps the minutes used and left on the board.
  door.TimeUsedRow = 22;
  door.TimeUsedCol = 60;
  door.TimeLeftRow = 22;
  door.TimeLeftCol = 73;
  door.TimeColorFg = 14;
  door.TimeColorBg = 0;
}

}  // namespace lt::game
