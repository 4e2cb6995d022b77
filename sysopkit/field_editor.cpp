#include "sysopkit/field_editor.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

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

namespace {

// One editing of a field: the text, the cursor's place in it, the mode, and
// the part of the text the field's cells show. Key applies one key and says
// whether editing goes on.
class Field {
 public:
  Field(platform::TextScreen& screen, const FieldStyle& style, int col, int cells, std::string text,
        std::function<void()> refuse)
      : screen_(screen),
        style_(style),
        col_(col),
        cells_(cells),
        bounded_(style.cells > 0),
        last_(static_cast<int>(text.size()) - 1),
        // A bounded field's cursor may also stand after the last character.
        end_of_cursor_(bounded_ ? last_ + 1 : last_),
        original_(text),
        text_(std::move(text)),
        refuse_(std::move(refuse)) {}

  // The cursor at `pos` (kept inside the field), shaped for the mode.
  void Start(int pos, bool insert) {
    pos_ = std::clamp(pos, 0, end_of_cursor_);
    SetMode(insert);
    screen_.ShowCursor(true);
  }

  // After the last non-blank character (as far as the cursor may go).
  int EndOfText() const { return std::min(LengthToLastNonBlank(text_), end_of_cursor_); }

  // The cells scrolled so that the cursor stands in them, drawn in the
  // editing colour, the cursor on its cell.
  void Draw() {
    if (pos_ < offset_) offset_ = pos_;
    if (pos_ > offset_ + cells_ - 1) offset_ = pos_ - cells_ + 1;
    std::string shown = text_.substr(std::min(static_cast<std::size_t>(offset_), text_.size()),
                                     static_cast<std::size_t>(cells_));
    shown.resize(static_cast<std::size_t>(cells_), ' ');
    screen_.PutText(style_.row, col_, shown, style_.editing);
    screen_.MoveCursor(style_.row, col_ + pos_ - offset_);
  }

  // False when `k` ends editing: a key the field does not take, or a move
  // out of it (Backspace or Left at the start, Right at the end, a
  // character typed into the last cell of a field that is not bounded).
  bool Key(int k) {
    if (k >= 32) return Typed(k);
    switch (k) {
      case key::kBackspace:
        if (pos_ == 0) return false;
        --pos_;
        DeleteAt(pos_);
        return true;
      case key::kDel:
        DeleteAt(pos_);
        return true;
      case key::kLeft:
        if (pos_ == 0) return false;
        --pos_;
        return true;
      case key::kRight:
        if (pos_ == end_of_cursor_) return false;
        ++pos_;
        return true;
      case key::kHome:
        pos_ = 0;
        return true;
      case key::kEnd:
        pos_ = EndOfText();
        return true;
      case key::kIns:
        SetMode(!insert_);
        return true;
      case key::kAltC:
        text_.assign(text_.size(), ' ');
        pos_ = 0;
        return true;
      case key::kAltR:
        text_ = original_;
        return true;
      default:
        return false;  // any other control character or extended key
    }
  }

  const std::string& Text() const { return text_; }
  int Pos() const { return pos_; }

 private:
  void SetMode(bool insert) {
    insert_ = insert;
    screen_.SetShape(insert ? kInsertCursor : kOverwriteCursor);
  }

  // A printable key: written at the cursor (one the digits flag refuses is
  // ignored). A bounded field refuses one past its end or one that would
  // push its last character off.
  bool Typed(int k) {
    if (style_.digits_only && !DigitKey(k)) return true;
    char c = static_cast<char>(k);
    if (style_.upper_case) c = Upper(c);
    if (bounded_ && (pos_ == last_ + 1 || (insert_ && text_.back() != ' '))) {
      refuse_();
      return true;
    }
    if (insert_) {
      text_.insert(static_cast<std::size_t>(pos_), 1, c);
      text_.pop_back();  // the last cell drops off (a blank, in a bounded field)
    } else {
      text_[static_cast<std::size_t>(pos_)] = c;
    }
    if (!bounded_ && pos_ == last_) return false;
    ++pos_;
    return true;
  }

  // The rest of the text moves left over `at`; a blank comes in at the end.
  void DeleteAt(int at) {
    if (at > last_) return;
    text_.erase(static_cast<std::size_t>(at), 1);
    text_.push_back(' ');
  }

  platform::TextScreen& screen_;
  const FieldStyle& style_;
  const int col_;
  const int cells_;
  const bool bounded_;
  const int last_;
  const int end_of_cursor_;
  const std::string original_;
  std::string text_;
  const std::function<void()> refuse_;
  int pos_ = 0;
  int offset_ = 0;  // the text's first character shown in the field's first cell
  bool insert_ = false;
};

}  // namespace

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

  Field field(screen, style, col, cells, std::move(text), [this] {
    console_.Bell();
    if (on_refusal) on_refusal();
  });
  field.Start(key == kResume ? last_col_ - col : (style.start_at_end ? field.EndOfText() : 0),
              start_shape.Height() >= 4);
  int k = 0;
  do {
    field.Draw();
    k = console_.ReadKey();
  } while (field.Key(k));

  text = field.Text();
  length = LengthToLastNonBlank(text);
  key = k;
  last_col_ = col + field.Pos();
  screen.PutText(style.row, col, bounded ? ShownInCells(text, cells) : text, style.normal);
  screen.SetShape(start_shape);
  screen.ShowCursor(start_visible);
  return text;
}

}  // namespace lt::sysopkit
