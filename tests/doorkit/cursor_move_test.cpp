// The fewest bytes from one cursor place to another.

#include <gtest/gtest.h>

#include <string>

#include "doorkit/cursor_move.h"

namespace lt::doorkit {
namespace {

TEST(CursorMove, TakesTheShortestOfBackspacesRelativeMovesAndThePosition) {
  struct Case {
    int from_row, from_col, to_row, to_col;
    std::string bytes;
  };
  const Case cases[] = {
      {10, 19, 10, 19, ""},                   // there already
      {10, 20, 10, 19, "\b"},                 // just right of it
      {10, 22, 10, 19, "\b\b\b"},             // three backspaces beat ESC [ 3 D
      {10, 60, 10, 19, "\x1B[41D"},
      {10, 17, 10, 18, "\x1B[C"},
      {10, 17, 10, 63, "\x1B[46C"},
      {6, 22, 10, 21, "\x1B[4B\b"},           // from the pool down to its cell
      {3, 64, 16, 63, "\x1B[13B\b"},
      {16, 18, 10, 17, "\x1B[6A\b"},
      {3, 18, 16, 63, "\x1B[16;63H"},         // ESC [ 13 B ESC [ 45 C is longer
      {0, 0, 10, 19, "\x1B[10;19H"},          // the place is not known
      {0, 0, 1, 1, "\x1B[1;1H"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CursorMove(c.from_row, c.from_col, c.to_row, c.to_col), c.bytes)
        << c.from_row << "," << c.from_col << " -> " << c.to_row << "," << c.to_col;
  }
}

}  // namespace
}  // namespace lt::doorkit
