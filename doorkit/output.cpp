// Console output and colour: everything the door shows goes out twice, as
// direct writes on the local screen model and as ANSI sequences plus text to
// the caller, so the two screens stay the same.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "common/config_file.h"
#include "common/screen_numbers.h"
#include "doorkit/door_kit.h"
#include "doorkit/error_trap.h"

namespace lt::doorkit {

namespace {

constexpr char kEsc = '\x1B';

// PC colour number -> ANSI sequence (after ESC). PC blue is ANSI 4 and PC red
// ANSI 1 (likewise cyan/brown). Normal-intensity foregrounds start with
// attribute 0, which resets the caller's background too.
constexpr const char* kForeground[16] = {
    "[0;30m", "[0;34m", "[0;32m", "[0;36m", "[0;31m", "[0;35m", "[0;33m", "[0;37m",
    "[1;30m", "[1;34m", "[1;32m", "[1;36m", "[1;31m", "[1;35m", "[1;33m", "[1;37m",
};
constexpr const char* kBackground[8] = {
    "[40m", "[44m", "[42m", "[46m", "[41m", "[45m", "[43m", "[47m",
};
constexpr const char* kClearScreen = "\x1B[2J";

// The longest blank run the cursor-forward code turns into local blanks (the
// range of the 16-bit count the design stores it in).
constexpr long kMaxForwardCount = 32767;
// One step of the PC's seconds-since-midnight clock.
constexpr double kClockTick = 1.0 / 18.2;
// ScrollBox's pause per pass, so that the wipe can be seen.
constexpr double kScrollBoxStep = 0.01;

std::string Sequence(const char* body) { return std::string(1, kEsc) + body; }

// The colours a monochrome caller's screen shows for a PC colour pair.
void FitMonochrome(int& fg, int& bg) {
  if (fg >= 0) {
    if (fg == 0) {
      if (bg != 7) fg = 7;  // 0 on 7 stays: reverse video
    } else if (fg <= 7) {
      fg = 7;
    } else if (fg >= 9 && fg <= 15) {
      fg = 15;
    }
  }
  if (bg >= 0 && bg <= 6) bg = 0;
}

// What a monochrome adapter shows for a PC foreground.
int MonoForeground(int fg) {
  if (fg == 0) return 0;
  if (fg <= 7) return 7;
  if (fg == 8) return 8;
  return 15;
}

// A monochrome local adapter: the local colours once more, reduced. Only
// colours that were really set are reduced; a clear request keeps its
// meaning whatever the background.
void ReduceLocalColours(ScreenWrite& change, int fg, int bg) {
  if (fg >= 0 && fg <= 15) {
    int local_fg = fg;
    int local_bg = bg;
    if (local_bg > 0 && local_bg <= 7) {
      local_fg = 0;  // reverse video
      local_bg = 7;
    }
    change.Foreground(MonoForeground(local_fg));
    if (local_bg >= 0 && local_bg <= 7) change.Background(local_bg == 7 ? 7 : 0);
  } else if (bg >= 0 && bg <= 7) {
    change.Background(bg == 7 ? 7 : 0);
  }
}

}  // namespace

void DoorKit::ChangeColor(int fg, int bg) {
  LastProcedure = "ChangeColor";
  // A monochrome caller gets the colours its screen can show.
  if (DisplayMode == 2) FitMonochrome(fg, bg);
  // A normal-intensity foreground (or a clear) resets the caller's
  // background: send the current one again after it.
  if (fg >= 0 && !(fg >= 8 && fg <= 15) && bg < 0 && CurrentBackground != 0) bg = CurrentBackground;

  const bool sets_fg = fg >= 0 && fg <= 15;
  const bool sets_bg = bg >= 0 && bg <= 7;
  ScreenWrite change;
  std::string f = fg == 16 ? kClearScreen : "";
  std::string b;
  if (sets_fg) {
    change.Foreground(fg);
    CurrentForeground = fg;
    f = Sequence(kForeground[fg]);
  }
  if (sets_bg) {
    change.Background(bg);
    CurrentBackground = bg;
    b = Sequence(kBackground[bg]);
  }
  if (LocalDisplay != 1) ReduceLocalColours(change, fg, bg);
  if (fg == 16) {
    change.ClearWindow().Caller(b + f);  // background first: the caller's screen clears in it
  } else {
    change.Caller(f + b);
  }
  Write(change.CheckingCarrier());
}

void DoorKit::PrintAt(int row, int col, int fg, int bg, int newline) {
  const std::string text = std::exchange(OutText, std::string());
  PrintAt(text, row, col, fg, bg, newline);
}

void DoorKit::PrintHere(int fg, int bg) { PrintAt(-1, -1, fg, bg, 0); }

void DoorKit::PrintAt(std::string_view given, int row, int col, int fg, int bg, int newline) {
  std::string text(given);

  ChangeColor(fg, bg);
  CheckCarrier();

  // With a caller on line a lone bell is neither shown nor sent.
  if (text == "\a" && LocalMode == 0) text.clear();

  ScreenWrite change;
  if (row > 0) change.MoveTo(row, col);
  if (text.size() >= 2 && text[0] == kEsc && text[1] == 'J') {
    // Cursor-forward code: ESC "J" count. The caller's cursor moves on, the
    // local screen gets that many blanks.
    const std::string_view count = std::string_view(text).substr(2);
    const long n = common::RoundNumber(common::NumericValue(count), 0, kMaxForwardCount);
    change.Forward(count, static_cast<int>(n));
  } else {
    change.Text(text);
  }
  if (newline == 1) change.NewLine();
  Write(change);
}

void DoorKit::PrintHere(std::string_view text, int fg, int bg) { PrintAt(text, -1, -1, fg, bg, 0); }

void DoorKit::PlaceCursor(int row, int col, int from_row, int from_col) {
  CheckCarrier();
  Write(ScreenWrite().MoveFrom(from_row, from_col, row, col).SkipEmptySend());
}

void DoorKit::Attribute(int row, int col, int& fg, int& bg, int& attr, int& ch) {
  LastProcedure = "Attribute";
  const platform::Cell cell = machine.screen.At(row, col);
  ch = cell.ch;
  attr = cell.attr;
  fg = attr % 16;
  bg = (attr - fg) / 16;
}

void DoorKit::ClearLine(int first, int col, int last) {
  LastProcedure = "ClearLine";
  // The blanks reach from the column to the end of the row and never beyond.
  const int count = 81 - std::clamp(col, 1, 81);
  OutText.clear();  // whatever it held is lost, also when no row is cleared
  for (int row = first; row <= last; ++row) {
    Write(ScreenWrite().MoveTo(row, col).ClearToEnd(count).CheckingCarrier());
  }
}

void DoorKit::Scroll(int top, int left, int bottom, int right, int lines, int attr) {
  LastProcedure = "Scroll";
  const auto a = static_cast<std::uint8_t>(attr & 0xFF);
  if (lines > 0) {
    machine.screen.ScrollUp(top, left, bottom, right, lines % 256, a);
  } else {
    // -lines of the most negative int does not exist; 256 divides its
    // magnitude, so its count is 0 as well.
    const int count = lines == std::numeric_limits<int>::min() ? 0 : (-lines) % 256;
    machine.screen.ScrollDown(top, left, bottom, right, count, a);
  }
}

void DoorKit::ScrollBox() {
  LastProcedure = "ScrollBox";
  const platform::Cell blank{' ', 0x07};
  for (int pass = 0; pass < 40; ++pass) {
    for (int row = 3; row <= 16; ++row) {
      machine.screen.ShiftLeft(row, 1, 40, blank);
      machine.screen.ShiftRight(row, 41, 80, blank);
    }
    machine.waiter.Sleep(kScrollBoxStep);
  }
}

void DoorKit::ScrollTen() {
  LastProcedure = "ScrollTen";
  static constexpr int kLefts[5] = {1, 17, 33, 49, 65};
  for (int pass = 0; pass < 12; ++pass) {
    for (int box = 0; box < 5; ++box) {
      const int left = kLefts[box];
      const bool upper_down = box % 2 == 0;  // down, up, down, up, down
      Scroll(1, left, 12, left + 15, upper_down ? -1 : 1, 7);
      Scroll(13, left, 23, left + 15, upper_down ? 1 : -1, 7);
    }
    // One step of the PC clock between passes.
    TimeDelay(kClockTick, 0);
  }
  LastProcedure = "ScrollTen";
}

void DoorKit::CheckCarrier() {
  if (Line.PortOpen == 0 || LocalMode != 0) return;
  if (!machine.line.CarrierLost()) return;
  if (machine.line.OutputStalled()) {
    AppendWarning(*this, "Node " + Caller.NodeNumber +
                             ": the caller's terminal took none of the door's output until the "
                             "visit's time was up or for 60 s: the visit ended as a lost carrier");
  }
  // From here on nothing is sent: the rest of the visit is local.
  LocalMode = -1;
  OutText.clear();  // text meant for the caller who has gone
  machine.screen.SetWindow(1, 25);
  ShowScreen(common::screen::kCarrierLost, 1);
  ExitReason = exit_reason::kCarrierDropped;
  ExitGame();
}

// The one routine that changes what the caller sees (screen_write.h).
void DoorKit::Write(const ScreenWrite& change) {
  // The local write always comes before the send.
  change.ApplyLocal(machine.screen);
  if (LocalMode != 0 && !change.to_line_always()) return;
  if (change.checks_carrier()) CheckCarrier();
  if (change.skips_empty_send() && change.CallerBytes().empty()) return;
  machine.line.Send(change.CallerBytes());
}

}  // namespace lt::doorkit
