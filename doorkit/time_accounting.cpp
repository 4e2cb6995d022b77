// Time accounting: the caller's allowance becomes an end time on the
// seconds-since-midnight clock; the minutes left are shown on the sysop's
// status line and the game's screen, the warning is raised under four
// minutes, the visit ends when the time is up, and the sysop adds or takes
// minutes. Also the pause that the whole door uses.

#include <algorithm>
#include <string>

#include "common/config_file.h"
#include "common/screen_numbers.h"
#include "doorkit/door_kit.h"
#include "doorkit/start_up_failure.h"

namespace lt::doorkit {

namespace {

// How long the time-up screen stays before the visit closes.
constexpr double kTimeUpPause = 4.0;

constexpr int kMargin = 5;            // taken off every allowance; kept before midnight
constexpr int kMaxMinutes = 99;
constexpr int kIncreaseLimit = 5880;  // F1 works only below 98 minutes left
constexpr int kStep = 60;             // seconds per F1 / F2
constexpr int kWarnMinutes = 4;
constexpr double kWakeMargin = 0.001;

int RoundInt(double value) {
  return static_cast<int>(common::RoundNumber(value, -2147483647L, 2147483647L));
}

// Division rounded towards minus infinity: -1 second is -1 minute.
int FloorDiv(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

void DoorKit::SetTimes(int& minutes) {
  LastProcedure = "SetTimes";
  ErrorStage = StageNumber(StartUpStage::kStart);  // from here on a failure shows screen 17
  if (minutes > kMaxMinutes) minutes = kMaxMinutes;
  // Far below any real allowance; keeps the arithmetic inside int.
  const int allowance = std::max(minutes, -32768);
  const double clock = Now();
  Time.SecondsLeft = allowance * 60 - kMargin;
  const int to_midnight = RoundInt(kSecondsPerDay - clock - kMargin);
  if (to_midnight < Time.SecondsLeft && Config.MultiNode) {
    // A multi-node visit never runs past midnight.
    Time.MinutesToMidnight = RoundInt(to_midnight / 60.0);
    Time.SecondsLeft = to_midnight;
    Time.VisitEnd = kSecondsPerDay - kMargin;
  } else {
    Time.MinutesToMidnight = 0;
    Time.VisitEnd = RoundInt(clock + Time.SecondsLeft);
  }
  Time.VisitStart = RoundInt(clock);
}

void DoorKit::CheckTime(int force, int no_warning) {
  platform::TextScreen& screen = machine.screen;
  int now = RoundInt(Now());
  if (!Config.MultiNode && now < Time.VisitStart) now += kSecondsPerDay;  // past midnight
  Time.SecondsLeft = Time.VisitEnd - now;
  Time.MinutesLeft = FloorDiv(Time.SecondsLeft, 60);
  // Output the caller stops taking holds the visit no longer than its time.
  if (Line.PortOpen == -1 && LocalMode == 0) machine.line.SetSendDeadline(Time.SecondsLeft);
  if (force == 0 && Time.MinutesLeft == Time.ShownMinutes) return;
  Time.ShownMinutes = Time.MinutesLeft;

  if (Time.SecondsLeft <= 0) {
    ExitReason = exit_reason::kTimeLimitExceeded;
    // During start-up the end is only noted; the first check once the game
    // runs ends the visit.
    if (RunPhase == 2) {
      ShowScreen(common::screen::kTimeUp, 1);
      // The closing routine clears the screen at once: let the caller read
      // why the visit ends (a key cuts the pause short).
      TimeDelay(kTimeUpPause, -1);
      ExitGame();
    }
  }

  const int saved_fg = CurrentForeground;
  const int saved_bg = CurrentBackground;
  const int saved_row = screen.CursorRow();
  const int saved_col = screen.CursorCol();

  // The sysop's status line: a five-character field after "Time:".
  std::string field = (Time.MinutesLeft >= 0 ? " " : "") + std::to_string(Time.MinutesLeft);
  field.resize(5, ' ');
  StatusLineWrite(77, field);

  if (Time.TimeDisplayOn != 0) {
    if (RunPhase == 2 && Time.TimeUsedRow != 0) {
      PrintAt(std::to_string(RoundInt((now - Time.VisitStart) / 60.0)) + " ", Time.TimeUsedRow,
              Time.TimeUsedCol, Time.TimeColorFg, Time.TimeColorBg, 0);
      // A blank after a one-digit figure wipes the last digit of a longer one.
      PrintAt(std::to_string(Time.MinutesLeft) + (Time.MinutesLeft < 10 ? " " : ""),
              Time.TimeLeftRow, Time.TimeLeftCol, Time.TimeColorFg, Time.TimeColorBg, 0);
    }
    if (Time.MinutesLeft < kWarnMinutes && no_warning == 0) Time.TimeWarning = -1;
  }

  // Cursor and colours back where they were, on both screens.
  screen.MoveCursor(saved_row, saved_col);
  screen.ShowCursor(true);
  CurrentForeground = saved_fg;
  CurrentBackground = saved_bg;
  PrintAt("", saved_row, saved_col, saved_fg, saved_bg, 0);
}

void DoorKit::IncreaseTime() {
  LastProcedure = "IncreaseTime";
  const double clock = Now();
  const int limit = RoundInt(kSecondsPerDay - clock - (Config.MultiNode ? kMargin : 0));
  if (Time.SecondsLeft < limit && Time.SecondsLeft < kIncreaseLimit) {
    ++Time.MinutesLeft;
    Time.SecondsLeft += kStep;
    Time.VisitEnd += kStep;
    LastKeyTime = RoundInt(clock);
  }
  CheckTime(-1, -1);
}

void DoorKit::DecreaseTime() {
  LastProcedure = "DecreaseTime";
  if (Time.SecondsLeft > kStep) {
    --Time.MinutesLeft;
    Time.SecondsLeft -= kStep;
    Time.VisitEnd -= kStep;
    LastKeyTime = RoundInt(Now());
  }
  CheckTime(-1, 0);
}

void DoorKit::TimeDelay(double seconds, int abortable) {
  LastProcedure = "TimeDelay";
  if (abortable != 0) FlushKeys();  // keys typed earlier do not cut the pause short

  // The pause is measured on the clock read across midnight: a reading
  // below the previous one means the day has turned.
  double previous = Now();
  double day = 0;
  const double target = previous + seconds;
  for (;;) {
    const double clock = Now();
    if (clock < previous) day += kSecondsPerDay;
    previous = clock;
    const double left = target - (clock + day);
    if (!(left > 0)) return;  // also for a pause of NaN seconds
    // A caller who hangs up ends the visit from inside any pause.
    if (LocalMode == 0) CheckCarrier();
    if (abortable != 0) {
      // With a caller on line the local key is read and dropped: only the
      // caller's key ends the pause; in local mode the local key does.
      InText = machine.keyboard.ReadKey();
      if (LocalMode == 0) InText = SerialPort();
      if (!InText.empty()) return;
      machine.waiter.Wait(left + kWakeMargin);
    } else {
      machine.waiter.Sleep(left);
    }
  }
}

}  // namespace lt::doorkit
