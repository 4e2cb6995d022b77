#include "platform/screen/ansi_console.h"

#include <algorithm>

namespace lt::platform {

namespace {

constexpr std::uint8_t kEsc = 0x1B;

// ANSI colour number -> PC colour number (red and blue, yellow and cyan trade
// places) and back; the table is its own inverse.
constexpr std::array<int, 8> kAnsiToPc = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

const std::array<AnsiConsole::Handler, 0x3F> AnsiConsole::kSequences = [] {
  std::array<Handler, 0x3F> t{};
  auto set = [&t](char final_byte, Handler h) { t[static_cast<std::size_t>(final_byte - 0x40)] = h; };
  set('H', &AnsiConsole::CursorPosition);
  set('f', &AnsiConsole::CursorPosition);
  set('A', &AnsiConsole::CursorUp);
  set('B', &AnsiConsole::CursorDown);
  set('C', &AnsiConsole::CursorForward);
  set('D', &AnsiConsole::CursorBack);
  set('s', &AnsiConsole::SaveCursor);
  set('u', &AnsiConsole::RestoreCursor);
  set('J', &AnsiConsole::EraseDisplay);
  set('K', &AnsiConsole::EraseLine);
  set('m', &AnsiConsole::SelectGraphic);
  set('h', &AnsiConsole::SetMode);
  set('l', &AnsiConsole::ResetMode);
  set('n', &AnsiConsole::Ignore);  // device status: nobody to answer locally
  set('p', &AnsiConsole::Ignore);  // key reassignment
  return t;
}();

AnsiConsole::AnsiConsole(TextScreen& screen, Options options) : screen_(screen), options_(options) {
  const std::uint8_t attr = screen.CurrentAttr();
  fg_ = kAnsiToPc[attr & 0x07];
  bold_ = (attr & 0x08) != 0;
  bg_ = kAnsiToPc[(attr >> 4) & 0x07];
  blink_ = (attr & 0x80) != 0;
}

std::uint8_t AnsiConsole::Attr() const {
  int fg = kAnsiToPc[static_cast<std::size_t>(fg_)];
  int bg = kAnsiToPc[static_cast<std::size_t>(bg_)];
  if (reverse_) std::swap(fg, bg);
  if (bold_) fg |= 0x08;
  if (concealed_) fg = bg;  // drawn in the background colour: invisible
  if (blink_) bg |= 0x08;
  return static_cast<std::uint8_t>((bg << 4) | fg);
}

void AnsiConsole::Reset() { state_ = State::kGround; }

void AnsiConsole::Write(std::string_view bytes) {
  for (char c : bytes) {
    const auto ch = static_cast<std::uint8_t>(c);
    if (state_ == State::kGround) {
      if (ch == kEsc) {
        state_ = State::kEscape;
      } else {
        Plain(ch);
      }
    } else {
      Sequence(ch);
    }
  }
}

void AnsiConsole::StartSequence() {
  state_ = State::kCsi;
  params_.fill(0);
  param_count_ = 0;
  private_ = false;
  intermediate_ = false;
  length_ = 2;
}

void AnsiConsole::Sequence(std::uint8_t ch) {
  if (ch == kEsc) {  // a new sequence; the broken one is dropped
    state_ = State::kEscape;
    return;
  }
  if (state_ == State::kEscape) {
    AfterEscape(ch);
    return;
  }
  ++length_;
  if (state_ == State::kCsiString) {
    InQuotes(ch);
    return;
  }
  if (length_ > kMaxSequence) intermediate_ = true;  // runaway: read to its end, then drop it
  InCsi(ch);
}

void AnsiConsole::AfterEscape(std::uint8_t ch) {
  if (ch == '[') {
    StartSequence();
  } else if (ch < 0x20) {
    state_ = State::kGround;  // a lone ESC: dropped, the control acts
    Plain(ch);
  } else {
    state_ = State::kGround;  // a two-byte escape we do not know: dropped
  }
}

void AnsiConsole::InQuotes(std::uint8_t ch) {
  if (ch == '"') {
    state_ = State::kCsi;
  } else if (length_ > kMaxSequence) {
    state_ = State::kGround;  // an unclosed quote must not swallow the rest of the text
  }
}

void AnsiConsole::InCsi(std::uint8_t ch) {
  if (ch < 0x20) {
    state_ = State::kGround;
    Plain(ch);
  } else if (ch >= '0' && ch <= '9') {
    if (param_count_ == 0) param_count_ = 1;
    if (param_count_ <= kMaxParams) {
      int& p = params_[static_cast<std::size_t>(param_count_ - 1)];
      p = std::min(p * 10 + (ch - '0'), kMaxParamValue);
    }
  } else if (ch == ';') {
    if (param_count_ == 0) param_count_ = 1;  // an empty first parameter
    if (param_count_ <= kMaxParams) ++param_count_;
  } else if (ch == '"') {
    state_ = State::kCsiString;
  } else if (ch >= 0x3C && ch <= 0x3F) {  // < = > ?
    if (length_ == 3) {
      private_ = true;
    } else {
      intermediate_ = true;  // out of place: the sequence is malformed
    }
  } else if (ch == ':' || (ch >= 0x20 && ch <= 0x2F)) {
    intermediate_ = true;
  } else if (ch >= 0x40 && ch <= 0x7E) {
    state_ = State::kGround;
    param_count_ = std::min(param_count_, kMaxParams);
    Dispatch(ch);
  } else {  // DEL or a byte above 7Fh: not part of any sequence
    state_ = State::kGround;
  }
}

void AnsiConsole::Dispatch(std::uint8_t final_byte) {
  if (intermediate_) return;
  const Handler h = kSequences[static_cast<std::size_t>(final_byte - 0x40)];
  if (h == nullptr) return;
  if (private_ && h != &AnsiConsole::SetMode && h != &AnsiConsole::ResetMode) return;
  (this->*h)();
}

int AnsiConsole::Count(int n, int fallback) const {
  const int v = Param(n);
  return v == 0 ? fallback : v;
}

int AnsiConsole::Top() const { return options_.use_window ? screen_.WindowTop() : 1; }
int AnsiConsole::Bottom() const {
  return options_.use_window ? screen_.WindowBottom() : TextScreen::kRows;
}

void AnsiConsole::Goto(int row, int col) {
  pending_ = false;
  screen_.MoveCursor(row, col);
}

void AnsiConsole::LineFeed() {
  const int row = screen_.CursorRow();
  const int col = screen_.CursorCol();
  if (row == Bottom()) {
    screen_.ScrollUp(Top(), 1, Bottom(), TextScreen::kCols, 1, Attr());
  } else if (row < TextScreen::kRows) {
    Goto(row + 1, col);
  }
  pending_ = false;
}

void AnsiConsole::Draw(std::uint8_t ch) {
  const bool terminal = options_.profile == Profile::kTerminal;
  if (pending_ && (pending_row_ != screen_.CursorRow() || pending_col_ != screen_.CursorCol())) {
    pending_ = false;  // someone else moved the cursor meanwhile
  }
  if (pending_) {
    Goto(screen_.CursorRow(), 1);
    LineFeed();
  }
  const int row = screen_.CursorRow();
  const int col = screen_.CursorCol();
  screen_.Put(row, col, Cell{ch, Attr()});
  if (col < TextScreen::kCols) {
    Goto(row, col + 1);
  } else if (!wrap_) {
    // stays in column 80; the next byte overwrites it
  } else if (terminal) {
    pending_ = true;
    pending_row_ = row;
    pending_col_ = col;
  } else {
    Goto(row, 1);
    LineFeed();
  }
}

void AnsiConsole::Plain(std::uint8_t ch) {
  const int row = screen_.CursorRow();
  const int col = screen_.CursorCol();
  switch (ch) {
    case 0x07:
      screen_.Write("\a");
      return;
    case 0x08:
      Goto(row, std::max(col - 1, 1));
      return;
    case 0x09:
      Goto(row, std::min((col - 1) / 8 * 8 + 9, TextScreen::kCols));
      return;
    case 0x0A:
      LineFeed();
      return;
    case 0x0D:
      Goto(row, 1);
      return;
    default:
      break;
  }
  if (ch < 0x20 && options_.profile == Profile::kTerminal) return;
  Draw(ch);
}

// --- sequence handlers ---

void AnsiConsole::CursorPosition() { Goto(Count(0, 1), Count(1, 1)); }

void AnsiConsole::CursorUp() {
  Goto(std::max(screen_.CursorRow() - Count(0, 1), 1), screen_.CursorCol());
}

void AnsiConsole::CursorDown() {
  Goto(std::min(screen_.CursorRow() + Count(0, 1), TextScreen::kRows), screen_.CursorCol());
}

void AnsiConsole::CursorForward() {
  Goto(screen_.CursorRow(), std::min(screen_.CursorCol() + Count(0, 1), TextScreen::kCols));
}

void AnsiConsole::CursorBack() {
  Goto(screen_.CursorRow(), std::max(screen_.CursorCol() - Count(0, 1), 1));
}

void AnsiConsole::SaveCursor() {
  saved_row_ = screen_.CursorRow();
  saved_col_ = screen_.CursorCol();
}

void AnsiConsole::RestoreCursor() { Goto(saved_row_, saved_col_); }

void AnsiConsole::EraseDisplay() {
  const Cell blank{' ', Attr()};
  const int mode = options_.profile == Profile::kTerminal ? Param(0) : 2;
  const int row = screen_.CursorRow();
  const int col = screen_.CursorCol();
  constexpr int kCols = TextScreen::kCols;
  switch (mode) {
    case 0:
      screen_.Fill(row, col, row, kCols, blank);
      screen_.Fill(row + 1, 1, Bottom(), kCols, blank);
      break;
    case 1:
      screen_.Fill(Top(), 1, row - 1, kCols, blank);
      screen_.Fill(row, 1, row, col, blank);
      break;
    case 2:
      screen_.Fill(Top(), 1, Bottom(), kCols, blank);
      Goto(Top(), 1);
      break;
    default:
      break;
  }
}

void AnsiConsole::EraseLine() {
  const Cell blank{' ', Attr()};
  const int mode = options_.profile == Profile::kTerminal ? Param(0) : 0;
  const int row = screen_.CursorRow();
  const int col = screen_.CursorCol();
  switch (mode) {
    case 0:
      screen_.Fill(row, col, row, TextScreen::kCols, blank);
      break;
    case 1:
      screen_.Fill(row, 1, row, col, blank);
      break;
    case 2:
      screen_.Fill(row, 1, row, TextScreen::kCols, blank);
      break;
    default:
      break;
  }
}

void AnsiConsole::SelectGraphic() {
  const int n = std::max(param_count_, 1);  // ESC [ m is ESC [ 0 m
  for (int i = 0; i < n; ++i) {
    const int p = Param(i);
    if (p >= 30 && p <= 37) {
      fg_ = p - 30;
    } else if (p >= 40 && p <= 47) {
      bg_ = p - 40;
    } else {
      switch (p) {
        case 0:
          fg_ = 7;
          bg_ = 0;
          bold_ = blink_ = reverse_ = concealed_ = false;
          break;
        case 1: bold_ = true; break;
        case 5: blink_ = true; break;
        case 7: reverse_ = true; break;
        case 8: concealed_ = true; break;
        case 22: bold_ = false; break;
        case 25: blink_ = false; break;
        case 27: reverse_ = false; break;
        case 28: concealed_ = false; break;
        case 39: fg_ = 7; break;
        case 49: bg_ = 0; break;
        default: break;
      }
    }
  }
}

void AnsiConsole::SetMode() {
  if (Param(0) == 7) wrap_ = true;
}

void AnsiConsole::ResetMode() {
  if (Param(0) == 7) {
    wrap_ = false;
    pending_ = false;
  }
}

void AnsiConsole::Ignore() {}

}  // namespace lt::platform
