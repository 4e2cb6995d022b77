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

std::string CursorTo(int row, int col) {
  return "\x1B[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

}  // namespace

void DoorKit::ChatMode() {
  LastProcedure = "ChatMode";
  const bool display_was_on = Time.TimeDisplayOn != 0;
  if (display_was_on) Time.TimeDisplayOn = 0;

  // Save the region: attribute and character of every cell, row by row.
  std::vector<int> saved;
  saved.reserve(static_cast<std::size_t>((kBottom - kTop + 1) * (kRight - kLeft + 1) * 2));
  for (int row = kTop; row <= kBottom; ++row) {
    for (int col = kLeft; col <= kRight; ++col) {
      int fg = 0, bg = 0, attr = 0, ch = 0;
      Attribute(row, col, fg, bg, attr, ch);
      saved.push_back(attr);
      saved.push_back(ch);
    }
  }

  InText.clear();
  ShowScreen(common::screen::kChatFrame, 0);

  Area sysop{7, 10, 7, kAreaLeft, 14, "\x1B[1;33m", kAreaLeft};
  Area caller{12, 15, 12, kAreaLeft, 11, "\x1B[1;36m", kAreaLeft - 1};

  PrintAt("", caller.row, caller.col, 11, 0, 0);
  machine.screen.SetAttr(0x0B);
  machine.screen.MoveCursor(sysop.row, sysop.col);
  machine.screen.ShowCursor(true);

  // Rubs out the character before an area's position on both screens.
  auto rub_out = [&](Area& a) {
    if (a.row == a.top && a.col == kAreaLeft) return;
    machine.screen.MoveCursor(a.row, a.col);
    machine.screen.ShowCursor(true);
    machine.screen.Write(LocalBackspace);
    if (LocalMode == 0) machine.line.Send(CursorTo(a.row, a.col) + RemoteBackspace);
    if (a.col == a.back_col) {
      a.row -= 1;
      a.col = kAreaWrapCol;
    } else {
      a.col -= 1;
    }
  };

  // Places one typed character (or Enter) in an area on both screens.
  auto place = [&](Area& a, unsigned char c) {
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
        PrintAt(std::string(43, ' '), row, kAreaLeft, -1, 0, 0);
      }
      a.row = a.top;
      a.col = kAreaLeft;
    }
    if (LocalMode == 0) {
      machine.line.Send(CursorTo(a.row, a.col) + a.sequence + std::string(1, static_cast<char>(c)));
    }
    machine.screen.SetAttr(static_cast<std::uint8_t>(a.fg));
    machine.screen.MoveCursor(a.row, a.col);
    machine.screen.ShowCursor(true);
    machine.screen.Write(std::string(1, static_cast<char>(c)));
    a.col += 1;
  };

  for (;;) {
    CheckTime(0, 0);
    CheckCarrier();

    // Wait for a local key or a byte from the caller. The checks above also
    // run once a second while nobody types, so a dropped carrier or the end
    // of the caller's time is noticed during a silent chat too.
    std::string key = machine.keyboard.ReadKey();
    InText.clear();
    if (key.empty() && !(LocalMode == 0 && SerialDataWaiting())) {
      machine.waiter.Wait(1.0);
      continue;
    }
    if (LocalMode == 0) InText = SerialPort();

    if (key == "\x1B") break;
    if (key == "\b") {
      rub_out(sysop);
      continue;
    }
    // The caller's rub-out: backspace, bell, or the DEL many terminals send.
    if (InText == "\a" || InText == "\b" || InText == "\x7F") {
      rub_out(caller);
      continue;
    }
    if (InText.size() == 1) {
      const auto c = static_cast<unsigned char>(InText[0]);
      if (Printable(c) || c == 13) place(caller, c);
    }
    if (key.size() == 1) {
      const auto c = static_cast<unsigned char>(key[0]);
      if (Printable(c) || c == 13) place(sysop, c);
    }
  }

  // Put the region back on both screens, in its old colours.
  std::size_t i = 0;
  for (int row = kTop; row <= kBottom; ++row) {
    for (int col = kLeft; col <= kRight; ++col) {
      const int attr = saved[i++];
      const int ch = saved[i++];
      const int fg = attr % 16;
      const int bg = (attr - fg) / 16;
      const std::string cell(1, static_cast<char>(ch));
      if (col == kLeft) {
        PrintAt(cell, row, kLeft, fg, bg, 0);
      } else {
        PrintHere(cell, fg, bg);
      }
    }
  }

  // The idle time-out counts from the end of the chat, on the same rounded
  // clock as the input routine.
  LastKeyTime = static_cast<int>(common::RoundNumber(Now(), -2147483647L, 2147483647L));
  if (display_was_on) Time.TimeDisplayOn = -1;
}

}  // namespace lt::doorkit
