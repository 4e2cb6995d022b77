#include "sysopkit/field_editor.h"

#include <algorithm>
#include <string_view>

#include "common/config_file.h"
#include "sysopkit/keys.h"

namespace lt::sysopkit {

namespace {

constexpr platform::CursorShape kInsertCursor{4, 7};     // half-height block
constexpr platform::CursorShape kOverwriteCursor{6, 7};  // underline

bool DigitKey(int k) {
  return (k >= '0' && k <= '9') || k == '-' || k == '+' || k == '.' || k == 'E' || k == 'e';
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr char kMoreMark = '\xAF';  // »

}  // namespace

int LengthToLastNonBlank(const std::string& text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? 0 : static_cast<int>(last + 1);
}

std::string ShownInCells(std::string_view text, int cells) {
  const std::size_t n = static_cast<std::size_t>(std::max(cells, 0));
  std::string shown(text.substr(0, n));
  shown.resize(n, ' ');
  if (n > 0 && text.size() > n && text.find_first_not_of(' ', n) != std::string_view::npos)
    shown.back() = kMoreMark;
  return shown;
}

std::string FieldEditor::Edit(std::string text, int& length, int& key, const FieldStyle& style) {
  platform::TextScreen& screen = console_.screen();
  const int row = style.row;
  const int col = std::clamp(style.col, 1, platform::TextScreen::kCols);
  const int room = platform::TextScreen::kCols - col + 1;
  const bool bounded = style.cells > 0;
  // The field never reaches past the screen's last column.
  if (!bounded) text.resize(static_cast<std::size_t>(std::min(static_cast<int>(text.size()), room)));
  const int capacity = static_cast<int>(text.size());
  const int cells = bounded ? std::min(style.cells, room) : capacity;
  if (style.upper_case) text = common::UpperCase(text);

  const platform::CursorShape start_shape = screen.Shape();
  const bool start_visible = screen.CursorVisible();
  if (capacity <= 0 || cells <= 0) {
    key = console_.ReadKey();
    length = 0;
    return text;
  }

  // The cursor's place in the text: 0 .. last, and for a bounded field also
  // `capacity`, after the last character.
  const int last = capacity - 1;
  const int end_of_cursor = bounded ? capacity : last;
  const auto end_of_text = [&] { return std::min(LengthToLastNonBlank(text), end_of_cursor); };
  int pos = key == kResume ? std::clamp(last_col_ - col, 0, end_of_cursor)
                           : (style.start_at_end ? end_of_text() : 0);
  bool insert = start_shape.Height() >= 4;
  const std::string original = text;
  int offset = 0;  // the text's first character shown in the field's first cell

  const auto draw = [&] {
    if (pos < offset) offset = pos;
    if (pos > offset + cells - 1) offset = pos - cells + 1;
    std::string shown = text.substr(std::min(static_cast<std::size_t>(offset), text.size()),
                                    static_cast<std::size_t>(cells));
    shown.resize(static_cast<std::size_t>(cells), ' ');
    screen.PutText(row, col, shown, style.editing);
    screen.MoveCursor(row, col + pos - offset);
  };
  const auto refuse = [&] {
    console_.Bell();
    if (on_refusal) on_refusal();
  };
  const auto delete_at = [&](int at) {
    if (at > last) return;
    text.erase(static_cast<std::size_t>(at), 1);
    text.push_back(' ');
  };

  screen.SetShape(insert ? kInsertCursor : kOverwriteCursor);
  screen.ShowCursor(true);

  int ending = 0;
  for (;;) {
    draw();
    const int k = console_.ReadKey();
    if (k >= 32) {
      if (style.digits_only && !DigitKey(k)) continue;
      char c = static_cast<char>(k);
      if (style.upper_case) c = Upper(c);
      if (bounded && (pos == capacity || (insert && text.back() != ' '))) {
        refuse();
        continue;
      }
      if (insert) {
        text.insert(static_cast<std::size_t>(pos), 1, c);
        text.pop_back();  // the last cell drops off (a blank, in a bounded field)
      } else {
        text[static_cast<std::size_t>(pos)] = c;
      }
      if (!bounded && pos == last) {
        ending = k;
        break;
      }
      ++pos;
      continue;
    }
    switch (k) {
      case key::kBackspace:
        if (pos == 0) {
          ending = k;
          break;
        }
        --pos;
        delete_at(pos);
        continue;
      case key::kDel:
        delete_at(pos);
        continue;
      case key::kLeft:
        if (pos == 0) {
          ending = k;
          break;
        }
        --pos;
        continue;
      case key::kRight:
        if (pos == end_of_cursor) {
          ending = k;
          break;
        }
        ++pos;
        continue;
      case key::kHome:
        pos = 0;
        continue;
      case key::kEnd:
        pos = end_of_text();
        continue;
      case key::kIns:
        insert = !insert;
        screen.SetShape(insert ? kInsertCursor : kOverwriteCursor);
        continue;
      case key::kAltC:
        text.assign(static_cast<std::size_t>(capacity), ' ');
        pos = 0;
        continue;
      case key::kAltR:
        text = original;
        continue;
      default:
        ending = k;  // any other control character or extended key
        break;
    }
    break;
  }

  length = LengthToLastNonBlank(text);
  key = ending;
  last_col_ = col + pos;
  screen.PutText(row, col, bounded ? ShownInCells(text, cells) : text, style.normal);
  screen.SetShape(start_shape);
  screen.ShowCursor(start_visible);
  return text;
}

}  // namespace lt::sysopkit
