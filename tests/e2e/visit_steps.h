#pragma once
// The steps of a scripted visit that most end-to-end tests share: from the
// title to the menu, into the board, a perfect game, and the prompts that
// follow. Each step waits for what the caller must see before it answers, and
// reports what it waited for when it does not come.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/door_directory.h"
#include "tests/e2e/perfect_play.h"
#include "tests/e2e/visit_harness.h"

namespace lt::e2e {

// The date most visits happen on: Sunday the 15th of a 31-day month.
inline constexpr const char* kMidMonth = "@2026-03-15 10:00:00";
inline constexpr const char* kMidMonthDate = "03-15-2026";

// Screen markers.
inline constexpr const char* kTitlePrompt = "Press Any Key";        // row 23, start-up
inline constexpr const char* kMenuMarker = "to choose";             // screen 36
inline constexpr const char* kBoardMarker = "]edraw";               // screen 38, row 19
inline constexpr const char* kScoreLine = "You Score ";             // row 19 after a game
inline constexpr const char* kCheckQuestion = "Check For Missed Or Play Ahead Days ?";
inline constexpr const char* kGameOver = "Game Over / View Score Board [Y]es / [N]o";
inline constexpr const char* kScoreBoardEnd = "Press any key to continue...";
inline constexpr const char* kDayPrompt = "Enter Day Number:";
inline constexpr const char* kClosing = "Closing the ";

inline std::string Screen(const DoorRun& run) { return run.Caller().DumpText(); }

// Title screen, any key, opening picture (cut short), menu.
inline ::testing::AssertionResult ToMenu(DoorRun& run) {
  if (!run.WaitForText(kTitlePrompt, 23))
    return ::testing::AssertionFailure() << "no title prompt on row 23:\n" << Screen(run);
  if (!run.SendUntil(" ", [&] { return run.CallerShows(kMenuMarker); }))
    return ::testing::AssertionFailure() << "no opening menu:\n" << Screen(run);
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult ToBoard(DoorRun& run) {
  run.Send("1");
  if (!run.WaitForText(kBoardMarker, 19))
    return ::testing::AssertionFailure() << "no board:\n" << Screen(run);
  return ::testing::AssertionSuccess();
}

// Solves the day's puzzle on the board and cuts the pause after the score
// short; ends when `next` (a row-19 text) is shown.
inline ::testing::AssertionResult PlayPerfect(DoorRun& run, const DoorDirectory& dir, int day,
                                              const std::string& next) {
  const std::string keys = PerfectKeys(dir.Puzzle(day));
  if (keys.empty()) return ::testing::AssertionFailure() << "puzzle of day " << day << " unsolvable";
  run.Send(keys);
  if (!run.WaitForText(kScoreLine, 19))
    return ::testing::AssertionFailure() << "no score after the last letter:\n" << Screen(run);
  if (!run.SendUntil(" ", [&] { return run.CallerShows(next, 19); }))
    return ::testing::AssertionFailure() << "no \"" << next << "\" after the score:\n" << Screen(run);
  return ::testing::AssertionSuccess();
}

// The score line of a perfect game of `letters` letter cells.
inline std::string PerfectScoreLine(int letters) {
  return "You Score " + WithCommas(100LL * letters + 1000) +
         " / 0 Subtracted For 0 Misses And 0 Mistakes / 1000 Bonus.";
}

// Game over: N (no score board), then the door closes.
inline ::testing::AssertionResult EndAtGameOver(DoorRun& run, bool view_board) {
  if (!run.WaitForText(kGameOver, 19))
    return ::testing::AssertionFailure() << "no game-over prompt:\n" << Screen(run);
  run.Send(view_board ? "y" : "n");
  if (view_board) {
    if (!run.WaitForText(kScoreBoardEnd, 21))
      return ::testing::AssertionFailure() << "no score board:\n" << Screen(run);
    run.Send(" ");
  }
  if (!run.WaitExit()) return ::testing::AssertionFailure() << "door still running:\n" << Screen(run);
  return ::testing::AssertionSuccess();
}

// The log's last entry: three lines, or empty when there is none.
inline std::vector<std::string> LastLogEntry(const DoorDirectory& dir) {
  std::vector<std::string> lines = dir.LogLines();
  if (lines.size() < 3) return {};
  return {lines.end() - 3, lines.end()};
}

inline std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  std::size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

}  // namespace lt::e2e
