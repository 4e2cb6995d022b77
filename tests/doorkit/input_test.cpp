// Keyboard and remote input: single keys, typed lines, the sysop's keys, the
// idle time-out and the carrier, on the fake clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/screen_library.h"
#include "platform/screen/ansi_console.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_door.h"

namespace lt::doorkit {
namespace {

using Sends = std::vector<std::string>;
using test::keys::kF1;
const std::string E = "\x1B";

std::string Key(test::TestDoor& t, int filter = 0) {
  t.door.GetKey(filter);
  return t.door.InText;
}

TEST(Input, LocalCursorAndEditingKeysAreTokensInLocalModeOnly) {
  struct Case {
    std::string key;
    std::string token;
  };
  const Case cases[] = {
      {test::keys::kUp, "ARROW_UP"},    {test::keys::kDown, "ARROW_DN"},
      {test::keys::kLeft, "ARROW_LF"},  {test::keys::kRight, "ARROW_RT"},
      {test::keys::kHome, "HOME"},      {test::keys::kEnd, "END"},
      {test::keys::kPgUp, "PAGE_UP"},   {test::keys::kPgDn, "PAGE_DN"},
      {test::keys::kIns, "INSERT"},     {test::keys::kDel, "DELETE"},
      {test::keys::kAltF1, "ARROW_UP"}, {test::keys::kCtrlLeft, "DELETE"},  // upper-cased scan codes
  };
  for (const Case& c : cases) {
    test::TestDoor t;
    t.LocalRun();
    t.keyboard.Press(c.key, 1);
    EXPECT_EQ(Key(t, 3), c.token);  // no filter applies to tokens
  }
  // With a caller on line the same key is dropped and the wait goes on.
  test::TestDoor t;
  t.keyboard.Press(test::keys::kPgDn, 1);
  t.keyboard.Press(test::keys::kF3, 2);  // an extended key of no meaning
  t.line.Receive("x", 3);
  EXPECT_EQ(Key(t), "x");
}

TEST(Input, FiltersTestTheUpperCasedKeyAndAlwaysTakeEnter) {
  struct Case {
    int filter;
    std::string typed;  // keys arriving one a second
    std::string result;
  };
  const Case cases[] = {
      {1, "-q", "q"},     // lower case passes because Q is in the set
      {1, "#~ ", " "},
      {2, "5!b", "b"},
      {3, "a-7", "7"},
      {3, "\r", "\r"},    // Enter although not a digit
      {0, "\x01", "\x01"},
      {9, "%", "%"},      // an unknown filter takes every key
  };
  for (const Case& c : cases) {
    test::TestDoor t;
    for (std::size_t i = 0; i < c.typed.size(); ++i) t.line.Receive(c.typed.substr(i, 1), 1.0 + i);
    EXPECT_EQ(Key(t, c.filter), c.result) << c.filter << " " << c.typed;
  }
}

// Backspace rubs out; so does DEL, which many callers' terminals send for it.
TEST(Input, TypedLineInABlankFieldWithRubOut) {
  for (const char* rub_out : {"\b", "\x7F"}) {
    SCOPED_TRACE(rub_out[0] == '\b' ? "backspace" : "DEL");
    test::TestDoor t;
    int col = 48;
    t.line.Receive("1", 1);
    t.line.Receive("2", 2);
    t.line.Receive(rub_out, 3);
    t.line.Receive("7", 4);
    t.line.Receive("\r", 5);
    t.door.GetInput(19, col, 15, 0, 4, 3, 1);
    EXPECT_EQ(t.door.InText, "17");
    EXPECT_EQ(col, 50);
    const std::string colour = E + "[1;37m" + E + "[40m";
    EXPECT_EQ(t.line.sends, (Sends{colour, colour, E + "[19;48H    ", colour, E + "[19;48H",
                                   E + "[19;48H1", E + "[19;49H2", "\b \b", E + "[19;49H7"}));
    EXPECT_EQ(t.screen.At(19, 48), (platform::Cell{'1', 0x0F}));
    EXPECT_EQ(t.screen.At(19, 49), (platform::Cell{'7', 0x0F}));
    EXPECT_EQ(t.screen.At(19, 50), (platform::Cell{' ', 0x0F}));
    EXPECT_EQ(t.screen.At(19, 51), (platform::Cell{' ', 0x0F}));
    EXPECT_EQ(t.screen.At(19, 52).attr, 0x07);
    EXPECT_EQ(t.screen.CursorCol(), 50);
    EXPECT_TRUE(t.screen.CursorVisible());
  }
}

TEST(Input, DefaultAnswer) {
  struct Case {
    std::string typed;
    std::string result;
    int col_after;
  };
  const Case cases[] = {
      {"\r", "12", 12},      // Enter at once keeps the default
      {"3\r", "3", 11},      // a key wipes it and starts anew
      {"\b\r", "1", 11},     // rubbing out edits it
      {"\b\b\b\r", "", 10},  // rubbing out an empty field does nothing
      {"\b9\r", "19", 12},
  };
  for (const Case& c : cases) {
    test::TestDoor t;
    t.door.OutText = "12";
    int col = 10;
    t.line.Receive(c.typed, 1);
    t.door.GetInput(5, col, 7, 0, 4, 0, 0);
    EXPECT_EQ(t.door.InText, c.result) << c.typed;
    EXPECT_EQ(col, c.col_after) << c.typed;
    EXPECT_EQ(t.screen.RowText(5).substr(9, 4), (c.result + "    ").substr(0, 4)) << c.typed;
  }
  // The default is shown in a field of the full width, both cursors after it.
  test::TestDoor t;
  t.door.OutText = "12";
  int col = 10;
  t.line.Receive("\r", 1);
  t.door.GetInput(5, col, 7, 0, 4, 0, 0);
  const std::string colour = E + "[0;37m" + E + "[40m";
  EXPECT_EQ(t.line.sends, (Sends{colour, "", E + "[5;10H12  ", colour, E + "[5;12H"}));
}

// Typing over a default answer: whatever the echo mode, the caller's screen
// shows the new text where the local screen does.
TEST(Input, TypingOverADefaultLandsAtTheFieldStartOnBothScreens) {
  for (int echo : {0, 1}) {
    test::TestDoor t;
    t.door.OutText = "12";
    int col = 10;
    t.line.Receive("34\r", 1);
    t.door.GetInput(5, col, 7, 0, 4, 0, echo);
    EXPECT_EQ(t.door.InText, "34") << echo;
    platform::TextScreen caller;
    platform::AnsiConsole terminal(caller, {platform::AnsiConsole::Profile::kTerminal, false});
    terminal.Write(t.line.Sent());
    EXPECT_EQ(t.screen.RowText(5).substr(9, 4), "34  ") << echo;
    EXPECT_EQ(caller.RowText(5).substr(9, 4), "34  ") << echo;
    // Only the first key after the wipe needs its position in the bare mode.
    EXPECT_EQ(t.line.sends.back(), echo == 1 ? E + "[5;11H4" : "4") << echo;
  }
}

TEST(Input, FullFieldIgnoresFurtherKeysAndBareEchoHasNoPosition) {
  test::TestDoor t;
  int col = 1;
  t.line.Receive("123456\r", 1);
  t.door.GetInput(3, col, -1, -1, 4, 3, 0);
  EXPECT_EQ(t.door.InText, "1234");
  EXPECT_EQ(col, 5);
  EXPECT_EQ(t.line.sends.back(), "4");
  EXPECT_EQ(t.screen.RowText(3).substr(0, 5), "1234 ");
}

TEST(Input, LocalModeEchoesLocallyAndSendsNothing) {
  test::TestDoor t;
  t.LocalRun();
  int col = 20;
  t.keyboard.Type("ab\b c\r", 1);
  t.door.GetInput(10, col, 7, 0, 10, 0, 1);
  EXPECT_EQ(t.door.InText, "a c");
  EXPECT_EQ(t.screen.RowText(10).substr(19, 4), "a c ");
  EXPECT_TRUE(t.line.sends.empty());
}

TEST(Input, PromptIsWrittenAtTheCursor) {
  test::TestDoor t;
  t.screen.MoveCursor(7, 30);
  t.door.OutText = "Your choice? ";
  t.line.Receive("y", 1);
  t.door.GetKey(2);
  EXPECT_EQ(t.door.InText, "y");
  EXPECT_EQ(t.screen.RowText(7).substr(29, 13), "Your choice? ");
  EXPECT_EQ(t.line.Sent(), "Your choice? ");
}

TEST(Input, InitialDrainDropsLocalKeysButObeysSysopKeysAndKeepsTheCallers) {
  test::TestDoor t;
  const int end = t.door.Time.VisitEnd;
  t.keyboard.Press("x");
  t.keyboard.Press(kF1);
  t.keyboard.Press(test::keys::kAltK);  // not obeyed in the drain
  t.line.Receive("y");
  EXPECT_EQ(Key(t), "y");
  EXPECT_EQ(t.door.Time.VisitEnd, end + 60);
  EXPECT_EQ(t.door.KeyboardFlag, 0);
  EXPECT_EQ(t.keyboard.Unread(), 0u);
}

// Where the caller keeps the local keys typed ahead (the puzzle board), each
// read takes the next one, in order, the sysop's keys acting when their turn
// comes; a prompt that drops them still does afterwards.
TEST(Input, KeptLocalKeysTypedAheadComeOneAReadInOrder) {
  test::TestDoor t;
  t.door.LocalMode = -1;
  const int end = t.door.Time.VisitEnd;
  t.keyboard.Press("t");
  t.keyboard.Press(test::keys::kRight);
  t.keyboard.Press(kF1);
  t.keyboard.Press("w");
  t.door.KeepLocalTypeAhead = -1;
  EXPECT_EQ(Key(t), "t");
  EXPECT_EQ(Key(t), "ARROW_RT");
  EXPECT_EQ(t.door.Time.VisitEnd, end);
  EXPECT_EQ(Key(t), "w");  // F1 was obeyed on the way
  EXPECT_EQ(t.door.Time.VisitEnd, end + 60);

  t.keyboard.Press("x");
  t.door.KeepLocalTypeAhead = 0;
  t.line.Receive("y");
  t.door.LocalMode = 0;
  EXPECT_EQ(Key(t), "y");
  EXPECT_EQ(t.keyboard.Unread(), 0u);
}

TEST(Input, LocalKeyIsTakenBeforeTheCallers) {
  test::TestDoor t;
  t.keyboard.Press("s", 1);
  t.line.Receive("c", 1);
  EXPECT_EQ(Key(t), "s");
  EXPECT_EQ(Key(t), "c");
}

TEST(Input, SysopTimeKeysAndKeyboardToggle) {
  test::TestDoor t;
  const int end = t.door.Time.VisitEnd;
  t.keyboard.Press(kF1, 1);
  t.keyboard.Press(kF1, 2);
  t.keyboard.Press(test::keys::kF2, 3);
  t.keyboard.Press(test::keys::kAltK, 4);
  t.line.Receive("k", 5);
  EXPECT_EQ(Key(t), "k");
  EXPECT_EQ(t.door.Time.VisitEnd, end + 60);
  EXPECT_EQ(t.door.KeyboardFlag, -1);
  EXPECT_EQ(t.screen.At(24, 64), (platform::Cell{'K', 0x70}));
  EXPECT_EQ(t.screen.RowText(24).substr(63, 6), "KeyBrd");
  EXPECT_EQ(t.door.LastProcedure, "SerialPort$");

  t.keyboard.Press(test::keys::kAltK, 1);
  t.line.Receive("k", 2);
  EXPECT_EQ(Key(t), "k");
  EXPECT_EQ(t.screen.RowText(24).substr(63, 6), "      ");
  EXPECT_EQ(t.screen.At(24, 64).attr, 0x70);
  EXPECT_EQ(t.screen.WindowBottom(), 23);
}

TEST(Input, ToggleKeyBoardPutsCursorAndColoursBack) {
  test::TestDoor t;
  t.door.ChangeColor(14, 1);
  t.screen.MoveCursor(9, 33);
  t.line.ClearSends();
  t.door.ToggleKeyBoard();
  EXPECT_EQ(t.screen.CursorRow(), 9);
  EXPECT_EQ(t.screen.CursorCol(), 33);
  EXPECT_EQ(t.screen.CurrentAttr(), 0x1E);
  EXPECT_EQ(t.line.sends, (Sends{E + "[1;33m" + E + "[44m", E + "[9;33H"}));
}

TEST(Input, F7RunsTheChatAndAnswersEndChat) {
  test::ScopedTempDir dir;
  test::WriteBytes("LETRTIDE.SLB", common::BuildLibrary({{22, "chat", "frame"}}));
  for (const std::string& key : {test::keys::kF7, test::keys::kCtrlF4}) {
    test::TestDoor t;
    int col = 5;
    t.line.Receive("ab", 0.5);
    t.keyboard.Press(key, 1);
    t.keyboard.Press(test::keys::kEsc, 30);
    t.door.GetInput(4, col, 7, 0, 8, 0, 0);  // a partly typed line is lost
    EXPECT_EQ(t.door.InText, "END_CHAT");
    EXPECT_EQ(t.door.ChatEnded, 0);
  }
  // F7 in the initial drain opens the chat too.
  test::TestDoor t;
  t.keyboard.Press(test::keys::kF7);
  t.keyboard.Press(test::keys::kEsc, 2);
  EXPECT_EQ(Key(t), "END_CHAT");
}

TEST(Input, F10ForcesTheCallerOffWithoutTheGamesClosingRoutine) {
  for (const std::string& key : {test::keys::kF10, test::keys::kCtrlF7}) {
    test::ScopedTempDir dir;
    test::TestDoor t;
    t.door.Config.LogOption = "log";
    t.door.LogInLine = "IN: JOHN DOE 09:58 03-15-2026 2400 Color";
    t.keyboard.Press(key, 1);
    EXPECT_TRUE(t.Ends([&] { t.door.GetKey(0); }));
    EXPECT_TRUE(t.game.exit_reasons.empty());
    EXPECT_EQ(t.door.ExitReason, 10);
    const Sends& s = t.line.sends;
    ASSERT_GE(s.size(), 6u);
    EXPECT_EQ(s[s.size() - 6], E + "[1;33m" + E + "[40m");
    EXPECT_EQ(s[s.size() - 5], E + "[12;24H* ");
    EXPECT_EQ(s[s.size() - 4], E + "[1;37m");
    EXPECT_EQ(s[s.size() - 3], "Sysop Forcing You Back To BBS");
    EXPECT_EQ(s[s.size() - 2], E + "[1;33m");
    EXPECT_EQ(s[s.size() - 1], " *");
    EXPECT_EQ(t.screen.RowText(12).substr(23, 33), "* Sysop Forcing You Back To BBS *");
    EXPECT_EQ(t.screen.CurrentAttr(), 0x07);
    EXPECT_EQ(t.line.closes, 1);
    EXPECT_EQ(t.door.Line.PortOpen, 0);
    const std::string log = test::ReadBytes("LETRTIDE.LOG");
    EXPECT_EQ(log, std::string(58, '=') + "\r\n" + t.door.LogInLine + "\r\nOUT: 10:00 Forced Off By Sysop\r\n");
  }
}

TEST(Input, IdleCallerIsTimedOutAfterFiveMinutesWithoutSpinning) {
  test::ScopedTempDir dir;
  test::TestDoor t;
  const double start = t.clock.Timeline();
  t.line.Receive("a", 100);  // one key resets the idle base
  EXPECT_EQ(Key(t), "a");
  EXPECT_FALSE(t.Ends([&] { t.keyboard.Press("b", 299); t.door.GetKey(0); }));  // local key: not idle
  const double base = t.clock.Timeline();
  EXPECT_TRUE(t.Ends([&] { t.door.GetKey(0); }));
  EXPECT_EQ(t.game.exit_reasons, std::vector<int>{7});
  EXPECT_GE(t.clock.Timeline() - base, 300.0);
  EXPECT_LT(t.clock.Timeline() - base, 300.01);  // on the first pass after the moment
  EXPECT_EQ(t.screen.RowText(1).substr(0, 23), "No input in 5 minutes! ");
  EXPECT_EQ(t.screen.At(1, 13), (platform::Cell{'5', 0x04}));
  EXPECT_EQ(t.screen.At(1, 1).attr, 0x0F);
  const Sends& s = t.line.sends;
  ASSERT_GE(s.size(), 8u);
  EXPECT_EQ(s[s.size() - 8], E + "[40m" + E + "[2J");
  EXPECT_EQ(s[s.size() - 5], E + "[1;1HNo input in ");
  EXPECT_EQ(s[s.size() - 3], "5");
  EXPECT_EQ(s[s.size() - 1], " minutes! ");
  // The door waited about once a second, never longer, never spinning.
  for (double w : t.waiter.wait_times) {
    EXPECT_GT(w, 0.0);
    EXPECT_LE(w, 1.01);
  }
  EXPECT_LT(t.waiter.waits, 2 * 700);
  (void)start;
}

TEST(Input, NoIdleLimitInLocalMode) {
  test::TestDoor t;
  t.LocalRun();
  t.keyboard.Press("z", 1000);
  EXPECT_EQ(Key(t), "z");
  EXPECT_TRUE(t.game.exit_reasons.empty());
}

TEST(Input, IdleTimeRunsOnAcrossMidnight) {
  test::ScopedTempDir dir;
  test::TestDoor t;
  t.clock.Set(86300);
  int minutes = 60;
  t.door.SetTimes(minutes);
  EXPECT_TRUE(t.Ends([&] { t.door.GetKey(0); }));
  EXPECT_EQ(t.game.exit_reasons, std::vector<int>{7});
  EXPECT_NEAR(t.clock.Seconds(), 200, 0.01);
  EXPECT_EQ(t.clock.Date(), "03-16-2026");
}

TEST(Input, LostCarrierWhileWaitingEndsTheVisit) {
  test::ScopedTempDir dir;
  test::WriteBytes("LETRTIDE.SLB", common::BuildLibrary({{21, "carrier", "NO CARRIER"}}));
  test::TestDoor t;
  t.line.DropCarrier(5);
  EXPECT_TRUE(t.Ends([&] { t.door.GetKey(0); }));
  EXPECT_EQ(t.game.exit_reasons, std::vector<int>{8});
  EXPECT_LT(t.clock.Timeline() - 36000, 6.0);
  EXPECT_EQ(t.screen.RowText(1).substr(0, 10), "NO CARRIER");
}

TEST(Input, TimeWarningRunsTheGamesScreenAndRestoresColours) {
  test::TestDoor t;
  t.door.Time.TimeDisplayOn = -1;
  t.door.Time.VisitEnd = static_cast<int>(t.clock.Seconds()) + 241;  // 4 minutes and a second
  t.door.ChangeColor(11, 1);
  t.game.on_warning = [&] {
    t.door.OutText = "Warning";
    t.door.PrintAt(8, 25, 12, 0, 0);
  };
  t.line.Receive("w", 3);
  EXPECT_EQ(Key(t), "w");
  EXPECT_EQ(t.game.warnings, 1);
  EXPECT_EQ(t.door.Time.TimeWarning, 0);
  EXPECT_EQ(t.door.CurrentForeground, 11);
  EXPECT_EQ(t.door.CurrentBackground, 1);
  EXPECT_EQ(t.screen.CurrentAttr(), 0x1B);
}

TEST(Input, FlushKeysDropsWaitingKeysFromBothSides) {
  test::TestDoor t;
  t.line.Receive("abc");
  t.keyboard.Press("l");
  t.door.FlushKeys();
  EXPECT_TRUE(t.door.InText.empty());
  EXPECT_EQ(t.line.Unread(), 0u);
  // With a caller on line the test is on the caller's side: local keys may
  // remain (one is read per pass).
  test::TestDoor u;
  u.keyboard.Type("12345");
  u.line.Receive("a");
  u.door.FlushKeys();
  EXPECT_EQ(u.keyboard.Unread(), 3u);
}

}  // namespace
}  // namespace lt::doorkit
