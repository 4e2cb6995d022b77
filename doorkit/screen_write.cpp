// The steps of a screen write: what each does to the local screen model and
// the bytes it makes for the caller (DoorKit::Write, in output.cpp, applies
// and sends them).

#include "doorkit/screen_write.h"

namespace lt::doorkit {

ScreenWrite& ScreenWrite::MoveTo(int row, int col, bool show_cursor, CallerCursor caller) {
  local_.emplace_back([row, col, show_cursor](platform::TextScreen& s) {
    s.MoveCursor(row, col);
    s.ShowCursor(show_cursor);
  });
  if (caller == CallerCursor::kMove) bytes_ += CursorTo(row, col);
  return *this;
}

ScreenWrite& ScreenWrite::MoveFrom(int from_row, int from_col, int row, int col) {
  local_.emplace_back([row, col](platform::TextScreen& s) {
    s.MoveCursor(row, col);
    s.ShowCursor(false);
  });
  bytes_ += CursorMove(from_row, from_col, row, col);
  return *this;
}

ScreenWrite& ScreenWrite::ShowCursor(bool show) {
  local_.emplace_back([show](platform::TextScreen& s) { s.ShowCursor(show); });
  return *this;
}

ScreenWrite& ScreenWrite::Text(std::string_view text) {
  local_.emplace_back([t = std::string(text)](platform::TextScreen& s) { s.Write(t); });
  bytes_ += text;
  return *this;
}

ScreenWrite& ScreenWrite::Forward(std::string_view count, int blanks) {
  local_.emplace_back([blanks](platform::TextScreen& s) {
    s.Write(std::string(static_cast<std::size_t>(blanks), ' '));
  });
  bytes_ += "\x1B[";
  bytes_ += count;
  bytes_ += "C";
  return *this;
}

ScreenWrite& ScreenWrite::ClearToEnd(int blanks) {
  local_.emplace_back([blanks](platform::TextScreen& s) {
    s.Write(std::string(static_cast<std::size_t>(blanks), ' '));
  });
  bytes_ += "\x1B[K";
  return *this;
}

ScreenWrite& ScreenWrite::NewLine() {
  local_.emplace_back([](platform::TextScreen& s) { s.NewLine(); });
  bytes_ += "\r\n";
  return *this;
}

ScreenWrite& ScreenWrite::RubOut(std::string_view local, std::string_view caller) {
  local_.emplace_back([t = std::string(local)](platform::TextScreen& s) { s.Write(t); });
  bytes_ += caller;
  return *this;
}

ScreenWrite& ScreenWrite::Foreground(int fg) {
  local_.emplace_back([fg](platform::TextScreen& s) { s.SetForeground(fg); });
  return *this;
}

ScreenWrite& ScreenWrite::Background(int bg) {
  local_.emplace_back([bg](platform::TextScreen& s) { s.SetBackground(bg); });
  return *this;
}

ScreenWrite& ScreenWrite::Attribute(std::uint8_t attr) {
  local_.emplace_back([attr](platform::TextScreen& s) { s.SetAttr(attr); });
  return *this;
}

ScreenWrite& ScreenWrite::ClearWindow() {
  local_.emplace_back([](platform::TextScreen& s) { s.ClearWindow(); });
  return *this;
}

ScreenWrite& ScreenWrite::Caller(std::string_view bytes) {
  bytes_ += bytes;
  return *this;
}

ScreenWrite& ScreenWrite::Picture(platform::AnsiConsole& console, std::string_view bytes) {
  local_.emplace_back([&console, bytes](platform::TextScreen&) { console.Write(bytes); });
  bytes_ += bytes;
  return *this;
}

ScreenWrite& ScreenWrite::CheckingCarrier() {
  check_carrier_ = true;
  return *this;
}

ScreenWrite& ScreenWrite::SkipEmptySend() {
  skip_empty_ = true;
  return *this;
}

ScreenWrite& ScreenWrite::ToLineAlways() {
  always_ = true;
  return *this;
}

void ScreenWrite::ApplyLocal(platform::TextScreen& screen) const {
  for (const auto& step : local_) step(screen);
}

}  // namespace lt::doorkit
