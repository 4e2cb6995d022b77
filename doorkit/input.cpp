// Keyboard and remote input: one key or a typed line from the sysop's
// keyboard or the caller, while the visit is kept alive and under control
// (carrier, time left, the idle time-out, the sysop's function keys).

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "common/config_file.h"
#include "doorkit/door_kit.h"
#include "doorkit/key_tokens.h"
#include "platform/terminal/scan_codes.h"

namespace lt::doorkit {

namespace {

// A wait ends this much after the moment it waits for, so the check that
// follows sees that moment as passed.
constexpr double kWakeMargin = 0.001;
// FlushKeys takes keys one by one for at most this many passes.
constexpr int kFlushPasses = 256;

int RoundClock(double seconds) {
  return static_cast<int>(common::RoundNumber(seconds, -2147483647L, 2147483647L));
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The upper-cased key must be in the filter's set; filter 0 (or any value not
// listed) takes every key.
bool FilterAccepts(int filter, char key) {
  static constexpr std::string_view kSets[] = {
      "",
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ ",
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ ",
      "0123456789",
  };
  if (filter < 1 || filter > 3) return true;
  return kSets[filter].find(Upper(key)) != std::string_view::npos;
}

// The local cursor and editing keys (second character of "\0" + scan code,
// upper-cased), which become tokens in local mode.
std::string_view LocalKeyToken(char code) {
  switch (code) {
    case platform::scan::kRight: return key_token::kArrowRight;
    case platform::scan::kLeft: return key_token::kArrowLeft;
    case platform::scan::kUp: return key_token::kArrowUp;
    case platform::scan::kDown: return key_token::kArrowDown;
    case platform::scan::kHome: return key_token::kHome;
    case platform::scan::kEnd: return key_token::kEnd;
    case platform::scan::kPgUp: return key_token::kPageUp;
    case platform::scan::kPgDn: return key_token::kPageDown;
    case platform::scan::kIns: return key_token::kInsert;
    case platform::scan::kDel: return key_token::kDelete;
    default: return {};
  }
}

}  // namespace

bool DoorKit::SysopKey(char code, bool with_toggle) {
  switch (code) {
    case platform::scan::kF1:
      IncreaseTime();
      return true;
    case platform::scan::kF2:
      DecreaseTime();
      return true;
    case platform::scan::kF7:  // and Ctrl-F4, "a" upper-cased
      ChatEnded = -1;
      ChatMode();
      return true;
    case platform::scan::kF10:  // and Ctrl-F7, "d" upper-cased
      ExitReason = exit_reason::kForcedOffBySysop;
      ForceUserOff();
    case platform::scan::kAltK:
      if (!with_toggle) return false;
      ToggleKeyBoard();
      return true;
    default:
      return false;
  }
}

// What GetInput keeps while a field is being typed into.
struct DoorKit::InputField {
  InputField(int row_, int& col_, int fg_, int bg_, int max_len_, int filter_, int echo_)
      : row(row_), col(col_), fg(fg_), bg(bg_), max_len(max_len_), filter(filter_), echo(echo_) {}

  int row;
  int& col;  // the caller's variable; moves with the typing
  int fg;
  int bg;
  int max_len;
  int filter;
  int echo;
  bool line_mode = max_len > 1;  // a typed line, not one key
  std::string typed;          // T
  int count = 0;              // N
  bool default_shown = false; // D
  // The default was just wiped: the caller's cursor stands after the blanks,
  // so the next echo carries its position whatever the echo mode.
  bool reposition = false;
};

void DoorKit::GetInput(int row, int& col, int fg, int bg, int max_len, int filter, int echo) {
  InputField field(row, col, fg, bg, max_len, filter, echo);
  StartInputField(field);
  for (;;) {
    const double now = Now();
    const double idle = IdleSeconds(now);
    KeepVisitAlive(idle);
    if (ChatEnded == -1) {
      ChatEnded = 0;
      InText = key_token::kEndChat;
      return;
    }
    std::string key;
    switch (TakeNextKey(field.line_mode, key)) {
      case KeyTaken::kAnswer:
        return;
      case KeyTaken::kNothing:
        WaitForInput(now, idle);
        continue;
      case KeyTaken::kDropped:
        continue;
      case KeyTaken::kKey:
        break;
    }
    LastKeyTime = RoundClock(Now());
    if (EditLine(field, key)) return;
  }
}

void DoorKit::StartInputField(InputField& f) {
  platform::TextScreen& screen = machine.screen;
  ChangeColor(f.fg, f.bg);

  // What the caller left in OutText decides how the field starts; it is
  // used up here.
  std::string given = std::exchange(OutText, std::string());
  if (!given.empty() && f.row > 0) {
    // A default answer, shown in a field of the full width.
    f.default_shown = true;
    f.typed = given;
    if (static_cast<int>(given.size()) < f.max_len) {
      given.resize(static_cast<std::size_t>(f.max_len), ' ');
    }
    PrintAt(given, f.row, f.col, -1, -1, -1);
    f.count = static_cast<int>(f.typed.size());
    f.col += f.count;
    screen.MoveCursor(f.row, f.col);
    screen.ShowCursor(true);
    PrintAt("", f.row, f.col, f.fg, f.bg, 0);
  } else if (!given.empty()) {
    PrintAt(given, -1, -1, -1, -1, -1);  // a prompt at the cursor
  } else if (f.max_len > 1) {
    // A blank field; both cursors back to its start.
    PrintAt(std::string(static_cast<std::size_t>(f.max_len), ' '), f.row, f.col, f.fg, f.bg, 0);
    PrintAt("", f.row, f.col, f.fg, f.bg, 0);
    screen.ShowCursor(true);
  }

  LastKeyTime = RoundClock(Now());

  // Local keys typed before the call are thrown away; the sysop's function
  // keys among them are still obeyed. The caller's typed-ahead keys stay, and
  // so do the sysop's where the caller asked for that (the puzzle board).
  if (KeepLocalTypeAhead != -1) {
    platform::Keyboard& keyboard = machine.keyboard;
    for (std::string key = keyboard.ReadKey(); !key.empty(); key = keyboard.ReadKey()) {
      if (key.size() >= 2) SysopKey(Upper(key[1]), false);
    }
  }
}

double DoorKit::IdleSeconds(double now) const {
  // LastKeyTime is rounded, so it may lie up to half a second ahead of the
  // clock; a base far ahead means midnight has passed since: the idle time
  // runs on across it.
  double idle = now - LastKeyTime;
  if (idle < -kSecondsPerDay / 2) idle += kSecondsPerDay;
  return idle < 0 ? 0 : idle;
}

void DoorKit::KeepVisitAlive(double idle) {
  if (LocalMode == 0 && idle >= kIdleTimeoutSeconds) {
    PrintAt("", 1, 1, 16, 0, -1);
    PrintAt("No input in ", 1, 1, 15, -1, 0);
    PrintHere(std::to_string(kIdleTimeoutSeconds / 60), 4, -1);
    PrintHere(" minutes! ", 15, -1);
    ExitReason = exit_reason::kNoInputTimeOut;
    ExitGame();
  }

  CheckCarrier();
  CheckTime(0, 0);
  if (Time.TimeWarning != 0) {
    const int saved_fg = CurrentForeground;
    const int saved_bg = CurrentBackground;
    const int saved_row = machine.screen.CursorRow();
    const int saved_col = machine.screen.CursorCol();
    if (hooks != nullptr) {
      hooks->ShowTimeWarning();
    } else {
      Time.TimeWarning = 0;
    }
    // The warning was drawn elsewhere: colours and both cursors go back to
    // where the wait left them (on the board, the highlighted cell).
    CurrentForeground = saved_fg;
    CurrentBackground = saved_bg;
    PrintAt("", saved_row, saved_col, saved_fg, saved_bg, 0);
    machine.screen.ShowCursor(true);
  }
}

DoorKit::KeyTaken DoorKit::TakeNextKey(bool line_mode, std::string& key) {
  key = machine.keyboard.ReadKey();
  if (key.size() >= 2) {
    const char code = Upper(key[1]);
    SysopKey(code, true);
    if (LocalMode != 0) {
      const std::string_view token = LocalKeyToken(code);
      if (!token.empty()) {
        InText = token;
        return KeyTaken::kAnswer;
      }
    }
    return KeyTaken::kDropped;  // any other extended key is dropped
  }
  if (!key.empty()) return KeyTaken::kKey;  // the sysop types for the caller
  if (LocalMode != 0) return KeyTaken::kNothing;
  bool swallowed = false;
  key = ReadCallerKey(line_mode, swallowed);
  // A cursor key inside a typed line, or the terminal's late answer to a
  // position request: the caller is there.
  if (swallowed) {
    LastKeyTime = RoundClock(Now());
    return KeyTaken::kDropped;
  }
  return key.empty() ? KeyTaken::kNothing : KeyTaken::kKey;
}

void DoorKit::WaitForInput(double now, double idle) {
  // Nothing to do until input comes, the rounded clock steps (time left), the
  // idle limit is reached or an Esc's wait runs out.
  double wait = std::floor(now + 0.5) + 0.5 - now;
  if (LocalMode == 0 && idle < kIdleTimeoutSeconds) {
    wait = std::min(wait, kIdleTimeoutSeconds - idle);
  }
  const double esc_wait = CallerKeyDeadline(now);
  if (esc_wait >= 0) wait = std::min(wait, esc_wait);
  machine.waiter.Wait(wait + kWakeMargin);
}

bool DoorKit::EditLine(InputField& f, const std::string& key) {
  if (key.size() > 1) {  // a caller's cursor token: at once, no filter, no echo
    InText = key;
    return true;
  }

  const char c = key[0];
  // Backspace and bell rub out; so does DEL, which many callers' terminals
  // send for their Backspace key.
  if (f.line_mode && (c == '\b' || c == '\a' || c == '\x7F')) {
    f.default_shown = false;
    if (f.typed.empty()) return false;
    f.typed.pop_back();
    --f.count;
    --f.col;
    Write(ScreenWrite().RubOut(LocalBackspace, RemoteBackspace));
    return false;
  }

  if (c == '\r') {
    InText = f.line_mode ? f.typed : key;
    return true;
  }

  if (!FilterAccepts(f.filter, c)) return false;

  if (!f.line_mode) {
    InText = key;
    return true;
  }

  if (f.default_shown) {
    // The first key typed over a default answer wipes it.
    const int len = static_cast<int>(f.typed.size());
    f.count -= len;
    f.col -= len;
    PrintAt(std::string(static_cast<std::size_t>(len), ' '), f.row, f.col, f.fg, f.bg, 0);
    f.typed.clear();
    f.default_shown = false;
    f.reposition = true;
  }
  if (f.count >= f.max_len) return false;  // the field is full

  f.typed += c;
  // The caller's cursor is placed for an echo at a place, or after a wiped
  // default; else it stands after the last character already.
  ScreenWrite echo;
  if (f.row >= 1) {
    const bool placed = f.echo == 1 || f.reposition;
    echo.MoveTo(f.row, f.col, true,
                placed ? ScreenWrite::CallerCursor::kMove : ScreenWrite::CallerCursor::kAlreadyThere);
  } else {
    echo.ShowCursor(true);
  }
  Write(echo.Text(key).CheckingCarrier());
  f.reposition = false;
  ++f.count;
  ++f.col;
  return false;
}

void DoorKit::GetKey(int filter) {
  int col = -1;
  GetInput(-1, col, -1, -1, 1, filter, 0);
}

void DoorKit::FlushKeys() {
  // One key from each side a pass, until the pass finds none (with a caller
  // on line, none from the caller). A caller who never stops sending would
  // keep that going for good: after kFlushPasses the line drops what it holds
  // at that moment, and no more, and the flush is done (the sysop's keyboard
  // is only read that many times).
  for (int pass = 0; pass < kFlushPasses; ++pass) {
    InText.clear();
    CheckCarrier();
    InText = machine.keyboard.ReadKey();
    if (LocalMode == 0) InText = SerialPort();
    if (InText.empty()) return;
  }
  if (LocalMode == 0) {
    held_.clear();
    esc_timing_ = false;
    machine.line.FlushInput();
  }
  InText.clear();
}

void DoorKit::StatusLineWrite(int col, std::string_view text) {
  platform::TextScreen& screen = machine.screen;
  screen.SetWindow(1, 25);
  screen.SetAttr(0x70);
  screen.MoveCursor(24, col);
  screen.ShowCursor(false);
  screen.Write(text);
  screen.SetWindow(1, 23);
}

void DoorKit::ToggleKeyBoard() {
  LastProcedure = "ToggleKeyBoard";
  platform::TextScreen& screen = machine.screen;
  KeyboardFlag = KeyboardFlag != 0 ? 0 : -1;
  const int saved_fg = CurrentForeground;
  const int saved_bg = CurrentBackground;
  const int saved_row = screen.CursorRow();
  const int saved_col = screen.CursorCol();
  StatusLineWrite(64, KeyboardFlag != 0 ? "KeyBrd" : "      ");
  screen.MoveCursor(saved_row, saved_col);
  screen.ShowCursor(true);
  CurrentForeground = saved_fg;
  CurrentBackground = saved_bg;
  PrintAt("", saved_row, saved_col, saved_fg, saved_bg, 0);
}

void DoorKit::ForceUserOff() {
  LastProcedure = "ForceUserOff";
  PrintAt("* ", 12, 24, 14, 0, 0);
  PrintHere("Sysop Forcing You Back To BBS", 15, -1);
  PrintHere(" *", 14, -1);
  machine.screen.SetAttr(0x07);
  UserLogOff(exit_reason::kForcedOffBySysop);
  CloseCommPort();
}

}  // namespace lt::doorkit
