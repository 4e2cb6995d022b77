#pragma once
// The fewest bytes that take an ANSI terminal's cursor from one cell to
// another: nothing when it is there already, backspaces or a relative move
// (ESC [ n A/B/C/D) when the cursor's place is known and that is shorter,
// else the positioning ESC [ row ; col H.

#include <string>

namespace lt::doorkit {

// ESC [ row ; col H: the caller's cursor to a cell, from wherever it is.
std::string CursorTo(int row, int col);

// Rows and columns 1-based; a from_row of 0 means the cursor's place is not
// known.
std::string CursorMove(int from_row, int from_col, int to_row, int to_col);

}  // namespace lt::doorkit
