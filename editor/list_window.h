#pragma once
// The list window of LT_EDIT's quotation and caller lists: ten rows over any
// number of entries, one line each, the selected one drawn in 15 on 4 and the
// others in 7 on 0. Up and Down move the selection (the window scrolls at its
// edges), PgUp and PgDn by ten, Home and End to the first and last entry.

#include <cstdint>
#include <functional>
#include <string>

#include "sysopkit/full_screen_console.h"

namespace lt::editor {

inline constexpr std::uint8_t kNormalLine = 0x07;
inline constexpr std::uint8_t kSelectedLine = 0x4F;

namespace key {
inline constexpr int kPgUp = -73;
inline constexpr int kPgDn = -81;
}  // namespace key

class ListWindow {
 public:
  // `line(i)` is the text of entry i (0-based); it is cut or padded to the
  // window's width.
  ListWindow(sysopkit::FullScreenConsole& console, std::function<std::string(int)> line)
      : console_(console), line_(std::move(line)) {}

  // A new number of entries; the selection stays on its index where it can.
  void SetCount(int count);
  int count() const { return count_; }
  int selected() const { return selected_; }
  void Select(int index);

  // Draws the whole window.
  void Draw();
  // Acts on a moving key and redraws; false for any other key.
  bool Move(int key);

 private:
  void DrawEntry(int index);

  sysopkit::FullScreenConsole& console_;
  std::function<std::string(int)> line_;
  int count_ = 0;
  int selected_ = 0;
  int first_ = 0;  // the entry on the window's top row
};

}  // namespace lt::editor
