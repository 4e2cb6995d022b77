// LETRTIDE: the door game. The BBS starts it for one caller with a drop file
// (or the sysop runs it with LOCAL); it always ends with exit status 0.

#include "doorkit/door_main.h"
#include "game/game.h"
#include "game/identity.h"

int main(int argc, char** argv) {
  return lt::doorkit::RunDoor(argc, argv, [](lt::doorkit::DoorKit& door) {
    lt::game::Game game(door);
    game.Run();
  }, lt::game::VersionLine);
}
