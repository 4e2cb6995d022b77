#pragma once
// The one-line field editor: a text edited in place on the screen.
//
// The field is the text's length in cells from (row, col): the caller pads
// the text with blanks to the field's width. The text is drawn in the editing
// colour (upper-cased with the upper-case flag) and edited on the screen:
//
//   printable key (32 and up)  written at the cursor (upper-cased with the
//                              flag; with the digits flag only 0-9 - + . E e,
//                              other characters ignored); in insert mode the
//                              rest of the field first moves right, the last
//                              cell dropping off. Typed into the last cell it
//                              ends editing with its own code, else the
//                              cursor moves right.
//   Backspace                  first cell: ends with 8; else deletes the
//                              character left of the cursor (the rest moves
//                              left, a blank comes in at the end)
//   Del                        deletes the character under the cursor
//   Left / Right               move; Left in the first cell ends with -75,
//                              Right in the last cell with -77
//   Home / End                 first cell / the cell after the last
//                              non-blank (the last cell when that is filled,
//                              the first when the field is blank)
//   Ins                        insert mode on / off
//   Alt-C                      blanks the field, cursor to the first cell
//   Alt-R                      the text of the start back, cursor unmoved
//   other control character    ends with its code (Enter 13, Esc 27, ...)
//   other extended key         ends with its negative scan code
//
// Insert mode starts on when the cursor is a tall block (four scan lines or
// more); the cursor shows the mode (half-height block: insert, underline:
// overwrite). At the end the text is read back from the screen, the field is
// redrawn in the normal colour and the cursor's shape and visibility of the
// start come back.
//
// The key variable is also read on entry: 1 resumes at the column where the
// previous editing ended (held inside the field); 2, or any other value,
// starts in the first cell (or after the text, with `start_at_end`).
//
// A bounded field (FieldStyle::cells above 0: the paths of the form and of
// the node table) holds as many characters as the text it is given is long,
// shown in `cells` cells that scroll with the cursor. Typing never ends its
// editing and never changes a character it does not type over: a character
// past the end, or one inserted into a full text (which would push the last
// character off), is refused with a bell, and the editor's on_refusal runs
// (to show why). The cursor may stand after the last character (the text
// scrolls one cell further there); Right there ends with -77, End goes after
// the last non-blank character. Shown in the normal colour, a text longer
// than its cells ends in "»" in the last cell.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sysopkit/full_screen_console.h"

namespace lt::sysopkit {

// The editing colour of every field: bright white on blue.
inline constexpr std::uint8_t kEditingColour = 31;

struct FieldStyle {
  bool digits_only = false;
  bool upper_case = false;
  std::uint8_t normal = 0x0F;
  std::uint8_t editing = kEditingColour;
  int row = 1;
  int col = 1;
  // A bounded field shown in this many cells (0: a field of the text's
  // length, as above).
  int cells = 0;
  // The cursor starts after the text's last non-blank character.
  bool start_at_end = false;
};

inline constexpr int kResume = 1;  // key variable on entry: resume the previous field

class FieldEditor {
 public:
  explicit FieldEditor(FullScreenConsole& console) : console_(console) {}

  // Edits `text` and returns it as read back from the screen. `length`
  // receives the length up to its last non-blank character, `key` the key
  // that ended editing.
  std::string Edit(std::string text, int& length, int& key, const FieldStyle& style);

  // The column where the last editing ended (for a bounded field: the
  // given column plus the cursor's place in the text).
  int LastColumn() const { return last_col_; }

  // Runs after a key of a bounded field was refused (and the bell rung).
  std::function<void()> on_refusal;

 private:
  FullScreenConsole& console_;
  int last_col_ = 0;
};

// The `cells` cells a text is shown in, in the normal colour: its beginning,
// and "»" (CP437 175) in the last cell when non-blank text lies beyond it.
std::string ShownInCells(std::string_view text, int cells);

// The length of a text up to its last non-blank character.
int LengthToLastNonBlank(const std::string& text);

}  // namespace lt::sysopkit
