#pragma once
// A game on a test door, a small screen library and a quote file in a fresh
// directory, and a scripted caller for the board.
//
// The caller types one key each time the door waits for input: first the keys
// of `script`, then (when `autoplay` is set) the keys that walk the cursor to
// the next empty letter cell and drop `answer`'s letter there, then the keys
// of `after`. When nothing is left to type the caller throws StopPlay, which
// leaves PlayBoard wherever it was waiting. At every wait the state of the
// board (and a copy of the screen) is recorded: states[k] is the board as it
// stood when the (k+1)-th key was asked for.
//
// Special keys: "<END_CHAT>" scribbles over the screen (as the sysop's chat
// does) and makes the door answer "END_CHAT"; "<CLOCK+n>" types nothing and
// moves the clock on n seconds (so the wait goes round once more).

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "common/quote_record.h"
#include "common/screen_library.h"
#include "game/game.h"
#include "platform/screen/text_screen.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_door.h"

namespace lt::test {

struct StopPlay {};

// A record from up to four rows of up to 24 characters: a letter is a letter
// cell, anything else (and the padding) a block cell. Each pool column holds
// its grid column's letters from the bottom row up, then blocks.
inline common::QuoteRecord MakePuzzle(const std::array<std::string, 4>& rows) {
  common::QuoteRecord record;
  record.text = "Test Author";
  record.text.resize(common::kQuoteTextSize, ' ');
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 24 && c < static_cast<int>(rows[r].size()); ++c) {
      const char ch = rows[r][static_cast<std::size_t>(c)];
      if (ch >= 'A' && ch <= 'Z') record.solution[static_cast<std::size_t>(r * 24 + c)] = ch;
    }
  }
  for (int c = 0; c < 24; ++c) {
    int place = 0;
    for (int r = 3; r >= 0; --r) {
      const char ch = record.solution[static_cast<std::size_t>(r * 24 + c)];
      if (ch != common::kBlockCell) record.pool[static_cast<std::size_t>(place++ * 24 + c)] = ch;
    }
  }
  return record;
}

// 80 letter cells; column 1 holds a letter in every row.
inline common::QuoteRecord EightyLetters() {
  return MakePuzzle({"THE QUICK BROWN FOX JUMP", "S OVER THE LAZY DOGS AND",
                     "CATS WATCH BIRDSONGS SKY", "ALL LONG DAYS ENDS PEACE"});
}

// Cells:  row 1 "#HELLO#WORLD", row 2 "ABA", row 3 "B#A", row 4 "AAB#Z".
// Column 1 holds A, B, A (a pool with a letter twice); column 6 one letter.
inline common::QuoteRecord SmallPuzzle() {
  return MakePuzzle({" HELLO WORLD", "ABA", "B A", "AAB Z"});
}

inline std::string Esc(char command, char a) { return std::string{'\x1B', command, a}; }
inline std::string At(int row, int col) {
  return std::string{'\x1B', 'P', static_cast<char>(row), static_cast<char>(col)};
}

// The command line of screen 38, letters at 6, 21, 31, 39, 47 and 61.
inline std::string CommandLineText() {
  std::string line(70, ' ');
  const auto put = [&](int col, const std::string& word) {
    line.replace(static_cast<std::size_t>(col - 1), word.size(), word);
  };
  put(5, "[C]heck");
  put(20, "[R]edraw");
  put(30, "[H]elp");
  put(38, "[Q]uit");
  put(46, "[A]nsi");
  put(60, "[D]one");
  return line;
}

// Screens 18-20 (help frame and prompts), 37 (board), 38 (command line) and
// the nine help pages 65-73.
inline std::string BoardLibrary() {
  std::vector<common::ScreenEntryData> screens;
  screens.push_back({18, "help frame", At(1, 30) + "Instructions"});
  screens.push_back({19, "next page", At(23, 20) + "More"});
  screens.push_back({20, "last page", At(23, 20) + "End"});
  screens.push_back({37, "board",
                     Esc('F', 3) + At(1, 33) + "Lettertide" + Esc('F', 6) + At(8, 25) +
                         std::string(31, '\xB1') + Esc('F', 3) + At(21, 1) +
                         "Player:" + At(21, 60) + "Days Played:" + At(22, 1) + "Playing:"});
  screens.push_back({38, "commands", Esc('F', 7) + At(19, 1) + CommandLineText()});
  for (int n = 65; n <= 73; ++n) {
    screens.push_back({n, "help", At(5, 5) + "Help page " + std::to_string(n - 64)});
  }
  return common::BuildLibrary(screens);
}

// The quote file: `record` as every one of `count` records.
inline void WriteQuoteFile(const common::QuoteRecord& record, int count = 31) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += common::EncodeQuoteRecord(record);
  WriteBytes("LETRTIDE.QTS", bytes);
}

struct BoardState {
  int cell = 0;
  std::string entry;
  std::string pool;
  int misses = 0;
  int undo = 0;
  platform::TextScreen screen;
};

// Rows 1..23 of a screen as text and as attributes. A blank on black looks
// the same whatever its foreground, so its attribute counts as 0.
inline std::string Cells(const platform::TextScreen& s, bool attributes = true) {
  std::string out;
  for (int row = 1; row <= 23; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const platform::Cell c = s.At(row, col);
      out += static_cast<char>(c.ch);
      const bool plain_blank = c.ch == ' ' && (c.attr & 0xF0) == 0;
      if (attributes) out += static_cast<char>(plain_blank ? 0 : c.attr);
    }
  }
  return out;
}

inline std::string Text(const platform::TextScreen& s, int row, int col, std::size_t n) {
  return s.RowText(row).substr(static_cast<std::size_t>(col - 1), n);
}

class BoardHarness : public ::testing::Test {
 protected:
  BoardHarness() {
    // The door's closing routine is the test's: the visit ends without files.
    t.door.hooks = &t.game;
    // No time figures on the board: the minutes change as the fake clock runs.
    t.door.Time.TimeUsedRow = 0;
    t.door.Caller.UserName = "Jane Q. Caller From The Far North";
    g.PlayDay = 15;
    g.Player.DaysPlayed = 3;
    g.Player.MonthScore = 12345;
    WriteBytes("LETRTIDE.SLB", BoardLibrary());
    t.waiter.on_wait = [this] { OnWait(); };
  }

  // Plays until the board returns (true) or the caller has nothing left to
  // type (false).
  bool Play() {
    try {
      g.PlayBoard();
      return true;
    } catch (const StopPlay&) {
      return false;
    }
  }

  void Record() {
    states.push_back(
        {g.CursorCell, g.EntryGrid, g.LetterPool, g.Misses, g.UndoAvailable, t.screen});
  }

  void Type(const std::string& key) {
    marks.push_back(t.line.sends.size());
    if (key == "<END_CHAT>") {
      t.screen.ClearWindow();
      t.door.ChatEnded = -1;
    } else if (key.rfind("<CLOCK+", 0) == 0) {
      t.clock.Advance(std::stod(key.substr(7)));
    } else {
      t.line.Receive(key);
    }
  }

  std::string AutoKey() {
    const std::size_t target = g.EntryGrid.find(' ');
    if (target == std::string::npos) return {};
    int filled = 0;
    for (std::size_t i = 0; i < common::kGridCells; ++i) {
      if (g.SolutionGrid[i] != common::kBlockCell && g.EntryGrid[i] != ' ') ++filled;
    }
    if (fill_limit >= 0 && filled >= fill_limit) return {};
    const int cell = g.CursorCell - 1;
    const int target_cell = static_cast<int>(target);
    if (cell == target_cell) {
      char letter = (answer.empty() ? g.SolutionGrid : answer)[target];
      if (lower_case) letter = static_cast<char>(letter - 'A' + 'a');
      return std::string(1, letter);
    }
    if (cell / 24 == target_cell / 24) return "6";
    const std::size_t below = static_cast<std::size_t>((target_cell / 24) * 24 + cell % 24);
    if (g.SolutionGrid[below] != common::kBlockCell) return "2";
    // No letter of the target row under the cursor: the first key of the
    // shortest way there by "6" and "2" (the cursor's moves skip block cells,
    // so a cell alone in its row may be reached only from another row).
    std::array<int, common::kGridCells> first{};
    first.fill(0);
    std::deque<int> queue{cell};
    first[static_cast<std::size_t>(cell)] = -1;
    while (!queue.empty()) {
      const int at = queue.front();
      queue.pop_front();
      for (const int key : {6, 2}) {
        int next = at;
        do {
          next = key == 6 ? (next / 24) * 24 + (next % 24 + 1) % 24 : (next + 24) % 96;
        } while (g.SolutionGrid[static_cast<std::size_t>(next)] == common::kBlockCell &&
                 next != at);
        int& seen = first[static_cast<std::size_t>(next)];
        if (seen != 0) continue;
        seen = at == cell ? key : first[static_cast<std::size_t>(at)];
        if (next == target_cell) return std::to_string(seen);
        queue.push_back(next);
      }
    }
    return "6";
  }

  void OnWait() {
    Record();
    if (++keys_typed > 20000) {
      ADD_FAILURE() << "the caller typed 20000 keys";
      throw StopPlay{};
    }
    if (!script.empty()) {
      Type(script.front());
      script.pop_front();
      return;
    }
    if (autoplay) {
      if (const std::string key = AutoKey(); !key.empty()) {
        Type(key);
        return;
      }
    }
    if (!after.empty()) {
      Type(after.front());
      after.pop_front();
      return;
    }
    throw StopPlay{};
  }

  // The bytes sent from the moment key k (from 0) was typed until the next.
  std::string SentForKey(std::size_t k) const {
    std::string out;
    const std::size_t end = k + 1 < marks.size() ? marks[k + 1] : t.line.sends.size();
    for (std::size_t i = marks[k]; i < end; ++i) out += t.line.sends[i];
    return out;
  }

  ScopedTempDir dir;
  TestDoor t;
  game::Game g{t.door};

  std::deque<std::string> script;
  bool autoplay = false;
  bool lower_case = false;
  int fill_limit = -1;  // autoplay stops once this many letter cells are filled
  std::string answer;   // what autoplay drops; the solution when empty
  std::deque<std::string> after;

  std::vector<BoardState> states;
  std::vector<std::size_t> marks;  // line.sends.size() when each key was typed
  int keys_typed = 0;
};

}  // namespace lt::test
