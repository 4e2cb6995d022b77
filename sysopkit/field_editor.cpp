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

}  // namespace

int LengthToLastNonBlank(const std::string& text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? 0 : static_cast<int>(last + 1);
}

std::string FieldEditor::Edit(std::string text, int& length, int& key, const FieldStyle& style) {
  platform::TextScreen& screen = console_.screen();
  const int row = style.row;
  const int col = std::clamp(style.col, 1, platform::TextScreen::kCols);
  // The field never reaches past the screen's last column.
  const int width = std::min(static_cast<int>(text.size()), platform::TextScreen::kCols - col + 1);
  text.resize(static_cast<std::size_t>(std::max(width, 0)));
  if (style.upper_case) text = common::UpperCase(text);

  const platform::CursorShape start_shape = screen.Shape();
  const bool start_visible = screen.CursorVisible();
  if (width <= 0) {
    key = console_.ReadKey();
    length = 0;
    return text;
  }

  const int last = width - 1;
  int pos = key == kResume ? std::clamp(last_col_ - col, 0, last) : 0;
  bool insert = start_shape.Height() >= 4;
  const std::string original = text;
  const platform::Cell blank{' ', style.editing};

  screen.PutText(row, col, text, style.editing);
  screen.SetShape(insert ? kInsertCursor : kOverwriteCursor);
  screen.ShowCursor(true);

  auto read_back = [&] {
    std::string now(static_cast<std::size_t>(width), ' ');
    for (int i = 0; i < width; ++i)
      now[static_cast<std::size_t>(i)] = static_cast<char>(screen.At(row, col + i).ch);
    return now;
  };

  int ending = 0;
  for (;;) {
    screen.MoveCursor(row, col + pos);
    const int k = console_.ReadKey();
    if (k >= 32) {
      if (style.digits_only && !DigitKey(k)) continue;
      char c = static_cast<char>(k);
      if (style.upper_case) c = Upper(c);
      if (insert) screen.ShiftRight(row, col + pos, col + last, blank);
      screen.Put(row, col + pos, platform::Cell{static_cast<std::uint8_t>(c), style.editing});
      if (pos == last) {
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
        screen.ShiftLeft(row, col + pos, col + last, blank);
        continue;
      case key::kDel:
        screen.ShiftLeft(row, col + pos, col + last, blank);
        continue;
      case key::kLeft:
        if (pos == 0) {
          ending = k;
          break;
        }
        --pos;
        continue;
      case key::kRight:
        if (pos == last) {
          ending = k;
          break;
        }
        ++pos;
        continue;
      case key::kHome:
        pos = 0;
        continue;
      case key::kEnd: {
        const int filled = LengthToLastNonBlank(read_back());
        pos = std::min(filled, last);
        continue;
      }
      case key::kIns:
        insert = !insert;
        screen.SetShape(insert ? kInsertCursor : kOverwriteCursor);
        continue;
      case key::kAltC:
        screen.PutText(row, col, std::string(static_cast<std::size_t>(width), ' '), style.editing);
        pos = 0;
        continue;
      case key::kAltR:
        screen.PutText(row, col, original, style.editing);
        continue;
      default:
        ending = k;  // any other control character or extended key
        break;
    }
    break;
  }

  text = read_back();
  length = LengthToLastNonBlank(text);
  key = ending;
  last_col_ = col + pos;
  screen.PutText(row, col, text, style.normal);
  screen.SetShape(start_shape);
  screen.ShowCursor(start_visible);
  return text;
}

}  // namespace lt::sysopkit
