#pragma once
// The PC's 80 x 25 colour text screen, as a plain value.
//
// This model is the only truth about the local screen: every "local" write of
// the door and the setup program is done here, and a presenter shows it on the
// sysop's terminal. It knows nothing of terminals, doors or games.
//
// Positions are 1-based (rows 1..25, columns 1..80), as on the PC. A cell holds
// a CP437 character code and a PC text attribute: low nibble the foreground
// (0..15), high nibble the background (0..7) plus the blink bit (8..15).
//
// Every change goes through the small writer API below, which clips to the
// screen (nothing is ever written outside it, whatever the arguments) and marks
// the rows it touched as dirty for the presenter.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lt::platform {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The cursor's shape in scan lines, as the PC's video BIOS keeps it (0 = top of
// the character cell, 7 = bottom on a colour adapter). The usual underline is
// 6..7, a half-height block 4..7, a full block 0..7.
struct CursorShape {
  std::uint8_t start = 6;
  std::uint8_t end = 7;
  int Height() const { return end >= start ? end - start + 1 : 0; }
  friend bool operator==(const CursorShape&, const CursorShape&) = default;
};

// A saved rectangle of cells (for chat windows and pop-ups).
struct Region {
  int top = 1, left = 1, bottom = 0, right = 0;
  std::vector<Cell> cells;  // row by row
  friend bool operator==(const Region&, const Region&) = default;
};

class TextScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  TextScreen();

  // --- reading ---
  Cell At(int row, int col) const;  // a cell outside the screen reads as a blank in 07h
  int CursorRow() const { return cursor_row_; }
  int CursorCol() const { return cursor_col_; }
  bool CursorVisible() const { return cursor_visible_; }
  CursorShape Shape() const { return shape_; }
  std::uint8_t CurrentAttr() const { return attr_; }
  int WindowTop() const { return window_top_; }
  int WindowBottom() const { return window_bottom_; }
  // How many bells have been written since the screen was made; a presenter
  // rings once for every bell it has not rung yet.
  unsigned BellCount() const { return bells_; }

  // --- the writer API ---
  // The attribute that Write, NewLine, ClearWindow and blanks use.
  void SetAttr(std::uint8_t attr) { attr_ = attr; }
  void SetForeground(int fg);  // 0..15; keeps the background
  void SetBackground(int bg);  // 0..15 (8..15 carry blink); keeps the foreground

  // The text window: rows top..bottom, full width. Writing, new lines and
  // clearing of the window happen inside it. Out-of-range values are clamped;
  // a top below the bottom (after clamping) keeps the window as it was.
  void SetWindow(int top, int bottom);

  // Moves the cursor (clamped to the screen).
  void MoveCursor(int row, int col);
  void ShowCursor(bool visible) { cursor_visible_ = visible; }
  void SetShape(CursorShape shape) { shape_ = shape; }

  // Writes bytes at the cursor in the current attribute, as the PC's console
  // output does: each byte is drawn as its CP437 glyph and the cursor moves
  // right; past column 80 it wraps to column 1 of the next row; past the
  // window's last row the window scrolls up one line (blank line in the current
  // attribute). The wrap waits for the next character drawn: a byte written in
  // column 80 leaves the cursor there, so a full 80-column line followed by a
  // new line advances one row, and a write to the bottom right corner of the
  // window does not scroll it. Control bytes act instead of being drawn:
  //   07h bell (counted, not drawn), 0Dh carriage return (column 1 of the
  //   same row), 0Ah line feed (column 1 of the next row, scrolling the window
  //   on its last row), 1Ch cursor right, 1Dh cursor left, 1Eh cursor up,
  //   1Fh cursor down (these four stay inside the window and never scroll;
  //   right and left run on to the next / previous row of the window; left
  //   after a byte drawn in column 80 goes back onto that byte's cell).
  // A line feed on row 25 below the window keeps the cursor on row 25.
  void Write(std::string_view bytes);
  // Puts one cell with no cursor movement and no control meaning (direct
  // screen write, as the setup program uses).
  void Put(int row, int col, Cell cell);
  // Direct write of a run of characters in one attribute from (row, col),
  // clipped at the end of the row; no control meaning, cursor unchanged.
  void PutText(int row, int col, std::string_view bytes, std::uint8_t attr);

  // Cursor to column 1 of the next row, scrolling the window when the cursor
  // stands on its last row.
  void NewLine();

  // Clears the text window in the current attribute; cursor to its top left.
  void ClearWindow();
  // Fills a rectangle (inclusive corners, clipped) with one cell.
  void Fill(int top, int left, int bottom, int right, Cell cell);

  // The BIOS scroll of a rectangle (functions 06h/07h): moves the rectangle's
  // contents up (ScrollUp) or down (ScrollDown) by `lines`, blank lines in
  // `attr` coming in. lines == 0, or lines >= the rectangle's height, blanks
  // the whole rectangle (so does a negative count). The height is that of the
  // rectangle after clipping. Corners are clipped to the screen; a rectangle whose
  // top is below its bottom, or left right of its right, changes nothing.
  void ScrollUp(int top, int left, int bottom, int right, int lines, std::uint8_t attr);
  void ScrollDown(int top, int left, int bottom, int right, int lines, std::uint8_t attr);

  // Shifts columns left..right of one row by one column; the freed column gets
  // `fill`. Left: the cell at `left` drops off; right: the cell at `right` does.
  void ShiftLeft(int row, int left, int right, Cell fill);
  void ShiftRight(int row, int left, int right, Cell fill);

  Region Save(int top, int left, int bottom, int right) const;
  void Restore(const Region& region);

  // --- dirty tracking, for presenters (a new screen has every row dirty) ---
  bool RowDirty(int row) const;
  bool AnyDirty() const { return dirty_.any(); }
  void ClearDirty() { dirty_.reset(); }

  // A readable dump for golden tests: 25 lines of characters (CP437 shown as
  // UTF-8), a blank line, then 25 lines of attributes as two hex digits per
  // cell. `DumpText` gives only the character rows, trailing blanks removed.
  std::string Dump() const;
  std::string DumpText() const;
  // One row's characters as raw CP437 bytes (80 of them).
  std::string RowText(int row) const;

  friend bool operator==(const TextScreen& a, const TextScreen& b) {
    return a.cells_ == b.cells_ && a.cursor_row_ == b.cursor_row_ &&
           a.cursor_col_ == b.cursor_col_ && a.cursor_visible_ == b.cursor_visible_ &&
           a.shape_ == b.shape_;
  }

 private:
  Cell& Ref(int row, int col) { return cells_[static_cast<std::size_t>((row - 1) * kCols + (col - 1))]; }
  void Touch(int row);
  void Touch(int top, int bottom);
  // The BIOS scroll of a rectangle, up or down (ScrollUp / ScrollDown).
  void ScrollRect(int top, int left, int bottom, int right, int lines, std::uint8_t attr,
                  bool up);
  void LineFeed();
  void DrawAtCursor(std::uint8_t ch);

  std::array<Cell, kRows * kCols> cells_{};
  std::bitset<kRows> dirty_;
  int cursor_row_ = 1, cursor_col_ = 1;
  bool cursor_visible_ = true;
  CursorShape shape_{};
  std::uint8_t attr_ = 0x07;
  int window_top_ = 1, window_bottom_ = kRows;
  unsigned bells_ = 0;
  // A byte was drawn in column 80; the wrap comes with the next one. Not part
  // of ==, which compares what is seen.
  bool wrap_pending_ = false;
};

}  // namespace lt::platform
