// The sysop's chat (F7): a split window in the middle of both screens, the
// sysop typing in its upper half and the caller in its lower half, until the
// sysop presses Esc. The screen under the window is put back afterwards on
// both sides, cell by cell.

#include <string>
#include <vector>

#include "common/config_file.h"
#include "common/screen_numbers.h"
#include "doorkit/door_kit.h"

namespace lt::doorkit {

namespace {

// The saved region under the chat window.
constexpr int kTop = 6, kLeft = 17, kBottom = 16, kRight = 64;

// One typing area of the window.
struct Area {
  int top, bottom;          // rows of the area
  int row, col;             // where its next character goes
  int fg;                   // local colour on black
  const char* sequence;     // the caller's colour sequence
  int back_col;             // the column at which a rub-out goes up a row
};

constexpr int kAreaLeft = 20;
constexpr int kAreaWrapCol = 62;  // a character due here goes to the next row

bool Printable(unsigned char c) { return c >= 32 && c <= 126; }
bool Typed(unsigned char c) { return Printable(c) || c == 13; }

// Attribute and character of every cell under the window, row by row.
std::vector<int> SaveRegion(DoorKit& door) {
  std::vector<int> saved;
  saved.reserve(static_cast<std::size_t>((kBottom - kTop + 1) * (kRight - kLeft + 1) * 2));
  for (int row = kTop; row <= kBottom; ++row) {
    for (int col = kLeft; col <= kRight; ++col) {
      int fg = 0, bg = 0, attr = 0, ch = 0;
      door.Attribute(row, col, fg, bg, attr, ch);
      saved.push_back(attr);
      saved.push_back(ch);
    }
  }
  return saved;
}

// Puts the region back on both screens, in its old colours.
void RestoreRegion(DoorKit& door, const std::vector<int>& saved) {
  std::size_t i = 0;
  for (int row = kTop; row <= kBottom; ++row) {
    for (int col = kLeft; col <= kRight; ++col) {
      const int attr = saved[i++];
      const std::string cell(1, static_cast<char>(saved[i++]));
      const int fg = attr % 16;
      const int bg = (attr - fg) / 16;
      if (col == kLeft) {
        door.PrintAt(cell, row, kLeft, fg, bg, 0);
      } else {
        door.PrintHere(cell, fg, bg);
      }
    }
  }
}

// Rubs out the character before an area's position on both screens.
void RubOut(DoorKit& door, Area& a) {
  if (a.row == a.top && a.col == kAreaLeft) return;
  door.Write(ScreenWrite().MoveTo(a.row, a.col, true).RubOut(door.LocalBackspace, door.RemoteBackspace));
  if (a.col == a.back_col) {
    a.row -= 1;
    a.col = kAreaWrapCol;
  } else {
    a.col -= 1;
  }
}

// Places one typed character (or Enter) in an area on both screens.
void Place(DoorKit& door, Area& a, unsigned char c) {
  if (c == 13) {
    a.row += 1;
    a.col = kAreaLeft - 1;
    c = ' ';
  }
  if (a.col >= kAreaWrapCol) {
    a.col = kAreaLeft;
    a.row += 1;
  }
  if (a.row > a.bottom) {
    for (int row = a.top; row <= a.bottom; ++row) {
      door.PrintAt(std::string(43, ' '), row, kAreaLeft, -1, 0, 0);
    }
    a.row = a.top;
    a.col = kAreaLeft;
  }
  const std::string ch(1, static_cast<char>(c));
  door.Write(ScreenWrite()
                 .Attribute(static_cast<std::uint8_t>(a.fg))
                 .MoveTo(a.row, a.col, true)
                 .Caller(a.sequence)
                 .Text(ch));
  a.col += 1;
}

}  // namespace

void DoorKit::ChatMode() {
  LastProcedure = "ChatMode";
  const bool display_was_on = Time.TimeDisplayOn != 0;
  if (display_was_on) Time.TimeDisplayOn = 0;
  const std::vector<int> saved = SaveRegion(*this);

  InText.clear();
  ShowScreen(common::screen::kChatFrame, 0);

  Area sysop{7, 10, 7, kAreaLeft, 14, "\x1B[1;33m", kAreaLeft};
  Area caller{12, 15, 12, kAreaLeft, 11, "\x1B[1;36m", kAreaLeft - 1};

  PrintAt("", caller.row, caller.col, 11, 0, 0);
  machine.screen.SetAttr(0x0B);
  machine.screen.MoveCursor(sysop.row, sysop.col);
  machine.screen.ShowCursor(true);

  for (;;) {
    CheckTime(0, 0);
    CheckCarrier();

    // Wait for a local key or a byte from the caller. The checks above also
    // run once a second while nobody types, so a dropped carrier or the end
    // of the caller's time is noticed during a silent chat too.
    const std::string key = machine.keyboard.ReadKey();
    InText.clear();
    if (key.empty() && !(LocalMode == 0 && SerialDataWaiting())) {
      machine.waiter.Wait(1.0);
      continue;
    }
    if (LocalMode == 0) InText = SerialPort();

    if (key == "\x1B") break;
    if (key == "\b") {
      RubOut(*this, sysop);
      continue;
    }
    // The caller's rub-out: backspace, bell, or the DEL many terminals send.
    if (InText == "\a" || InText == "\b" || InText == "\x7F") {
      RubOut(*this, caller);
      continue;
    }
    if (InText.size() == 1 && Typed(static_cast<unsigned char>(InText[0]))) {
      Place(*this, caller, static_cast<unsigned char>(InText[0]));
    }
    if (key.size() == 1 && Typed(static_cast<unsigned char>(key[0]))) {
      Place(*this, sysop, static_cast<unsigned char>(key[0]));
    }
  }

  RestoreRegion(*this, saved);
  // The idle time-out counts from the end of the chat, on the same rounded
  // clock as the input routine.
  LastKeyTime = static_cast<int>(common::RoundNumber(Now(), -2147483647L, 2147483647L));
  if (display_was_on) Time.TimeDisplayOn = -1;
}

}  // namespace lt::doorkit
