// The board's Q: ask whether the caller really ends the game. Yes scores the
// board as it stands and ends the visit through the game-over prompt; No puts
// the command line back and returns to the board.

#include "common/screen_numbers.h"
#include "game/game.h"

namespace lt::game {

void Game::ConfirmQuitGame() {
  door.PrintHere("", -1, 0);
  door.ClearLine(18, 1, 19);
  door.PrintAt("Quit Game [ ]es / [ ]o", 19, 29, 14, 0, 0);
  door.PrintAt("Y", 19, 40, 15, -1, 0);
  door.PrintAt("N", 19, 48, -1, -1, 0);

  for (;;) {
    door.GetKey(doorkit::kFilterAny);
    const std::string& key = door.InText;
    if (key.size() != 1) continue;
    const char c = key[0];
    if (c == 'Y' || c == 'y') {
      ScorePuzzle(-1);
      GameOver(-1);
    }
    if (c == 'N' || c == 'n') break;
  }

  door.PrintHere("", -1, 0);
  door.ClearLine(19, 1, 19);
  door.ShowScreen(common::screen::kBoardCommands, 0);
}

}  // namespace lt::game
