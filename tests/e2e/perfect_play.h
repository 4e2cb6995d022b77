#pragma once
// The keys that solve a puzzle of the quote file without a slip, worked out
// from its record: the cursor is moved with the caller's digit keys (8 up, 2
// down, 4 left, 6 right; a move skips block cells and wraps within its grid
// row or column) to every letter cell in turn, row by row, and the cell's
// letter from the solution is typed there. The path between two cells is the
// shortest one over those moves.

#include <array>
#include <optional>
#include <queue>
#include <string>

#include "common/quote_record.h"

namespace lt::e2e {

inline bool IsBlock(const common::QuoteRecord& r, int cell) {
  return r.solution[static_cast<std::size_t>(cell)] == common::kBlockCell;
}

inline int LetterCellCount(const common::QuoteRecord& r) {
  int n = 0;
  for (int i = 0; i < 96; ++i) n += IsBlock(r, i) ? 0 : 1;
  return n;
}

// One cursor move from `cell` (0..95): dr/dc one of (-1,0) (1,0) (0,-1) (0,1).
inline int MoveCursor(const common::QuoteRecord& r, int cell, int dr, int dc) {
  int row = cell / 24, col = cell % 24;
  const int limit = dr != 0 ? 4 : 24;
  for (int step = 0; step < limit; ++step) {
    row = (row + dr + 4) % 4;
    col = (col + dc + 24) % 24;
    if (!IsBlock(r, row * 24 + col)) return row * 24 + col;
  }
  return cell;
}

// Keys that move the cursor from `from` to `to`, or nothing when no path.
inline std::optional<std::string> PathKeys(const common::QuoteRecord& r, int from, int to) {
  static constexpr std::array<std::pair<char, std::pair<int, int>>, 4> kMoves = {
      {{'8', {-1, 0}}, {'2', {1, 0}}, {'4', {0, -1}}, {'6', {0, 1}}}};
  std::array<int, 96> prev{};
  std::array<char, 96> key{};
  prev.fill(-2);
  prev[static_cast<std::size_t>(from)] = -1;
  std::queue<int> q;
  q.push(from);
  while (!q.empty()) {
    const int c = q.front();
    q.pop();
    if (c == to) break;
    for (const auto& [k, d] : kMoves) {
      const int n = MoveCursor(r, c, d.first, d.second);
      if (prev[static_cast<std::size_t>(n)] != -2) continue;
      prev[static_cast<std::size_t>(n)] = c;
      key[static_cast<std::size_t>(n)] = k;
      q.push(n);
    }
  }
  if (prev[static_cast<std::size_t>(to)] == -2) return std::nullopt;
  std::string path;
  for (int c = to; c != from; c = prev[static_cast<std::size_t>(c)]) path.insert(path.begin(), key[static_cast<std::size_t>(c)]);
  return path;
}

// The whole solution, from the cursor's start (the first letter cell of the
// top row). Empty when some letter cell cannot be reached.
inline std::string PerfectKeys(const common::QuoteRecord& r) {
  int cursor = -1;
  for (int i = 0; i < 24 && cursor < 0; ++i) {
    if (!IsBlock(r, i)) cursor = i;
  }
  if (cursor < 0) return {};
  std::string keys;
  for (int cell = 0; cell < 96; ++cell) {
    if (IsBlock(r, cell)) continue;
    const std::optional<std::string> path = PathKeys(r, cursor, cell);
    if (!path) return {};
    keys += *path;
    keys.push_back(r.solution[static_cast<std::size_t>(cell)]);
    cursor = cell;
  }
  return keys;
}

// "12,345": a score with thousands separators, as the door shows it.
inline std::string WithCommas(long long n) {
  std::string digits = std::to_string(n);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
  return digits;
}

}  // namespace lt::e2e
