#include "platform/screen/text_screen.h"

#include <algorithm>

#include "platform/screen/cp437.h"

namespace lt::platform {

namespace {

constexpr Cell kOffScreen{' ', 0x07};

bool OnScreen(int row, int col) {
  return row >= 1 && row <= TextScreen::kRows && col >= 1 && col <= TextScreen::kCols;
}

// A rectangle cut down to the screen; empty when the corners are inverted or
// it lies wholly outside.
struct Rect {
  int top, left, bottom, right;
  bool Empty() const { return top > bottom || left > right; }
  int Height() const { return bottom - top + 1; }
};

Rect Clip(int top, int left, int bottom, int right) {
  return Rect{std::max(top, 1), std::max(left, 1), std::min(bottom, TextScreen::kRows),
              std::min(right, TextScreen::kCols)};
}

char HexDigit(int v) { return "0123456789ABCDEF"[v & 0x0F]; }

}  // namespace

TextScreen::TextScreen() {
  // A new screen has never been shown: every row needs drawing.
  dirty_.set();
}

Cell TextScreen::At(int row, int col) const {
  if (!OnScreen(row, col)) return kOffScreen;
  return cells_[static_cast<std::size_t>((row - 1) * kCols + (col - 1))];
}

void TextScreen::SetForeground(int fg) {
  if (fg < 0 || fg > 15) return;
  attr_ = static_cast<std::uint8_t>((attr_ & 0xF0) | fg);
}

void TextScreen::SetBackground(int bg) {
  if (bg < 0 || bg > 15) return;
  attr_ = static_cast<std::uint8_t>((bg << 4) | (attr_ & 0x0F));
}

void TextScreen::SetWindow(int top, int bottom) {
  top = std::clamp(top, 1, kRows);
  bottom = std::clamp(bottom, 1, kRows);
  if (top > bottom) return;  // no such window: keep the one we have
  window_top_ = top;
  window_bottom_ = bottom;
}

void TextScreen::MoveCursor(int row, int col) {
  cursor_row_ = std::clamp(row, 1, kRows);
  cursor_col_ = std::clamp(col, 1, kCols);
  wrap_pending_ = false;
}

void TextScreen::Touch(int row) {
  if (row >= 1 && row <= kRows) dirty_.set(static_cast<std::size_t>(row - 1));
}

void TextScreen::Touch(int top, int bottom) {
  for (int r = std::max(top, 1); r <= std::min(bottom, kRows); ++r) Touch(r);
}

void TextScreen::LineFeed() {
  wrap_pending_ = false;
  cursor_col_ = 1;
  if (cursor_row_ == window_bottom_) {
    ScrollUp(window_top_, 1, window_bottom_, kCols, 1, attr_);
  } else if (cursor_row_ < kRows) {
    ++cursor_row_;
  }
}

void TextScreen::DrawAtCursor(std::uint8_t ch) {
  if (wrap_pending_) LineFeed();
  Ref(cursor_row_, cursor_col_) = Cell{ch, attr_};
  Touch(cursor_row_);
  if (cursor_col_ < kCols) {
    ++cursor_col_;
  } else {
    wrap_pending_ = true;
  }
}

void TextScreen::Write(std::string_view bytes) {
  for (char c : bytes) {
    const auto ch = static_cast<std::uint8_t>(c);
    switch (ch) {
      case 0x07:
        ++bells_;
        break;
      case 0x0D:
        wrap_pending_ = false;
        cursor_col_ = 1;
        break;
      case 0x0A:
        LineFeed();
        break;
      case 0x1C:  // right, running on to the next row of the window
        wrap_pending_ = false;
        if (cursor_col_ < kCols) {
          ++cursor_col_;
        } else if (cursor_row_ < window_bottom_) {
          ++cursor_row_;
          cursor_col_ = 1;
        }
        break;
      case 0x1D:  // left, running back to the previous row of the window
        if (wrap_pending_) {
          // The cursor stands after the byte drawn in column 80: one to the
          // left is that byte's cell, as on the PC, so a rub-out (left,
          // blank, left) erases the last character of a full line.
          wrap_pending_ = false;
        } else if (cursor_col_ > 1) {
          --cursor_col_;
        } else if (cursor_row_ > window_top_) {
          --cursor_row_;
          cursor_col_ = kCols;
        }
        break;
      case 0x1E:
        wrap_pending_ = false;
        if (cursor_row_ > window_top_) --cursor_row_;
        break;
      case 0x1F:
        wrap_pending_ = false;
        if (cursor_row_ < window_bottom_) ++cursor_row_;
        break;
      default:
        DrawAtCursor(ch);
        break;
    }
  }
}

void TextScreen::Put(int row, int col, Cell cell) {
  if (!OnScreen(row, col)) return;
  Ref(row, col) = cell;
  Touch(row);
}

void TextScreen::PutText(int row, int col, std::string_view bytes, std::uint8_t attr) {
  if (row < 1 || row > kRows || col > kCols || bytes.empty()) return;
  // Characters that would land left of column 1 are cut off like those past 80.
  std::size_t skip = 0;
  if (col < 1) {
    const auto before = static_cast<std::size_t>(1 - static_cast<long long>(col));
    if (before >= bytes.size()) return;
    skip = before;
    col = 1;
  }
  const auto room = static_cast<std::size_t>(kCols - col + 1);
  const std::size_t n = std::min(room, bytes.size() - skip);
  for (std::size_t i = 0; i < n; ++i) {
    Ref(row, col + static_cast<int>(i)) = Cell{static_cast<std::uint8_t>(bytes[skip + i]), attr};
  }
  Touch(row);
}

void TextScreen::NewLine() { LineFeed(); }

void TextScreen::ClearWindow() {
  Fill(window_top_, 1, window_bottom_, kCols, Cell{' ', attr_});
  cursor_row_ = window_top_;
  cursor_col_ = 1;
  wrap_pending_ = false;
}

void TextScreen::Fill(int top, int left, int bottom, int right, Cell cell) {
  const Rect r = Clip(top, left, bottom, right);
  if (r.Empty()) return;
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int col = r.left; col <= r.right; ++col) Ref(row, col) = cell;
  }
  Touch(r.top, r.bottom);
}

// Both scrolls follow the video BIOS: a count of 0, or one that is not smaller
// than the rectangle's height, blanks it. A negative count (which the BIOS
// cannot be given) blanks it too.
void TextScreen::ScrollUp(int top, int left, int bottom, int right, int lines,
                          std::uint8_t attr) {
  ScrollRect(top, left, bottom, right, lines, attr, /*up=*/true);
}

void TextScreen::ScrollDown(int top, int left, int bottom, int right, int lines,
                            std::uint8_t attr) {
  ScrollRect(top, left, bottom, right, lines, attr, /*up=*/false);
}

void TextScreen::ScrollRect(int top, int left, int bottom, int right, int lines,
                            std::uint8_t attr, bool up) {
  const Rect r = Clip(top, left, bottom, right);
  if (r.Empty()) return;
  const Cell blank{' ', attr};
  if (lines <= 0 || lines >= r.Height()) {
    Fill(r.top, r.left, r.bottom, r.right, blank);
    return;
  }
  // Rows are moved in the order that never reads a row already overwritten.
  const int first = up ? r.top : r.bottom;
  const int step = up ? 1 : -1;
  for (int row = first; row >= r.top && row <= r.bottom; row += step) {
    const int from = row + step * lines;
    const bool inside = from >= r.top && from <= r.bottom;
    for (int col = r.left; col <= r.right; ++col) {
      Ref(row, col) = inside ? Ref(from, col) : blank;
    }
  }
  Touch(r.top, r.bottom);
}

void TextScreen::ShiftLeft(int row, int left, int right, Cell fill) {
  if (row < 1 || row > kRows) return;
  left = std::max(left, 1);
  right = std::min(right, kCols);
  if (left > right) return;
  for (int col = left; col < right; ++col) Ref(row, col) = Ref(row, col + 1);
  Ref(row, right) = fill;
  Touch(row);
}

void TextScreen::ShiftRight(int row, int left, int right, Cell fill) {
  if (row < 1 || row > kRows) return;
  left = std::max(left, 1);
  right = std::min(right, kCols);
  if (left > right) return;
  for (int col = right; col > left; --col) Ref(row, col) = Ref(row, col - 1);
  Ref(row, left) = fill;
  Touch(row);
}

Region TextScreen::Save(int top, int left, int bottom, int right) const {
  const Rect r = Clip(top, left, bottom, right);
  Region region;
  if (r.Empty()) return region;  // an empty region: 1,1 to 0,0, no cells
  region.top = r.top;
  region.left = r.left;
  region.bottom = r.bottom;
  region.right = r.right;
  region.cells.reserve(static_cast<std::size_t>(r.Height() * (r.right - r.left + 1)));
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int col = r.left; col <= r.right; ++col) region.cells.push_back(At(row, col));
  }
  return region;
}

void TextScreen::Restore(const Region& region) {
  // A region from Save always fits; one built by hand may not, so every cell is
  // checked against both the screen and the cells the region really holds.
  if (region.bottom < region.top || region.right < region.left) return;
  std::size_t index = 0;
  for (long long row = region.top; row <= region.bottom; ++row) {
    if (index >= region.cells.size()) break;
    for (long long col = region.left; col <= region.right; ++col, ++index) {
      if (index >= region.cells.size()) break;
      if (row >= 1 && row <= kRows && col >= 1 && col <= kCols) {
        Ref(static_cast<int>(row), static_cast<int>(col)) = region.cells[index];
        Touch(static_cast<int>(row));
      }
    }
  }
}

bool TextScreen::RowDirty(int row) const {
  if (row < 1 || row > kRows) return false;
  return dirty_.test(static_cast<std::size_t>(row - 1));
}

std::string TextScreen::RowText(int row) const {
  std::string text(kCols, ' ');
  if (row < 1 || row > kRows) return text;
  for (int col = 1; col <= kCols; ++col) {
    text[static_cast<std::size_t>(col - 1)] = static_cast<char>(At(row, col).ch);
  }
  return text;
}

std::string TextScreen::Dump() const {
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    out += Cp437ToUtf8(RowText(row));
    out += '\n';
  }
  out += '\n';
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const std::uint8_t a = At(row, col).attr;
      out += HexDigit(a >> 4);
      out += HexDigit(a);
    }
    out += '\n';
  }
  return out;
}

std::string TextScreen::DumpText() const {
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    std::string line = Cp437ToUtf8(RowText(row));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace lt::platform
