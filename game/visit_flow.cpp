// One caller's visit, from the door kit's start-up to the closing routine:
// the settings, the opening picture and daily check, the title menu, today's
// game, the make-up and play-ahead days after it, game over, and the exit.

#include <cctype>
#include <cstdint>
#include <string>

#include "common/config_file.h"
#include "common/screen_numbers.h"
#include "doorkit/key_tokens.h"
#include "doorkit/start_up_failure.h"
#include "game/game.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"

namespace lt::game {

namespace {

using doorkit::kFilterDigits;
using doorkit::kFilterLetters;
using doorkit::kFilterLettersDigits;

// Reasons that end a visit before anything was played keep the records as
// they were.
bool UpdatesRecords(int reason) {
  using namespace doorkit::exit_reason;
  return reason != kAlreadyPlayed && reason != kQuitBeforePlaying && reason != kAnsiAborted &&
         reason != kDeclinedTimeAdjustment;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// ------------------------------------------------------------------ helpers

namespace {

// Writes one piece of text at (row, col), or at the cursor when row < 1.
void Say(doorkit::DoorKit& door, int row, int col, int fg, int bg, std::string text,
         int newline = 0) {
  if (row > 0) {
    door.PrintAt(text, row, col, fg, bg, newline);
  } else {
    door.PrintHere(text, fg, bg);
  }
}

void ClearScreen(doorkit::DoorKit& door) { door.PrintAt("", 1, 1, 16, 0, 0); }

// Waits for Y or N (either case); every other key is ignored without a word.
bool AskYesNo(doorkit::DoorKit& door) {
  for (;;) {
    door.GetKey(kFilterLetters);
    const std::string key = Upper(door.InText);
    if (key == "Y") return true;
    if (key == "N") return false;
  }
}

// " [Y]es / [N]o" with the letters in `letter_fg`, brackets in yellow.
void SayYesNo(doorkit::DoorKit& door, int letter_fg) {
  Say(door, -1, -1, 14, -1, " [");
  Say(door, -1, -1, letter_fg, -1, "Y");
  Say(door, -1, -1, 14, -1, "]es / [");
  Say(door, -1, -1, letter_fg, -1, "N");
  Say(door, -1, -1, 14, -1, "]o");
}

}  // namespace

// -------------------------------------------------------------------- entry

void Game::Run() {
  door.StartUp();
  RemoveLeftovers();
  door.RunPhase = 2;
  door.Time.TimeDisplayOn = 0;

  ReadGameSettings();
  SeedRandom();

  door.DisplayAnsAsc();
  DailyCheck();
  TitleMenu();
  FindPlayer();
  FirstDay();
  // FirstDay ends the visit on every path; nothing comes back here.
  door.ExitGame();
}

void Game::SeedRandom() {
  Random.seed(static_cast<std::uint32_t>(door.machine.clock.Seconds() * 1000.0));
}

void Game::ReadGameSettings() {
  const platform::Share share =
      door.Config.MultiNode ? platform::Share::kRead : platform::Share::kNone;
  door.LastProcedure = "ReadGameSettings";
  std::vector<std::string> lines;
  // Still before the game: a configuration that cannot be read, or one made
  // short since start-up read it, is a visit that could not start.
  const std::string unreadable = door.ConfigFileName + " in " + platform::CurrentDirectory() +
                                 " could not be read: check that the door may read it";
  doorkit::InStage(doorkit::StartUpStage::kNone, unreadable, [&] {
    door.RetryShared([&] { lines = platform::ReadLines(door.ConfigFileName, share); });
  });
  common::GameSettings settings;
  doorkit::InStage(doorkit::StartUpStage::kNone,
                   lines.size() < common::kConfigLines
                       ? doorkit::ShortConfigurationProblem(door, lines.size())
                       : unreadable,
                   [&] { settings = common::ParseGameSettings(lines); });
  ExtraGamesPerDay = settings.ExtraGamesPerDay;
  AheadFromDay = settings.AheadFromDay;
  AheadFromSetting = AheadFromDay;
}

// ------------------------------------------------------- the first day

void Game::FirstDay() {
  if (TodayAvailable == -1) {
    PlayBoard();
    AfterGame();
    return;
  }
  ExtraVisit = -1;
  if (ExtraGamesPerDay <= Player.ExtraGamesToday) {
    ShowOnceADay();
  } else if (MissedDays > 0) {
    ClearScreen(door);
    Say(door, 21, 15, 14, 0, "You've Played Today, But Have Missed Days Available");
    AfterGame();
  } else if (DaysAhead > 0 && Today >= AheadFromDay) {
    ClearScreen(door);
    Say(door, 21, 18, 14, 0, "You've Played Today, But Can Play Days Ahead");
    AfterGame();
  } else {
    ShowOnceADay();
  }
}

// ------------------------------------------- after a game: extra days

void Game::AfterGame() {
  for (;;) {
    SavePlayer();

    if (MissedDays > 0) {
      AheadFromDay = 32;  // only missed days while any remain
    } else if (Today < AheadFromDay || DaysAhead <= 0) {
      GameOver(-1);
    }
    if (ExtraGamesThisVisit >= ExtraGamesPerDay) GameOver(-1);
    if (Player.ExtraGamesToday >= ExtraGamesPerDay) GameOver(-1);

    if (ExtraVisit == 0) {
      door.PrintHere(-1, 0);
      door.ClearLine(18, 1, 19);
      Say(door, 19, 15, 14, 0, "Check For ");
      Say(door, -1, -1, 15, -1, "Missed ");
      Say(door, -1, -1, 14, -1, "Or ");
      Say(door, -1, -1, 15, -1, "Play Ahead ");
      Say(door, -1, -1, 14, -1, "Days ?");
      Say(door, -1, -1, 14, -1, " [");
      Say(door, -1, -1, 6, -1, "Y");
      Say(door, -1, -1, 14, -1, "]es / [");
      Say(door, -1, -1, 6, -1, "N");
      Say(door, -1, -1, 14, -1, "]o");
      if (!AskYesNo(door)) GameOver(-1);
      ClearScreen(door);
    }

    door.Time.TimeDisplayOn = 0;
    if (Today >= AheadFromDay) {
      LastSelectableDay = door.DaysInMonth();
      AheadMode = -1;
    } else {
      LastSelectableDay = Today;
      AheadMode = 0;
    }

    ShowCalendar(AheadMode);
    if (MissedDays > 0) {
      Say(door, 17, 24, 14, 0, "Make-Up Missed Days?");
    } else {
      Say(door, 17, 26, 14, 0, "Play Days Ahead?");
    }
    SayYesNo(door, 15);
    if (!AskYesNo(door)) {
      if (ExtraVisit == -1) {
        door.ExitReason = doorkit::exit_reason::kAlreadyPlayed;
        door.ExitGame();
      }
      // The question goes; the calendar stays above the game-over line.
      Say(door, 17, 24, -1, 0, std::string(33, ' '));
      GameOver(0);
    }

    ExtraVisit = 0;
    Say(door, 19, 4, -1, 0, std::string(33, ' '));
    Say(door, 19, 30, 14, -1, "Enter Day Number:");

    for (;;) {
      int col = 48;
      door.OutText.clear();
      door.GetInput(19, col, 15, 0, 4, kFilterDigits, 1);
      // A sysop's chat ended the entry: the chat has put the calendar back,
      // and the field is drawn afresh by the next read. (Taken as a number the
      // token would be 0 and end the visit.)
      if (door.InText == doorkit::key_token::kEndChat) continue;
      // The field takes at most four digits, so the value always fits.
      int day = 0;
      for (char c : door.InText) {
        if (c >= '0' && c <= '9') day = day * 10 + (c - '0');
      }
      if (day <= 0) door.ExitGame();  // ExitReason is still 0: records are kept
      if (day > LastSelectableDay || day > static_cast<int>(Player.PlayMap.size()) ||
          Player.PlayMap[static_cast<std::size_t>(day - 1)] != 'O') {
        Say(door, 19, 48, -1, 0, "  ");
        continue;
      }
      Player.PlayMap[static_cast<std::size_t>(day - 1)] = 'X';
      AheadFromDay = AheadFromSetting;
      PlayDay = day;
      if (Today > day) {
        --MissedDays;
      } else {
        --DaysAhead;
      }
      Misses = 0;
      ++Player.DaysPlayed;
      ++Player.ExtraGamesToday;
      ++ExtraGamesThisVisit;
      PlayBoard();  // stores the day once its puzzle has loaded
      break;  // and the after-game choice once more
    }
  }
}

// ------------------------------------------------------------- title menu

void Game::TitleMenu() {
  struct Panel {
    int top, left, bottom, right, lines;
  };
  static constexpr Panel kPanels[] = {
      {4, 23, 11, 37, 1},  {4, 38, 11, 49, -1},  {4, 50, 11, 62, 1},
      {12, 23, 20, 37, -1}, {12, 38, 20, 49, 1}, {12, 50, 20, 62, -1},
  };
  for (;;) {
    door.ShowScreen(common::screen::kOpeningMenu, -1);
    bool redraw = false;
    while (!redraw) {
      door.GetKey(kFilterLettersDigits);
      const std::string key = Upper(door.InText);
      if (key == "1") {
        for (int pass = 0; pass < 9; ++pass) {
          for (const Panel& p : kPanels) door.Scroll(p.top, p.left, p.bottom, p.right, p.lines, 7);
          door.TimeDelay(0.05, 0);
        }
        return;
      }
      if (key == "2") {
        ShowScoreBoard();
      } else if (key == "3") {
        door.ViewHelp(9, 65);
      } else if (key == "4") {
        ConfirmQuitBeforePlay();
      } else if (key == "5") {
        door.DisplayMode = door.DisplayMode == 1 ? 2 : 1;
      } else {
        continue;  // no redraw for other keys
      }
      redraw = true;
    }
  }
}

void Game::ConfirmQuitBeforePlay() {
  for (int row = 10; row <= 17; ++row) Say(door, row, 28, -1, 0, std::string(25, ' '));
  Say(door, 12, 30, 15, -1, "Do you really want to");
  Say(door, 13, 30, -1, -1, "quit before you play?");
  Say(door, 15, 30, -1, -1, "Choose [Y]es or [N]o ");
  if (AskYesNo(door)) {
    ClearScreen(door);
    door.ExitReason = doorkit::exit_reason::kQuitBeforePlaying;
    door.ExitGame();
  }
}

void Game::ShowOnceADay() {
  ClearScreen(door);
  const std::string lower_half(34, '\xDC');
  const std::string upper_half(34, '\xDF');
  Say(door, 10, 22, 7, 6, " " + lower_half + " ");
  Say(door, 11, 22, 7, 6, " \xDB");
  Say(door, -1, -1, 7, 0, std::string(11, ' '));
  Say(door, -1, -1, 14, 0, door.GameTitle);
  Say(door, -1, -1, 7, 0, std::string(11, ' '));
  Say(door, -1, -1, 7, 6, "\xDB ");
  Say(door, 12, 22, 7, 6, " " + upper_half + " ");
  Say(door, 14, 20, 15, 0, "This Game May Only Be Played Once A Day");
  if (ExtraGamesPerDay <= Player.ExtraGamesToday) {
    Say(door, 16, 18, 14, 0, "You've Played Today And Used All Extra Days");
  } else {
    Say(door, 16, 16, 14, 0, "And You Have No Missed Days Or Can't Play Ahead");
  }
  door.TimeDelay(5.0, -1);
  door.ExitReason = doorkit::exit_reason::kAlreadyPlayed;
  door.ExitGame();
}

// ------------------------------------------------------------ the end

void Game::GameOver(int clear_row_18) {
  SavePlayer();
  door.Time.TimeDisplayOn = 0;
  door.PrintHere(-1, 0);
  if (clear_row_18 != 0) door.ClearLine(18, 1, 18);
  door.ClearLine(19, 1, 19);
  Say(door, 19, 20, 14, 0, "Game Over ");
  Say(door, -1, -1, 6, -1, "/ ");
  Say(door, -1, -1, 14, -1, "View Score Board [");
  Say(door, -1, -1, 15, -1, "Y");
  Say(door, -1, -1, 14, -1, "]es / [");
  Say(door, -1, -1, 15, -1, "N");
  Say(door, -1, -1, 14, -1, "]o");
  if (AskYesNo(door)) ShowScoreBoard();
  ClearScreen(door);
  door.ExitReason = doorkit::exit_reason::kNormalExit;
  door.ExitGame();
}

void Game::ExitGame() {
  if (!UpdatesRecords(door.ExitReason)) {
    ClearScreen(door);
  } else {
    if (door.ExitReason != doorkit::exit_reason::kCarrierDropped) ClearScreen(door);
    Say(door, 1, 1, 14, 0, "Updating ");
    Say(door, -1, -1, 15, -1, "Records");
    Say(door, -1, -1, 14, -1, " & ");
    Say(door, -1, -1, 15, -1, "Bulletins");
    Say(door, -1, -1, 12, -1, ".....");
    SavePlayer();
  }
  Say(door, 3, 1, 14, 0, "Closing the ");
  Say(door, -1, -1, 12, -1, door.Config.BbsType);
  Say(door, -1, -1, 14, -1, " Door and Returning to ");
  Say(door, -1, -1, 15, -1, door.Config.BbsName);
  Say(door, -1, -1, 14, -1, "...");
  Say(door, 5, 1, 7, -1, "Please Wait...", 1);
  int reason = door.ExitReason;
  door.UserLogOff(reason);
  // The bulletins last: the visit is saved and logged whatever becomes of
  // them, and a failure is the sysop's to read in the error file.
  if (UpdatesRecords(reason)) {
    try {
      WriteBulletins();
    } catch (const platform::BasicError& e) {
      ReportBulletinFailure(e);
    }
  }
  door.CloseCommPort();
}

void Game::ShowTimeWarning() {
  door.Time.TimeWarning = 0;
  if (door.Time.TimeDisplayOn != -1) return;
  Say(door, 8, 25, 12, 0, " Warning ! ");
  Say(door, -1, -1, -1, -1, "\a");
  Say(door, -1, -1, 15, -1, std::to_string(door.Time.MinutesLeft));
  Say(door, -1, -1, -1, -1, "\a");
  Say(door, -1, -1, 14, -1, " Minutes Remaining ");
  Say(door, -1, -1, -1, -1, "\a");
  door.TimeDelay(3.0, -1);
  Say(door, 8, 25, 6, 0, std::string(31, '\xB1'));
}

}  // namespace lt::game
