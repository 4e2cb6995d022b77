#pragma once
// The one path of what the caller sees. A ScreenWrite lists the steps of one
// change of the screen; each step knows what it does to the local screen
// model and which bytes it makes for the caller. DoorKit::Write applies the
// steps to the local screen in order, then sends the caller's bytes as one
// send, so both screens change by the same steps.
//
// The caller's bytes of the steps:
//   MoveTo             ESC [ row ; col H (none when the caller's cursor is
//                      already there)
//   MoveFrom           the fewest bytes from where the caller's cursor is
//                      (doorkit/cursor_move.h)
//   Text               the text itself
//   Forward            ESC [ count C (the local screen gets blanks)
//   ClearToEnd         ESC [ K (the local screen gets blanks)
//   NewLine            CR LF
//   RubOut             the caller's rub-out (the local screen its own)
//   Foreground ...     nothing: the colours' sequence comes with Caller
//   Caller, Picture    the bytes given

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "doorkit/cursor_move.h"
#include "platform/screen/ansi_console.h"
#include "platform/screen/text_screen.h"

namespace lt::doorkit {

class ScreenWrite {
 public:
  // Whether the caller already has its cursor where MoveTo puts the local one.
  enum class CallerCursor { kMove, kAlreadyThere };

  // Both cursors to (row, col); the local one shown or hidden afterwards.
  ScreenWrite& MoveTo(int row, int col, bool show_cursor = false,
                      CallerCursor caller = CallerCursor::kMove);
  // Both cursors to (row, col), the local one hidden; the caller's with the
  // fewest bytes from (from_row, from_col), where it is known to stand
  // (from_row 0: not known), none when it stands there already.
  ScreenWrite& MoveFrom(int from_row, int from_col, int row, int col);
  // The local cursor shown or hidden where it stands.
  ScreenWrite& ShowCursor(bool show);
  // Text at the cursor, on both screens.
  ScreenWrite& Text(std::string_view text);
  // The caller's cursor moves on by `count` (as written, the caller's
  // terminal reads it); the local screen gets `blanks` blanks.
  ScreenWrite& Forward(std::string_view count, int blanks);
  // The rest of the row blank: `blanks` blanks on the local screen.
  ScreenWrite& ClearToEnd(int blanks);
  ScreenWrite& NewLine();
  // One character back and blanked: `local` on the local screen, `caller`
  // for the caller.
  ScreenWrite& RubOut(std::string_view local, std::string_view caller);
  // Local colours; their sequence for the caller comes with Caller.
  ScreenWrite& Foreground(int fg);
  ScreenWrite& Background(int bg);
  ScreenWrite& Attribute(std::uint8_t attr);
  // The local text window cleared.
  ScreenWrite& ClearWindow();
  // Bytes for the caller alone: a colour's sequence, a question to the
  // caller's terminal, what stands on the caller's screen only.
  ScreenWrite& Caller(std::string_view bytes);
  // A picture's bytes: the local screen reads them through `console`, the
  // caller gets them as they are.
  ScreenWrite& Picture(platform::AnsiConsole& console, std::string_view bytes);

  // The caller's carrier is checked just before the send.
  ScreenWrite& CheckingCarrier();
  // Nothing is sent when the steps make no bytes (else a send of nothing
  // still goes out, which pushes what the line holds).
  ScreenWrite& SkipEmptySend();
  // Sent also in local mode: a notice for a caller who may be on the line
  // whatever the door's mode says.
  ScreenWrite& ToLineAlways();

  void ApplyLocal(platform::TextScreen& screen) const;
  const std::string& CallerBytes() const { return bytes_; }
  bool checks_carrier() const { return check_carrier_; }
  bool skips_empty_send() const { return skip_empty_; }
  bool to_line_always() const { return always_; }

 private:
  std::vector<std::function<void(platform::TextScreen&)>> local_;
  std::string bytes_;
  bool check_carrier_ = false;
  bool skip_empty_ = false;
  bool always_ = false;
};

}  // namespace lt::doorkit
