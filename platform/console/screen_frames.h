#pragma once
// The text-screen model carried over the socket console's frames
// (console_frames.h): the owner's side sends what changed since the viewer's
// copy, the viewer's side applies it to a screen of its own.
//
// Changes go out as one 'c' frame per changed row, holding that row's cells
// from its first to its last changed column (a full row is 165 bytes, a whole
// screen 4125), then a 'b' frame for bells rung meanwhile and a 'u' frame when
// the cursor moved, changed shape or was shown or hidden. Nothing at all when
// nothing changed.

#include <array>
#include <string>

#include "platform/console/console_frames.h"
#include "platform/screen/text_screen.h"

namespace lt::platform {

class ScreenSync {
 public:
  // Frames that bring a viewer holding the last screen handed here up to
  // `screen`, which becomes the new copy. The first call after construction
  // or Reset sends every row and the cursor, and no bells of the past.
  std::string Changes(const TextScreen& screen);
  // The next Changes describes the whole screen (a new viewer).
  void Reset() { fresh_ = true; }

 private:
  bool fresh_ = true;
  std::array<Cell, TextScreen::kRows * TextScreen::kCols> cells_{};
  int row_ = 0, col_ = 0;
  bool visible_ = false;
  CursorShape shape_{};
  unsigned bells_ = 0;
};

// Applies a 'c', 'u' or 'b' frame to `screen` (the dirty rows then tell a
// presenter what to draw). False, with `screen` unchanged, for any other type
// and for a frame whose payload is malformed or reaches outside the screen.
bool ApplyScreenFrame(const Frame& frame, TextScreen& screen);

}  // namespace lt::platform
