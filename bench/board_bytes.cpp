// What the caller's line carries for the board's commonest moves, written the
// way the board writes them: every cell by PrintAt at its row and column.
//   cursor move: the old cell redrawn plain, the new cell drawn highlighted
//   letter drop: the letter's place in the pool blanked, the letter drawn in
//                its grid cell
// Prints the bytes and the Send calls of each, and the bytes themselves.

#include <cstdio>
#include <string>

#include "tests/support/test_door.h"

namespace {

std::string Visible(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      out += "ESC";
    } else if (c < 32 || c > 126) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void Report(const char* what, lt::test::TestDoor& t) {
  const std::string all = t.line.Sent();
  std::printf("%-12s %3zu bytes in %zu sends: %s\n", what, all.size(), t.line.sends.size(),
              Visible(all).c_str());
  t.line.ClearSends();
}

}  // namespace

int main() {
  lt::test::TestDoor t;
  auto& door = t.door;

  // Cursor from grid row 2, column 7 to column 8 (screen rows 10..13, three
  // columns per cell from column 5).
  door.OutText = "E";
  door.PrintAt(11, 23, 15, 1, 0);  // the old cell back to plain
  door.OutText = "N";
  door.PrintAt(11, 26, 1, 7, 0);  // the new cell highlighted
  Report("cursor move", t);

  // Letter drop: the letter leaves the pool above the grid, lands in the cell.
  door.OutText = " ";
  door.PrintAt(5, 26, 7, 0, 0);
  door.OutText = "N";
  door.PrintAt(11, 26, 14, 1, 0);
  Report("letter drop", t);
  return 0;
}
