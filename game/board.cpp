// The puzzle board: the game screen, the pool and grid, and the key loop in
// which the caller moves the cursor over the grid and drops each column's
// letters into that column's cells until every letter cell is filled.
//
// Screen places (1-based):
//   pool place k   row 3 + (k - 1) / 24,       column 15 + 2 * ((k - 1) % 24 + 1)
//   grid cell k    row 10 + 2 * ((k - 1) / 24), the same column
// so grid column c (1..24) is screen column 15 + 2c and is served by the pool
// places c, c + 24, c + 48, c + 72.
//
// After the board is drawn a key writes at most two cells, each with one
// positioned write: a move the old and the new cursor cell, a drop or a
// take-back the cell and one pool place. Then the caller's cursor is parked
// on the highlighted cell, so a terminal's cursor stands where the caller is
// playing rather than in the pool, with the fewest bytes from where the last
// write left it (after a move one backspace). A key that changes nothing on
// the board (a move that ends where it began, a letter with no place to go)
// sends nothing. Only a new puzzle or a redraw (the commands R, A, H and the
// end of a chat) draws the whole board.
//
// Undo and take-back: "?" takes back the last drop only while the letter it
// placed is still in its cell and its pool place is still empty. A take-back
// ("!") cancels the undo record, as does the check command, so an undo can
// never put a letter into the pool twice or overwrite a letter.

#include <string>

#include "common/screen_numbers.h"
#include "doorkit/key_tokens.h"
#include "game/game.h"

namespace lt::game {

namespace {

constexpr int kPoolTopRow = 3;
constexpr int kGridTopRow = 10;
constexpr int kGridBottomRow = 16;
constexpr int kLeftColumn = 17;
constexpr int kRightColumn = 63;
constexpr int kBoardScreen = common::screen::kPuzzleBoard;
constexpr int kCommandScreen = common::screen::kBoardCommands;
constexpr int kCommandRow = 19;
constexpr int kHelpPages = 9;
constexpr int kFirstHelpScreen = common::screen::kHelpThePuzzle;
constexpr int kMonthScoreWidth = 17;

// Where to go once the key loop is left.
enum class BoardExit { kRedraw, kScored };

// The six command letters of row 19 and their columns.
struct CommandLetter {
  char letter;
  int column;
};
constexpr CommandLetter kCommandLetters[] = {{'C', 6},  {'R', 21}, {'H', 31},
                                             {'Q', 39}, {'A', 47}, {'D', 61}};

int GridColumnOf(int place) { return (place - 1) % kGridColumns + 1; }
int ScreenColumnOf(int place) { return 15 + 2 * GridColumnOf(place); }
int PoolRowOf(int place) { return kPoolTopRow + (place - 1) / kGridColumns; }
int GridRowOf(int cell) { return kGridTopRow + 2 * ((cell - 1) / kGridColumns); }

char& At(std::string& grid, int place) { return grid[static_cast<std::size_t>(place - 1)]; }

// One cell, positioned; the caller's cursor then stands just right of it.
void WriteChar(Game& g, int row, int col, char ch, int fg, int bg) {
  g.door.PrintAt(std::string(1, ch), row, col, fg, bg, 0);
  g.CallerCursorRow = row;
  g.CallerCursorColumn = col + 1;
}

// A letter "A".."Z" after upper-casing, or 0 for any other key.
char LetterOf(const std::string& key) {
  if (key.size() != 1) return 0;
  char c = key[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return (c >= 'A' && c <= 'Z') ? c : 0;
}

std::string Upper(std::string key) {
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z')
    key[0] = static_cast<char>(key[0] - 'a' + 'A');
  return key;
}

// The terminal's cursor onto the highlighted cell, on both screens, from
// where the board's last cell write left it (when it wrote one).
void ParkCursor(Game& g) {
  g.door.PlaceCursor(g.CursorRow, g.CursorColumn, g.CallerCursorRow, g.CallerCursorColumn);
  g.CallerCursorRow = 0;
}

// Puts the cursor on `cell` and keeps row and column in step with it.
void PlaceCursor(Game& g, int cell) {
  g.CursorCell = cell;
  g.CursorRow = GridRowOf(cell);
  g.CursorColumn = ScreenColumnOf(cell);
}

enum class Direction { kUp, kDown, kLeft, kRight };

// One step of the cursor, wrapping within its grid column (up, down) or grid
// row (left, right); the stepping goes on over block cells and gives up on
// the cell it started from after a full round.
void MoveCursor(Game& g, Direction d) {
  const int old_cell = g.CursorCell;
  const int old_row = g.CursorRow;
  const int old_col = g.CursorColumn;
  int cell = g.CursorCell;
  int row = g.CursorRow;
  int col = g.CursorColumn;
  const bool vertical = d == Direction::kUp || d == Direction::kDown;
  const int round = vertical ? kGridRows : kGridColumns;
  for (int step = 0; step < round; ++step) {
    switch (d) {
      case Direction::kUp:
        if (row == kGridTopRow) {
          row = kGridBottomRow;
          cell += 72;
        } else {
          row -= 2;
          cell -= 24;
        }
        break;
      case Direction::kDown:
        if (row == kGridBottomRow) {
          row = kGridTopRow;
          cell -= 72;
        } else {
          row += 2;
          cell += 24;
        }
        break;
      case Direction::kLeft:
        if (col == kLeftColumn) {
          col = kRightColumn;
          cell += 23;
        } else {
          col -= 2;
          cell -= 1;
        }
        break;
      case Direction::kRight:
        if (col == kRightColumn) {
          col = kLeftColumn;
          cell -= 23;
        } else {
          col += 2;
          cell += 1;
        }
        break;
    }
    if (At(g.SolutionGrid, cell) != kBlockCell) break;
  }
  if (cell == old_cell) return;  // nowhere else to go: nothing changes
  g.CursorCell = cell;
  g.CursorRow = row;
  g.CursorColumn = col;
  WriteChar(g, old_row, old_col, At(g.EntryGrid, old_cell), 7, 0);
  WriteChar(g, row, col, At(g.EntryGrid, cell), 0, 7);
}

// Drops `letter` from the cursor column's pool into the cursor cell; true when
// that filled the last empty cell (the puzzle has then been scored).
bool DropLetter(Game& g, char letter) {
  if (At(g.EntryGrid, g.CursorCell) != ' ')
    return false;  // a filled cell is emptied with "!" first
  const int c = GridColumnOf(g.CursorCell);
  int place = 0;
  for (int p = c; p <= static_cast<int>(kGridCells); p += kGridColumns) {
    if (At(g.LetterPool, p) == letter) {
      place = p;
      break;
    }
  }
  if (place == 0) return false;

  At(g.LetterPool, place) = ' ';
  At(g.EntryGrid, g.CursorCell) = letter;
  WriteChar(g, g.CursorRow, g.CursorColumn, letter, 0, 7);
  WriteChar(g, PoolRowOf(place), g.CursorColumn, ' ', 7, 0);

  g.Undo = UndoRecord{letter,       place,       PoolRowOf(place), g.CursorColumn,
                      g.CursorCell, g.CursorRow, g.CursorColumn};
  g.UndoAvailable = -1;

  if (g.EntryGrid.find(' ') != std::string::npos) return false;
  WriteChar(g, g.CursorRow, g.CursorColumn, letter, 7, 0);  // the highlight goes
  g.ScorePuzzle(-1);
  return true;
}

// "?": puts the last dropped letter back where it came from.
void UndoDrop(Game& g) {
  if (g.UndoAvailable != -1) return;
  const UndoRecord& u = g.Undo;
  g.UndoAvailable = 0;
  // Only a record that still describes the board is undone.
  if (At(g.EntryGrid, u.cell) != u.letter || At(g.LetterPool, u.pool_place) != ' ') return;
  At(g.LetterPool, u.pool_place) = u.letter;
  WriteChar(g, u.pool_row, u.pool_col, u.letter, 7, 0);
  At(g.EntryGrid, u.cell) = ' ';
  if (g.CursorCell == u.cell) {
    WriteChar(g, u.cell_row, u.cell_col, ' ', 0, 7);
  } else {
    WriteChar(g, u.cell_row, u.cell_col, ' ', 7, 0);
  }
}

// "!": takes the letter under the cursor back into the first empty place of
// its column's pool, counting a miss.
void TakeBack(Game& g) {
  const char letter = At(g.EntryGrid, g.CursorCell);
  if (letter == ' ') return;
  const int c = GridColumnOf(g.CursorCell);
  int place = 0;
  for (int p = c; p <= static_cast<int>(kGridCells); p += kGridColumns) {
    if (At(g.LetterPool, p) == ' ') {
      place = p;
      break;
    }
  }
  if (place == 0) return;  // cannot happen: the letter came out of this column's pool

  At(g.LetterPool, place) = letter;
  At(g.EntryGrid, g.CursorCell) = ' ';
  WriteChar(g, g.CursorRow, g.CursorColumn, ' ', 0, 7);
  WriteChar(g, PoolRowOf(place), g.CursorColumn, letter, 7, 0);
  if (g.Misses < 2147483647) ++g.Misses;
  // The pool has changed under the undo record: it no longer describes the
  // last change of the board.
  g.UndoAvailable = 0;
}

void WriteCommandLetters(doorkit::DoorKit& door, int fg, int bg) {
  bool first = true;
  for (const CommandLetter& cl : kCommandLetters) {
    door.PrintAt(std::string(1, cl.letter), kCommandRow, cl.column, first ? fg : -1,
                 first ? bg : -1, 0);
    first = false;
  }
}

// One key of the board. Keys the sysop typed ahead at the local console are
// kept for the next reads, as the caller's are: a burst of arrows moves the
// cursor once for each. Every other prompt still drops them.
void BoardKey(doorkit::DoorKit& door) {
  struct Keep {
    doorkit::DoorKit& door;
    explicit Keep(doorkit::DoorKit& d) : door(d) { door.KeepLocalTypeAhead = -1; }
    ~Keep() { door.KeepLocalTypeAhead = 0; }
  } keep(door);
  door.GetKey(doorkit::kFilterAny);
}

// "+": the command line. Returns true when the board is to be redrawn, false
// to go back to the key loop.
bool CommandMode(Game& g) {
  doorkit::DoorKit& door = g.door;
  WriteCommandLetters(door, 15, 0);
  for (;;) {
    BoardKey(door);
    const std::string key = Upper(door.InText);
    if (key == "R" || key == doorkit::key_token::kEndChat) {
      g.Redraw = -1;
      door.Time.TimeDisplayOn = 0;
      return true;
    }
    if (key == "C") {
      g.UndoAvailable = 0;
      g.ScorePuzzle(0);
      door.ShowScreen(kCommandScreen, 0);
      return false;
    }
    if (key == "A") {
      door.DisplayMode = door.DisplayMode == 1 ? 2 : 1;
      g.Redraw = -1;
      door.Time.TimeDisplayOn = 0;
      return true;
    }
    if (key == "H") {
      door.ViewHelp(kHelpPages, kFirstHelpScreen);
      g.Redraw = -1;
      return true;
    }
    if (key == "Q") {
      g.ConfirmQuitGame();  // returns only when the caller goes on playing
      return false;
    }
    if (key == "D") {
      WriteCommandLetters(door, door.DisplayMode == 1 ? 8 : 7, 0);
      return false;
    }
  }
}

// The key loop of a drawn board, until the puzzle is scored or a redraw is
// asked for.
BoardExit KeyLoop(Game& g) {
  doorkit::DoorKit& door = g.door;
  for (;;) {
    BoardKey(door);
    const std::string key = Upper(door.InText);
    g.CallerCursorRow = 0;  // what the wait may have drawn is not known here
    bool park = false;      // the board wrote something the caller's cursor is not on
    // Tokens are looked at before letters, so a token is never a letter.
    if (key == doorkit::key_token::kEndChat) {
      g.Redraw = -1;
      door.Time.TimeDisplayOn = 0;
      return BoardExit::kRedraw;
    }
    if (key == "8" || key == doorkit::key_token::kArrowUp) {
      MoveCursor(g, Direction::kUp);
    } else if (key == "2" || key == doorkit::key_token::kArrowDown) {
      MoveCursor(g, Direction::kDown);
    } else if (key == "4" || key == doorkit::key_token::kArrowLeft) {
      MoveCursor(g, Direction::kLeft);
    } else if (key == "6" || key == doorkit::key_token::kArrowRight) {
      MoveCursor(g, Direction::kRight);
    } else if (const char letter = LetterOf(key); letter != 0) {
      if (DropLetter(g, letter)) return BoardExit::kScored;
    } else if (key == "?") {
      UndoDrop(g);
    } else if (key == "!") {
      TakeBack(g);
    } else if (key == "+") {
      if (CommandMode(g)) return BoardExit::kRedraw;
      park = true;  // the command line was written
    }
    if (park || g.CallerCursorRow != 0) ParkCursor(g);
  }
}

}  // namespace

void Game::PlayBoard() {
  for (;;) {
    if (Redraw != -1) {
      // The day's puzzle first: only once it has loaded is the day, taken by
      // the visit flow, stored as played.
      LoadDayPuzzle();
      SavePlayer();
    }
    door.ShowScreen(kBoardScreen, -1);

    door.PrintAt(door.Caller.UserName.substr(0, 20), 21, 12, 14, 0, 0);

    int month = 0;
    int day = PlayDay;
    const std::string month_name = door.MonthName(month);
    door.PrintAt(month_name + " " + door.DaySymbol(day) + " ", 22, 16, 14, -1, 0);

    door.PrintAt(std::to_string(Player.DaysPlayed), 21, 73, -1, -1, 0);

    ShowMonthlyScore();

    door.Time.TimeDisplayOn = -1;
    door.CheckTime(-1, 0);

    if (Redraw == -1) {
      DrawBoard();
      Redraw = 0;
    } else {
      Misses = 0;
      UndoAvailable = 0;
      EntryGrid.assign(kGridCells, ' ');
      DrawBoard();
      // The first letter cell (LoadDayPuzzle has made sure the top row holds one).
      const std::size_t first = SolutionGrid.find_first_not_of(kBlockCell);
      PlaceCursor(*this, static_cast<int>(first) + 1);
    }

    door.ShowScreen(kCommandScreen, 0);
    WriteChar(*this, CursorRow, CursorColumn, At(EntryGrid, CursorCell), 0, 7);
    ParkCursor(*this);

    if (KeyLoop(*this) == BoardExit::kScored) return;
  }
}

void Game::DrawBoard() {
  door.PrintHere("", -1, 0);
  for (int place = 1; place <= static_cast<int>(kGridCells); ++place) {
    const char ch = At(LetterPool, place);
    if (ch == kBlockCell) continue;  // no letter ever here: the background shows
    WriteChar(*this, PoolRowOf(place), ScreenColumnOf(place), ch, 7, -1);
  }

  const bool starting = Redraw != -1;
  if (starting) LetterCells = 0;
  door.PrintHere("", 6, 0);

  for (int cell = 1; cell <= static_cast<int>(kGridCells); ++cell) {
    const int row = GridRowOf(cell);
    const int col = ScreenColumnOf(cell);
    if (!starting) {
      const char ch = At(EntryGrid, cell);
      WriteChar(*this, row, col, ch, ch == kBlockCell ? 6 : 7, -1);
    } else if (At(SolutionGrid, cell) != kBlockCell) {
      ++LetterCells;
    } else {
      At(EntryGrid, cell) = kBlockCell;
      WriteChar(*this, row, col, kBlockCell, -1, -1);
    }
  }
}

void Game::ShowMonthlyScore() {
  std::string text = door.Dollar(std::to_string(Player.MonthScore));
  if (text.size() < static_cast<std::size_t>(kMonthScoreWidth)) {
    text.insert(0, static_cast<std::size_t>(kMonthScoreWidth) - text.size(), ' ');
  }
  // Bright white on black like a figure, not black on grey like a field to
  // type into.
  door.PrintAt(text, 22, 32, 15, 0, 0);
}

}  // namespace lt::game
