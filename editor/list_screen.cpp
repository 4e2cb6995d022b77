// The list screens' key loop.

#include "editor/list_screen.h"

#include "sysopkit/keys.h"

namespace lt::editor {

void RunListScreen(sysopkit::FullScreenConsole& console, ListWindow& list, const ListScreen& screen) {
  auto redraw = [&] {
    screen.draw();
    list.SetCount(screen.count());
    list.Draw();
  };
  redraw();
  for (;;) {
    const int k = console.ReadKey();
    if (list.Move(k)) continue;
    if (k == sysopkit::key::kEsc) return;
    switch (screen.key(k)) {
      case ListKey::kIgnored:
        break;
      case ListKey::kRedraw:
        redraw();
        break;
      case ListKey::kLeave:
        return;
    }
  }
}

}  // namespace lt::editor
