// The text screen as socket-console frames: changes out, frames applied.

#include "platform/console/screen_frames.h"

#include <algorithm>

namespace lt::platform {

namespace {
constexpr int kCols = TextScreen::kCols;
constexpr int kRows = TextScreen::kRows;
constexpr unsigned kMaxBellsAtOnce = 16;  // as many as a presenter rings in a burst
}  // namespace

std::string ScreenSync::Changes(const TextScreen& screen) {
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    int first = 0, last = 0;
    for (int col = 1; col <= kCols; ++col) {
      const Cell now = screen.At(row, col);
      Cell& seen = cells_[static_cast<std::size_t>((row - 1) * kCols + (col - 1))];
      if (fresh_ || !(now == seen)) {
        if (first == 0) first = col;
        last = col;
        seen = now;
      }
    }
    if (first == 0) continue;
    std::string payload;
    payload.push_back(static_cast<char>(row));
    payload.push_back(static_cast<char>(first));
    for (int col = first; col <= last; ++col) {
      const Cell c = screen.At(row, col);
      payload.push_back(static_cast<char>(c.ch));
      payload.push_back(static_cast<char>(c.attr));
    }
    AppendFrame(out, frame_type::kCells, payload);
  }

  const unsigned bells = screen.BellCount();
  if (!fresh_ && bells != bells_) {
    const unsigned ring = std::min(bells - bells_, kMaxBellsAtOnce);
    AppendFrame(out, frame_type::kBells, std::string(1, static_cast<char>(ring)));
  }
  bells_ = bells;

  const int row = screen.CursorRow(), col = screen.CursorCol();
  const bool visible = screen.CursorVisible();
  const CursorShape shape = screen.Shape();
  if (fresh_ || row != row_ || col != col_ || visible != visible_ || !(shape == shape_)) {
    const char payload[5] = {static_cast<char>(row), static_cast<char>(col),
                             static_cast<char>(visible ? 1 : 0), static_cast<char>(shape.start),
                             static_cast<char>(shape.end)};
    AppendFrame(out, frame_type::kCursor, std::string_view(payload, 5));
    row_ = row, col_ = col, visible_ = visible, shape_ = shape;
  }
  fresh_ = false;
  return out;
}

bool ApplyScreenFrame(const Frame& frame, TextScreen& screen) {
  const std::string& p = frame.payload;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(p[i]); };
  switch (frame.type) {
    case frame_type::kCells: {
      if (p.size() < 4 || p.size() % 2 != 0) return false;
      const int row = byte(0), col = byte(1);
      const int count = static_cast<int>((p.size() - 2) / 2);
      if (row < 1 || row > kRows || col < 1 || col + count - 1 > kCols) return false;
      for (int i = 0; i < count; ++i) {
        const std::size_t at = 2 + 2 * static_cast<std::size_t>(i);
        screen.Put(row, col + i, Cell{byte(at), byte(at + 1)});
      }
      return true;
    }
    case frame_type::kCursor: {
      if (p.size() != 5) return false;
      const int row = byte(0), col = byte(1);
      if (row < 1 || row > kRows || col < 1 || col > kCols || byte(2) > 1 || byte(3) > 31 ||
          byte(4) > 31) {
        return false;
      }
      screen.MoveCursor(row, col);
      screen.ShowCursor(byte(2) == 1);
      screen.SetShape(CursorShape{byte(3), byte(4)});
      return true;
    }
    case frame_type::kBells: {
      if (p.size() != 1 || byte(0) == 0) return false;
      // A bell written to the model is counted and not drawn; the cursor
      // frame that follows puts the cursor where the owner has it.
      screen.Write(std::string(std::min<unsigned>(byte(0), kMaxBellsAtOnce), '\a'));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace lt::platform
