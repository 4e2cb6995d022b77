// The month calendar on which a caller picks a make-up or play-ahead day:
// rows 3 to 18, drawn over whatever the screen holds (the caller of it has
// cleared the screen or put a message in row 21).

#include <string>

#include "common/config_file.h"
#include "game/game.h"

namespace lt::game {

namespace {

// Box characters of the PC character set.
constexpr char kDoubleDownRight = '\xC9';      // top-left corner
constexpr char kDoubleHorizontal = '\xCD';
constexpr char kDoubleDownSingle = '\xD1';     // T, single line down
constexpr char kDoubleDownLeft = '\xBB';       // top-right corner
constexpr char kDoubleVertical = '\xBA';
constexpr char kDoubleSingleDownRight = '\xD6';  // single horizontal, double down
constexpr char kDoubleSingleDownLeft = '\xB7';
constexpr char kSingleHorizontal = '\xC4';
constexpr char kSingleVertical = '\xB3';
constexpr char kDoubleVerticalLeft = '\xB6';   // double vertical, single line left
constexpr char kDoubleVerticalRight = '\xC7';  // double vertical, single line right
constexpr char kSingleCross = '\xC5';
constexpr char kSingleUp = '\xC1';             // single T pointing up
constexpr char kSingleUpLeft = '\xD9';         // bottom-right corner, single
constexpr char kDoubleUpRight = '\xC8';        // bottom-left corner
constexpr char kDoubleUpHorizontal = '\xCA';
constexpr char kDoubleUpLeft = '\xBC';         // bottom-right corner

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// Seven groups of five `fill`, separated by `separator`: 41 characters.
std::string Cells(char fill, char separator) {
  std::string s;
  for (int i = 0; i < 7; ++i) {
    if (i > 0) s += separator;
    s += Repeat(fill, 5);
  }
  return s;
}

// The week row's border line (rows 6, 8, 10, 12, 14) and a week row's day
// line (rows 7, 9, 11, 13), 51 characters each.
std::string BorderLine() {
  return std::string(1, kDoubleVertical) + "   " + kDoubleVerticalRight +
         Cells(kSingleHorizontal, kSingleCross) + kDoubleVerticalLeft + "   " + kDoubleVertical;
}

std::string DayLine() {
  return std::string(1, kDoubleVertical) + "   " + kDoubleVertical + Cells(' ', kSingleVertical) +
         kDoubleVertical + "   " + kDoubleVertical;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Weekday of the first of month m of year y, 0 = Sunday: the first of January
// 1899 was a Sunday.
int FirstWeekday(int y, int m) {
  static constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  long s = 0;
  for (int year = 1899; year < y; ++year) s += IsLeapYear(year) ? 2 : 1;
  if (m >= 1 && m <= 12) s += kDaysBefore[m - 1];
  if (IsLeapYear(y) && m > 2) s += 1;
  return static_cast<int>(((s % 7) + 7) % 7);
}

// First row of the month name written down column 17, by its length.
int MonthNameTop(std::size_t length) {
  int t = 3;
  if (length <= 3) {
    t = 6;
  } else if (length <= 5) {
    t = 5;
  } else if (length <= 8) {
    t = 4;
  }
  return 3 + t + 1;
}

}  // namespace

void Game::ShowCalendar(int ahead_mode) {
  const auto say = [this](int row, int col, int fg, int bg, std::string text) {
    door.PrintAt(text, row, col, fg, bg, 0);
  };
  const auto here = [this](int fg, int bg, std::string text) { door.PrintHere(text, fg, bg); };

  const std::string date = door.machine.clock.Date();
  const int year = common::IntegerValue(date.substr(6, 4));
  int month = common::IntegerValue(date.substr(0, 2));
  const int days = door.DaysInMonth();

  // The frame.
  say(3, 21, 15, 0, "Sun   Mon   Tue   Wed   Thu   Fri   Sat");
  say(4, 19, 6, 0,
      std::string(1, kDoubleDownRight) + Cells(kDoubleHorizontal, kDoubleDownSingle) +
          kDoubleDownLeft);
  say(5, 15, -1, -1,
      std::string(1, kDoubleSingleDownRight) + Repeat(kSingleHorizontal, 3) + kDoubleVerticalLeft +
          Cells(' ', kSingleVertical) + kDoubleVerticalRight + Repeat(kSingleHorizontal, 3) +
          kDoubleSingleDownLeft);
  const std::string border = BorderLine();
  const std::string day_line = DayLine();
  say(6, 15, -1, -1, border);
  say(7, 15, -1, -1, day_line);
  static constexpr const char* kStatus[6] = {"S ", "T ", "A ", "T ", "U ", "S "};
  for (int i = 0; i < 6; ++i) {
    const int row = 8 + i;
    say(row, 15, -1, -1, (i % 2 == 0 ? border : day_line).substr(0, 48));
    here(15, -1, kStatus[i]);
    here(6, -1, std::string(1, kDoubleVertical));
  }
  std::string last_border = border;
  // The second to sixth crossings become T pieces: only the Sunday cell goes on.
  int crossing = 0;
  for (char& c : last_border) {
    if (c == kSingleCross && ++crossing >= 2) c = kSingleUp;
  }
  say(14, 15, -1, -1, last_border);
  say(15, 15, -1, -1,
      std::string(1, kDoubleVertical) + "   " + kDoubleVertical + "     " + kSingleVertical);
  here(12, -1, " O");
  here(15, -1, "=");
  here(11, -1, "Playable");
  here(12, -1, " X");
  here(15, -1, "=");
  here(11, -1, "Played");
  here(12, -1, " U");
  here(15, -1, "=");
  here(11, -1, "Unplayable");
  here(6, -1, std::string("  ") + kDoubleVertical + "   " + kDoubleVertical);
  say(16, 15, -1, -1,
      std::string(1, kDoubleVertical) + "   " + kDoubleVerticalRight + Repeat(kSingleHorizontal, 5) +
          kSingleUpLeft);
  here(15, -1, "  ## ");
  here(3, -1, "Make-Up Days Allowed Per Day  ");
  here(6, -1, std::string(1, kDoubleVertical) + "   " + kDoubleVertical);
  say(17, 15, -1, -1,
      std::string(1, kDoubleVertical) + "   " + kDoubleVertical + Repeat(' ', 41) + kDoubleVertical +
          "   " + kDoubleVertical);
  say(18, 15, -1, -1,
      std::string(1, kDoubleUpRight) + Repeat(kDoubleHorizontal, 3) + kDoubleUpHorizontal +
          Repeat(kDoubleHorizontal, 41) + kDoubleUpHorizontal + Repeat(kDoubleHorizontal, 3) +
          kDoubleUpLeft);

  // The month's name down the left-hand column.
  const std::string name = common::UpperCase(door.MonthName(month));
  const int top = MonthNameTop(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    say(top + static_cast<int>(i), 17, 15, 0, std::string(1, name[i]));
  }

  // The extra games allowed per day, over the "##".
  say(16, 28, -1, -1,
      (ExtraGamesPerDay <= 9 ? "0" : "") + std::to_string(ExtraGamesPerDay));

  // The days. A state that is neither playable nor played (days ahead when
  // they may not be chosen, or an unreadable mark) is unplayable.
  int row = 5;
  int col = 20 + 6 * FirstWeekday(year, month);
  for (int d = 1; d <= days; ++d) {
    char state = d <= static_cast<int>(Player.PlayMap.size())
                     ? Player.PlayMap[static_cast<std::size_t>(d - 1)]
                     : 'U';
    if (ahead_mode == 0 && d > Today) state = 'U';
    if (state != 'O' && state != 'X') state = 'U';
    say(row, col, d == Today ? 7 : 15, 0, (d < 10 ? " " : "") + std::to_string(d));
    here(state == 'O' ? 10 : state == 'X' ? 12 : 3, -1, std::string(" ") + state);
    if (col == 56) {
      col = 20;
      row += 2;
    } else {
      col += 6;
    }
  }
}

}  // namespace lt::game
