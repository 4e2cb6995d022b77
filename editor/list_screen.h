#pragma once
// The key loop of LT_EDIT's list screens (the quotations and the callers):
// the screen drawn with its list window, the selection moved by the window's
// keys, Esc back to the menu, and every other key handed to the section,
// which says whether the screen is drawn again.

#include <functional>

#include "editor/list_window.h"
#include "sysopkit/full_screen_console.h"

namespace lt::editor {

// What a section did with a key of its list screen.
enum class ListKey {
  kIgnored,  // nothing: the next key
  kRedraw,   // the screen and the list are drawn again
  kLeave,    // back to the menu (a file that can no longer be read)
};

struct ListScreen {
  std::function<void()> draw;           // the screen, its help and its state line
  std::function<int()> count;           // the number of entries in the list
  std::function<ListKey(int key)> key;  // any key but a moving key and Esc
};

// Draws the screen and runs its keys until Esc or kLeave.
void RunListScreen(sysopkit::FullScreenConsole& console, ListWindow& list, const ListScreen& screen);

// A letter key in upper case: the list screens take either case.
inline int UpperKey(int key) { return key >= 'a' && key <= 'z' ? key - 32 : key; }

}  // namespace lt::editor
