// The scrolling list window.

#include "editor/list_window.h"

#include <algorithm>

#include "editor/edit_screens.h"
#include "sysopkit/keys.h"

namespace lt::editor {

namespace {

// Keeps a selection and a top entry in step over a list that may be longer than the window. Moving
// keys and count changes both go through Select, which alone sets the two and holds them in range.
// Draw then asks the line callback for the text of the entries in view.
constexpr int kRows = kListBottom - kListTop + 1;

std::string Fit(std::string s) {
  // The padding matters as much as the cut: it overwrites what a longer entry left on the row.
  s.resize(static_cast<std::size_t>(kListWidth), ' ');
  return s;
}

}  // namespace

void ListWindow::SetCount(int count) {
  count_ = std::max(count, 0);
  Select(selected_);
}

void ListWindow::Select(int index) {
  selected_ = std::clamp(index, 0, std::max(count_ - 1, 0));
  if (selected_ < first_) first_ = selected_;
  // Scrolls just far enough: with ten rows, first_ 0 and index 12, first_ becomes 3 and the
  // selection stands on the bottom row.
  if (selected_ >= first_ + kRows) first_ = selected_ - kRows + 1;
  // Pulls the window back when the list shrinks: going from 25 to 24 entries, a first_ of 15
  // becomes 14, so no blank row shows at the end.
  first_ = std::clamp(first_, 0, std::max(count_ - kRows, 0));
}

void ListWindow::DrawEntry(int index) {
  const int row = kListTop + index - first_;
  if (row < kListTop || row > kListBottom) return;
  // Rows past the last entry are drawn blank without calling line_, which therefore sees only
  // indexes below count_.
  const bool have = index < count_;
  console_.PrintAt(row, kListColumn, Fit(have ? line_(index) : std::string()),
                   have && index == selected_ ? kSelectedLine : kNormalLine);
}

void ListWindow::Draw() {
  for (int i = 0; i < kRows; ++i) DrawEntry(first_ + i);
}

bool ListWindow::Move(int key) {
  switch (key) {
    case sysopkit::key::kUp:
      Select(selected_ - 1);
      break;
    case sysopkit::key::kDown:
      Select(selected_ + 1);
      break;
    case key::kPgUp:
      Select(selected_ - kRows);
      break;
    case key::kPgDn:
      Select(selected_ + kRows);
      break;
    case sysopkit::key::kHome:
      Select(0);
      break;
    case sysopkit::key::kEnd:
      Select(count_ - 1);
      break;
    default:
      return false;
  }
  Draw();
  return true;
}

}  // namespace lt::editor
