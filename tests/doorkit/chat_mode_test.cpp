// The sysop's chat (F7): the window over both screens, the two typing areas,
// rub-out, the wipe of a full area, the restore of what was under the window,
// and the checks that keep running while nobody types.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/screen_library.h"
#include "platform/screen/ansi_console.h"
#include "platform/screen/text_screen.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_door.h"

namespace lt::doorkit {
namespace {

const std::string E = "\x1B";

std::string At(int row, int col) {
  return std::string{'\x1B', 'P', static_cast<char>(row), static_cast<char>(col)};
}

// A chat frame that owns rows 6-16, columns 17-64 (as the shipped one does),
// and the screens shown when the carrier drops or the time is up.
std::string ChatLibrary() {
  std::string frame = std::string{'\x1B', 'F', 11};
  for (int row = 6; row <= 16; ++row) {
    std::string line;
    if (row == 6) {
      line = "\xC9" + std::string(46, '\xCD') + "\xBB";
    } else if (row == 11) {
      line = "\xC7" + std::string(46, '\xC4') + "\xB6";
    } else if (row == 16) {
      line = "\xC8" + std::string(46, '\xCD') + "\xBC";
    } else {
      line = "\xBA" + std::string(46, ' ') + "\xBA";
    }
    frame += At(row, 17) + line;
  }
  return common::BuildLibrary({{21, "carrier", At(10, 1) + "CARRIER LOST"},
                               {22, "chat frame", frame},
                               {23, "time up", At(10, 1) + "TIME IS UP"}});
}

// Rows 1..23 as (character, attribute) cells.
std::vector<platform::Cell> Cells(const platform::TextScreen& s, int top = 1, int bottom = 23) {
  std::vector<platform::Cell> cells;
  for (int row = top; row <= bottom; ++row) {
    for (int col = 1; col <= 80; ++col) cells.push_back(s.At(row, col));
  }
  return cells;
}

std::string Text(const platform::TextScreen& s, int row, int col, std::size_t n) {
  return s.RowText(row).substr(static_cast<std::size_t>(col - 1), n);
}

class Chat : public ::testing::Test {
 protected:
  Chat() {
    test::WriteBytes("LETRTIDE.SLB", ChatLibrary());
    t.waiter.on_wait = [this] {
      during = t.screen;
      sends_during = t.line.sends.size();
      display_during.push_back(t.door.Time.TimeDisplayOn);
    };
  }

  // Rows 1-23 filled through the output routines, so that the caller's
  // screen holds the same picture: every ten columns another colour pair.
  void DrawPattern() {
    for (int row = 1; row <= 23; ++row) {
      for (int part = 0; part < 8; ++part) {
        std::string text;
        for (int i = 0; i < 10; ++i) text += static_cast<char>('A' + (row * 7 + part * 10 + i) % 26);
        t.door.OutText = text;
        t.door.PrintAt(row, part * 10 + 1, (row + part) % 16, (row * 3 + part) % 8, 0);
      }
    }
  }

  // The caller's screen as the bytes sent so far (or the first `count` sends) draw it.
  platform::TextScreen CallerScreen(std::size_t count = static_cast<std::size_t>(-1)) const {
    platform::TextScreen caller;
    platform::AnsiConsole term(caller, {platform::AnsiConsole::Profile::kTerminal, false});
    for (std::size_t i = 0; i < t.line.sends.size() && i < count; ++i) term.Write(t.line.sends[i]);
    return caller;
  }

  // Runs the chat; the sysop's Esc comes `esc_after` seconds from now.
  void RunChat(double esc_after = 10) {
    t.keyboard.Press(test::keys::kEsc, esc_after);
    t.door.ChatMode();
  }

  test::ScopedTempDir dir;
  test::TestDoor t;
  platform::TextScreen during;     // the local screen at the last wait of the chat
  std::size_t sends_during = 0;    // sends made by then
  std::vector<int> display_during;
};

TEST_F(Chat, PutsTheRegionBackCellByCellOnBothScreens) {
  DrawPattern();
  t.door.Time.TimeDisplayOn = -1;
  const std::vector<platform::Cell> before = Cells(t.screen);
  EXPECT_EQ(Cells(CallerScreen()), before);  // both screens start alike

  t.line.Receive("hello", 1);
  t.keyboard.Type("hi", 2);
  RunChat();

  // During the chat: the frame and both typists' text on both screens; the
  // rows outside the window untouched.
  EXPECT_EQ(Text(during, 6, 17, 2), "\xC9\xCD");
  EXPECT_EQ(Text(during, 12, 20, 5), "hello");
  EXPECT_EQ(during.At(12, 20).attr, 0x0B);
  EXPECT_EQ(Text(during, 7, 20, 2), "hi");
  EXPECT_EQ(during.At(7, 20).attr, 0x0E);
  EXPECT_EQ(Cells(during, 1, 5), std::vector<platform::Cell>(before.begin(), before.begin() + 5 * 80));
  EXPECT_EQ(Cells(during, 17, 23), std::vector<platform::Cell>(before.begin() + 16 * 80, before.end()));
  const platform::TextScreen caller_during = CallerScreen(sends_during);
  for (int row = 6; row <= 16; ++row) {
    for (int col = 17; col <= 64; ++col) {
      ASSERT_EQ(caller_during.At(row, col), during.At(row, col)) << row << "," << col;
    }
  }

  // Afterwards: everything as before, on the local screen and at the caller.
  EXPECT_EQ(Cells(t.screen), before);
  EXPECT_EQ(Cells(CallerScreen()), before);
  // The time figures were off for the chat and are on again.
  for (int shown : display_during) EXPECT_EQ(shown, 0);
  EXPECT_EQ(t.door.Time.TimeDisplayOn, -1);
  EXPECT_EQ(t.door.LastKeyTime, static_cast<int>(t.clock.Seconds() + 0.5));
}

TEST_F(Chat, OpensAtTheCallersAreaAndSendsEachCharacterWithItsPlaceAndColour) {
  t.line.Receive("A", 1);
  t.keyboard.Press("B", 2);
  bool captured = false;
  t.waiter.on_wait = [&] {
    if (!captured) during = t.screen;  // the first wait: before anybody typed
    captured = true;
  };
  RunChat(3);

  // The opening: the caller's cursor and colour at the start of the caller's
  // area; the local cursor at the start of the sysop's, shown.
  EXPECT_EQ(during.CursorRow(), 7);
  EXPECT_EQ(during.CursorCol(), 20);
  EXPECT_TRUE(during.CursorVisible());
  EXPECT_EQ(during.CurrentAttr(), 0x0B);
  const auto& s = t.line.sends;
  const auto opening = std::find(s.begin(), s.end(), E + "[12;20H");
  ASSERT_NE(opening, s.end());
  EXPECT_EQ(*(opening - 1), E + "[1;36m" + E + "[40m");
  // One send per character, in the typist's colour.
  EXPECT_EQ(*(opening + 1), E + "[12;20H" + E + "[1;36mA");
  EXPECT_EQ(*(opening + 2), E + "[7;20H" + E + "[1;33mB");
}

// Both areas: a full row wraps to the next, Enter starts a row at column 19
// with a blank, and a full area is wiped and started again at its top.
TEST_F(Chat, AreasWrapTakeEnterAndAreWipedWhenFull) {
  struct Side {
    bool caller;
    int top;
    std::uint8_t attr;
  };
  for (const Side side : {Side{true, 12, 0x0B}, Side{false, 7, 0x0E}}) {
    SCOPED_TRACE(side.caller ? "caller" : "sysop");
    test::ScopedTempDir own_dir;
    test::WriteBytes("LETRTIDE.SLB", ChatLibrary());
    test::TestDoor d;
    std::vector<platform::TextScreen> shots;
    d.waiter.on_wait = [&] { shots.push_back(d.screen); };
    const auto type = [&](const std::string& text, double after) {
      if (side.caller) {
        d.line.Receive(text, after);
      } else {
        d.keyboard.Type(text, after);
      }
    };
    std::string row_full;
    for (int i = 0; i < 42; ++i) row_full += static_cast<char>('a' + i % 26);
    type(row_full + "Z", 1);                    // 43rd character: next row
    type("\r" "e", 2);                          // Enter: blank at column 19, then e
    type("\r\r" + row_full + "W", 3);           // Enter on the last row... then a full row and one more
    type("q", 4);
    d.keyboard.Press(test::keys::kEsc, 5);
    d.door.ChatMode();

    // shots[k] is the screen when the door waited for the k-th burst.
    ASSERT_GE(shots.size(), 5u);
    const platform::TextScreen& after_first = shots[1];
    EXPECT_EQ(Text(after_first, side.top, 20, 42), row_full);
    EXPECT_EQ(Text(after_first, side.top + 1, 20, 1), "Z");
    EXPECT_EQ(after_first.At(side.top + 1, 20).attr, side.attr);

    const platform::TextScreen& after_enter = shots[2];
    EXPECT_EQ(Text(after_enter, side.top + 2, 19, 2), " e");
    EXPECT_EQ(after_enter.At(side.top + 2, 19).attr, side.attr);

    // Rows top+3 (Enter), then Enter on the last row wipes the area: a blank
    // at column 20, the full row from column 21 and "W" wrapping to the next.
    const platform::TextScreen& after_wipe = shots[3];
    EXPECT_EQ(Text(after_wipe, side.top, 20, 1), " ");
    EXPECT_EQ(Text(after_wipe, side.top, 21, 41), row_full.substr(0, 41));
    EXPECT_EQ(Text(after_wipe, side.top + 1, 20, 3), row_full.substr(41, 1) + "W ");
    for (int row = side.top + 2; row <= side.top + 3; ++row) {
      EXPECT_EQ(Text(after_wipe, row, 20, 43), std::string(43, ' ')) << row;
    }
    // The frame's right-hand side (column 64) survives the wipe's 43 blanks.
    EXPECT_EQ(Text(after_wipe, side.top, 64, 1), "\xBA");
    EXPECT_EQ(Text(shots[4], side.top + 1, 22, 1), "q");
  }
}

TEST_F(Chat, RubOutAtTheEdgesOfBothAreas) {
  std::string row_full(42, 'x');
  // The sysop fills row 7, types Z at (8, 20) and rubs out twice: Z goes, then
  // the rub-out at column 20 of row 8 goes on to column 62 of row 7, from
  // where the next character wraps back to (8, 20).
  t.keyboard.Type(row_full + "Z", 1);
  t.keyboard.Press("\b", 2);
  t.keyboard.Press("\b", 3);
  t.keyboard.Press("Q", 4);
  // The caller types Y at (13, 20) and rubs out three times (the bell rubs
  // out like a backspace): Y goes, then the rub-out at column 20 of row 13
  // leaves the position at column 19 of row 13, and only the next one goes
  // on to column 62 of row 12; the next character lands at (13, 20).
  t.line.Receive(row_full + "Y", 1);
  t.line.Receive("\b", 2.5);
  t.line.Receive("\a", 3.5);
  t.line.Receive("\b", 4.2);
  t.line.Receive("K", 4.5);
  platform::TextScreen shot;
  t.waiter.on_wait = [&] { shot = t.screen; };
  RunChat(6);

  const std::string sent = t.line.Sent();
  EXPECT_NE(sent.find(E + "[8;21H\b \b"), std::string::npos);  // Z rubbed out
  EXPECT_NE(sent.find(E + "[8;20H\b \b"), std::string::npos);  // at column 20 of row 8
  EXPECT_NE(sent.find(E + "[8;20H" + E + "[1;33mQ"), std::string::npos);
  EXPECT_NE(sent.find(E + "[13;21H\b \b"), std::string::npos);  // Y rubbed out
  EXPECT_NE(sent.find(E + "[13;20H\b \b"), std::string::npos);
  EXPECT_NE(sent.find(E + "[13;19H\b \b"), std::string::npos);
  EXPECT_NE(sent.find(E + "[13;20H" + E + "[1;36mK"), std::string::npos);
  // Nothing went to row 7, column 62 or row 12, column 62.
  EXPECT_EQ(sent.find(E + "[7;62H"), std::string::npos);
  EXPECT_EQ(sent.find(E + "[12;62H"), std::string::npos);
  // Locally the rub-out at column 20 blanked column 19, and Q stands at 20.
  EXPECT_EQ(Text(shot, 8, 19, 3), " Q ");
  EXPECT_EQ(Text(shot, 13, 19, 3), " K ");
}

TEST_F(Chat, RubOutAtTheStartOfAnAreaDoesNothing) {
  DrawPattern();
  t.keyboard.Press("\b", 1);
  t.line.Receive("\b", 2);
  t.line.Receive("\a", 3);
  std::vector<std::size_t> marks;
  std::vector<platform::TextScreen> shots;
  t.waiter.on_wait = [&] {
    marks.push_back(t.line.sends.size());
    shots.push_back(t.screen);
  };
  RunChat(4);
  ASSERT_GE(marks.size(), 4u);
  // From the first wait (frame drawn) to the Esc nothing was sent or drawn.
  EXPECT_EQ(marks.back(), marks.front());
  EXPECT_EQ(Cells(shots.back()), Cells(shots.front()));
}

TEST_F(Chat, ARubOutDropsTheOtherSidesKeyOfTheSamePass) {
  // The same moment: the sysop's backspace and the caller's "k" are read in
  // one pass; the rub-out wins and the "k" is lost. Likewise the caller's
  // backspace against the sysop's "s".
  t.keyboard.Type("ab", 1);
  t.line.Receive("cd", 1);
  t.keyboard.Press("\b", 2);
  t.line.Receive("k", 2);
  t.line.Receive("\b", 3);
  t.keyboard.Press("s", 3);
  platform::TextScreen shot;
  t.waiter.on_wait = [&] { shot = t.screen; };
  RunChat(4);
  EXPECT_EQ(Text(shot, 7, 20, 3), "a  ");
  EXPECT_EQ(Text(shot, 12, 20, 3), "c  ");
  EXPECT_EQ(t.line.Sent().find("[1;36mk"), std::string::npos);
  EXPECT_EQ(t.line.Sent().find("[1;33ms"), std::string::npos);
}

TEST_F(Chat, OnlyTheSysopsEscEndsItAndUnprintableKeysAreIgnored) {
  t.line.Receive("\x1B" "x\x01\x02" "y", 1);
  t.keyboard.Press(test::keys::kF1, 1.5);  // a function key types nothing (and gives no time)
  const int minutes = t.door.Time.MinutesLeft;
  platform::TextScreen shot;
  t.waiter.on_wait = [&] { shot = t.screen; };
  RunChat(20);
  EXPECT_GE(t.clock.Timeline(), 36000.0 + 20);
  EXPECT_EQ(Text(shot, 12, 20, 3), "xy ");
  EXPECT_EQ(t.door.Time.MinutesLeft, minutes);
}

TEST_F(Chat, DelFromTheCallerRubsOut) {
  t.line.Receive("ab\x7F" "c", 1);
  platform::TextScreen shot;
  t.waiter.on_wait = [&] { shot = t.screen; };
  RunChat(4);
  EXPECT_EQ(Text(shot, 12, 20, 3), "ac ");
}

TEST_F(Chat, F7InAKeyWaitRunsTheChatAndGetKeyAnswersEndChat) {
  DrawPattern();
  const std::vector<platform::Cell> before = Cells(t.screen);
  t.keyboard.Press(test::keys::kF7, 1);
  t.line.Receive("hey", 2);
  t.keyboard.Press(test::keys::kEsc, 3);
  t.door.GetKey(0);
  EXPECT_EQ(t.door.InText, "END_CHAT");
  EXPECT_EQ(Text(during, 12, 20, 3), "hey");  // the caller's keys went to the chat
  EXPECT_EQ(Cells(t.screen), before);
  EXPECT_EQ(Cells(CallerScreen()), before);
}

// Nobody types: the carrier and the time are still checked about once a
// second, and either ends the visit from inside the chat.
TEST_F(Chat, ASilentChatStillNoticesTheCarrierAndTheEndOfTime) {
  struct Case {
    const char* what;
    int reason;
    const char* screen_text;
  };
  for (const Case c : {Case{"carrier", 8, "CARRIER LOST"}, Case{"time", 9, "TIME IS UP"}}) {
    SCOPED_TRACE(c.what);
    test::ScopedTempDir own_dir;
    test::WriteBytes("LETRTIDE.SLB", ChatLibrary());
    test::TestDoor d;
    const double start = d.clock.Timeline();
    if (c.reason == 8) {
      d.line.DropCarrier(20);
    } else {
      d.door.Time.VisitEnd = static_cast<int>(d.clock.Seconds()) + 20;
    }
    d.keyboard.Press(test::keys::kEsc, 600);
    EXPECT_TRUE(d.Ends([&] { d.door.ChatMode(); }));
    EXPECT_EQ(d.game.exit_reasons, std::vector<int>{c.reason});
    EXPECT_EQ(d.screen.RowText(10).rfind(c.screen_text, 0), 0u);
    // Noticed at the next check (the time left counts in whole seconds),
    // waiting a second at a time meanwhile; the time-up screen then stays
    // for its pause.
    const double pause = c.reason == 9 ? 4.0 : 0.0;
    EXPECT_GE(d.clock.Timeline() - start, 20.0 + pause);
    EXPECT_LE(d.clock.Timeline() - start, 22.0 + pause);
    int long_waits = 0;
    for (double w : d.waiter.wait_times) {
      if (w > 1.0) ++long_waits;
      EXPECT_LE(w, pause > 0 ? pause + 0.01 : 1.0);  // the pause waits to its end, rounded up
    }
    EXPECT_EQ(long_waits, pause > 0 ? 1 : 0);
    EXPECT_LE(d.waiter.waits, 24);
  }
}

}  // namespace
}  // namespace lt::doorkit
