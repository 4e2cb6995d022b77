#include "game/game.h"

#include "game/identity.h"

namespace lt::game {

Game::Game(doorkit::DoorKit& door_kit) : door(door_kit) {
  door.hooks = this;

  // The game's identity; the door kit shows it through its screen tokens and
  // names every data file after BaseName.
  door.GameTitle = kGameTitle;
  door.BaseName = "LETRTIDE";
  door.GameVersion = kGameVersion;
  door.GameVersionCode = kGameVersionCode;
  door.ProgramPrefix = "LT";
  door.NoticeText = "A new hidden quotation every day - free for every board";
  door.GameFiles = [this] { return VisitFiles(); };

  // Where the door kit keeps the minutes used and left on the board.
  door.Time.TimeUsedRow = 22;
  door.Time.TimeUsedCol = 60;
  door.Time.TimeLeftRow = 22;
  door.Time.TimeLeftCol = 73;
  door.Time.TimeColorFg = 14;
  door.Time.TimeColorBg = 0;
}

}  // namespace lt::game
