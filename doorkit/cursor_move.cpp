// Moving the caller's cursor with the fewest bytes.

#include "doorkit/cursor_move.h"

#include <cstdlib>

namespace lt::doorkit {

namespace {

// ESC [ n <final>, the count left out where it is 1.
std::string Relative(int n, char final_byte) {
  std::string s = "\x1B[";
  if (n != 1) s += std::to_string(n);
  s.push_back(final_byte);
  return s;
}

std::string Shorter(std::string a, std::string b) { return b.size() < a.size() ? b : a; }

}  // namespace

std::string CursorTo(int row, int col) {
  return "\x1B[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

std::string CursorMove(int from_row, int from_col, int to_row, int to_col) {
  const std::string absolute = CursorTo(to_row, to_col);
  if (from_row < 1 || from_col < 1) return absolute;

  std::string vertical;
  if (to_row < from_row) vertical = Relative(from_row - to_row, 'A');
  if (to_row > from_row) vertical = Relative(to_row - from_row, 'B');

  std::string horizontal;
  if (to_col > from_col) horizontal = Relative(to_col - from_col, 'C');
  if (to_col < from_col) {
    // A backspace moves one column left without erasing.
    const int n = from_col - to_col;
    horizontal = Shorter(std::string(static_cast<std::size_t>(n), '\b'), Relative(n, 'D'));
  }
  return Shorter(absolute, vertical + horizontal);
}

}  // namespace lt::doorkit
