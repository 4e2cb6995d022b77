#pragma once
// Shows the text-screen model somewhere. The door and the setup program call
// Present before every wait for a key or a pause, never after every cell.

#include "platform/screen/text_screen.h"

namespace lt::platform {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Brings the view up to date with the model (dirty rows, cursor, bells) and
  // clears the model's dirty marks.
  virtual void Present(TextScreen& screen) = 0;
};

// No sysop's terminal: the model is kept in memory only.
class HeadlessPresenter final : public Presenter {
 public:
  void Present(TextScreen& screen) override { screen.ClearDirty(); }
};

}  // namespace lt::platform
