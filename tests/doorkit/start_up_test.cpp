// StartUp: the RIPscrip query, the status lines, the log-in line, the title
// screen and the questions of screens 3 and 9.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/node_table.h"
#include "doorkit/command_line.h"
#include "doorkit/error_trap.h"
#include "platform/files/basic_error.h"
#include "platform/screen/ansi_console.h"
#include "tests/support/door_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_door.h"

namespace lt::doorkit {
namespace {

// The escape "23;26H" puts the text at row 23, column 26. Without its colour codes it is 29
// characters long, so tests that read the decoded screen look for it with substr(25, 29), counting
// from zero.
const std::string kPressAnyKey =
    "\x1B[1;33m\x1B[23;26H* \x1B[1;37mPress \x1B[1;33mAny Key \x1B[1;37mto continue\x1B[1;33m *";

std::string Fixture(const std::string& name) {
  return test::ReadBytes(std::string(LT_FIXTURES_DIR) + "/" + name);
}

// A door before StartUp in its own data directory, with a caller whose
// DOOR.SYS is the fixture (ANSI, 99 minutes) unless a test changes it.
struct Visit {
  // The body runs after dir and t exist, so the files are written once the data directory is
  // there. The fields are put back to a door that has not started, so the values checked after a
  // run come from StartUp.
  Visit() {
    // The environment belongs to the whole test process, so a value set outside would reach this
    // visit too.
    unsetenv("LT_TEST_NODE");
    t.door.LocalMode = 0;
    t.door.Line.PortOpen = 0;
    t.door.DisplayMode = 0;
    t.door.RunPhase = 0;
    t.door.GameVersion = "1.0";
    t.line.is_open = false;
    test::WriteScreenLibrary();
    test::WriteBytes("DOORINFO.DAT", common::NewNodeTable());
    test::WriteConfig(test::DoorConfigLines());
    test::WriteBytes("DOOR.SYS", Fixture("DOOR.SYS"));
  }
  // Runs StartUp under the trap; true when StartUp returned.
  bool Run(const std::string& command_line = "") {
    // StartUp takes the command words from Arguments, so they must be split before it is called.
    t.door.Arguments = SplitArguments(command_line);
    bool returned = false;
    // If StartUp leaves by an exception, the two assignments after it are skipped: returned stays
    // false and port_open keeps its 0. PortOpen is copied inside the trapped call so that it shows
    // the state before the trap finishes.
    RunWithErrorTrap(t.door, [&] {
      t.door.StartUp();
      returned = true;
      port_open = t.door.Line.PortOpen;
    });
    return returned;
  }
  // The caller's screen, decoded from everything sent.
  platform::TextScreen CallerScreen() const {
    // Replays the sent bytes from the beginning on a blank screen, so the result holds what the
    // caller sees even where later output overwrote earlier text.
    platform::TextScreen screen;
    platform::AnsiConsole console(screen, {platform::AnsiConsole::Profile::kTerminal, false});
    console.Write(t.line.Sent());
    return screen;
  }

  // Members are built in this order and destroyed in reverse, so the directory outlives the door
  // that uses its files.
  test::ScopedTempDir dir;
  test::TestDoor t;
  int port_open = 0;  // PortOpen as StartUp left it
};

TEST(StartUp, AnsiCallerGetsTheQueryTheTitleAndThePressAnyKeyLine) {
  Visit v;
  v.t.line.Receive("x", 3.0);
  ASSERT_TRUE(v.Run());
  const test::TestDoor& t = v.t;
  ASSERT_FALSE(t.line.sends.empty());
  // The RIPscrip query, a position request, the UTF-8 probe, a second
  // position request and the probe's erasing, in one send.
  EXPECT_EQ(t.line.sends.front(), "\x1B[!\x1B[6n\x1B[s\xC3\xA9\x1B[6n\x1B[u\x1B[K");
  // The prompt follows the title screen; the key wait's time check comes after.
  const std::string sent = t.line.Sent();
  const std::size_t title = sent.find("SCREEN 1");
  const std::size_t prompt = sent.find(kPressAnyKey);
  ASSERT_NE(title, std::string::npos);
  ASSERT_NE(prompt, std::string::npos);
  EXPECT_GT(prompt, title);
  EXPECT_EQ(t.line.flushes, 1);
  EXPECT_EQ(t.door.RipTerminal, 0);

  const platform::TextScreen caller = v.CallerScreen();
  EXPECT_EQ(test::ScreenShown(caller), 1);
  EXPECT_EQ(caller.RowText(23).substr(25, 29), "* Press Any Key to continue *");
  EXPECT_EQ(test::ScreenShown(t.screen), 1);
  EXPECT_EQ(t.screen.RowText(23).substr(25, 29), "* Press Any Key to continue *");

  EXPECT_EQ(t.door.LogInLine, "IN: KIM TALLOW 10:00 03-15-2026 38400 Color");
  EXPECT_EQ(t.door.ErrorStage, 0);
  EXPECT_EQ(t.door.RunPhase, 1);
  EXPECT_EQ(v.port_open, -1);
  EXPECT_EQ(t.screen.RowText(25).substr(1, 19), "User: [KIM TALLOW *");
  EXPECT_EQ(t.screen.WindowBottom(), 23);
}

// Six digits after the word give the version in pairs, 015400 becoming v01.54.00, and the word's
// case does not matter. With a seventh digit the terminal still counts as RIPscrip but the version
// stays empty, which leaves two blanks in the local line. A position report or silence gives 0.
TEST(StartUp, RipScripAnswers) {
  struct Case {
    std::string answer;
    int rip;
    std::string version;
    std::string local_line;  // "" : none
  };
  const std::vector<Case> cases = {
      {"RIPSCRIP015400", -1, "v01.54.00", "RIPTerm v01.54.00 Detected..."},
      {"ripscrip015400", -1, "v01.54.00", "RIPTerm v01.54.00 Detected..."},
      {"RIPSCRIP0154000", -1, "", "RIPTerm  Detected..."},
      {"\x1B[0;1R", 0, "", ""},
      {"", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Visit v;
    test::TestDoor& t = v.t;
    if (!c.answer.empty()) t.line.Receive(c.answer, 0.4);
    t.line.Receive("x", 5.0);
    std::string seen;
    // The "Detected..." line is gone once the title is drawn, so the local screen is collected at
    // every sleep and searched afterwards.
    t.waiter.on_sleep = [&] { seen += t.screen.DumpText(); };
    ASSERT_TRUE(v.Run());
    EXPECT_EQ(t.door.RipTerminal, c.rip);
    EXPECT_EQ(t.door.RipVersion, c.version);
    const bool reset_sent = t.line.Sent().find("!|w0000270N02|1K|#|#|#\r") != std::string::npos;
    EXPECT_EQ(reset_sent, c.rip == -1);
    if (!c.local_line.empty()) {
      EXPECT_NE(seen.find(c.local_line + "\n"), std::string::npos);
    } else {
      EXPECT_EQ(seen.find("Detected..."), std::string::npos);
    }
    EXPECT_EQ(t.line.Unread(), 0u);  // the title's key was the last byte
  }
}

TEST(StartUp, CallerWithoutAnsiInTheDropFileIsAskedOverTheTitleAndLogsMono) {
  struct Case {
    std::string answer;  // the terminal's answer to the queries, at once
    std::string keys;
    int display_mode;
    int exit_reason;  // -1: goes on
  };
  const std::vector<Case> cases = {
      {"\x1B[5;1R\x1B[5;3R", "xc", 1, -1},  // it answers the position requests
      {"", "m", 2, -1},
      {"\x1B[5;1R\x1B[5;2R", "1a", 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Visit v;
    test::TestDoor& t = v.t;
    std::string door_sys = Fixture("DOOR.SYS");
    door_sys.replace(door_sys.find("\r\nGR\r\n"), 6, "\r\nNG\r\n");
    test::WriteBytes("DOOR.SYS", door_sys);
    if (!c.answer.empty()) t.line.Receive(c.answer, 0.02);
    t.line.Receive(c.keys, 2.0);
    const bool returned = v.Run();
    EXPECT_EQ(returned, c.exit_reason < 0);
    EXPECT_EQ(t.door.LogInLine.substr(t.door.LogInLine.size() - 5), " Mono");
    // The title on a cleared screen, then the question over it, and no key
    // prompt after the answer.
    const std::string sent = t.line.Sent();
    const std::size_t title = sent.find("SCREEN 1");
    const std::size_t question = sent.find("SCREEN 9");
    ASSERT_NE(title, std::string::npos);
    ASSERT_NE(question, std::string::npos);
    EXPECT_GT(question, title);
    EXPECT_EQ(sent.find("\x1B[2J", title), std::string::npos);
    EXPECT_EQ(sent.find("Press "), std::string::npos);
    EXPECT_EQ(t.line.Unread(), 0u);
    if (returned) {
      EXPECT_EQ(t.door.DisplayMode, c.display_mode);
    } else {
      EXPECT_EQ(t.game.exit_reasons, std::vector<int>{c.exit_reason});
    }
  }
}

// Answers to the position requests that come late (after the one-second
// wait) or again: the colour question and the key prompt still follow the
// drop file, and the answers are never keys.
TEST(StartUp, LateOrRepeatedTerminalAnswersAreNoKeys) {
  struct Case {
    std::string graphics;  // DOOR.SYS line 20
    std::string keys;      // typed at 2 s
    int display_mode;
  };
  for (const Case& c : {Case{"NG", "m", 2}, Case{"GR", "x", 1}}) {
    SCOPED_TRACE(c.graphics);
    Visit v;
    test::TestDoor& t = v.t;
    std::string door_sys = Fixture("DOOR.SYS");
    door_sys.replace(door_sys.find("\r\nGR\r\n"), 6, "\r\n" + c.graphics + "\r\n");
    test::WriteBytes("DOOR.SYS", door_sys);
    t.line.Receive("\x1B[5;1R\x1B[5;3R", 1.4);  // after the wait
    t.line.Receive("\x1B[5;1R\x1B[5;3R", 1.6);  // and again
    t.line.Receive(c.keys, 2.0);
    const double start = t.clock.Timeline();
    ASSERT_TRUE(v.Run());
    EXPECT_NEAR(t.clock.Timeline() - start, 2.0, 0.01);  // the typed key ended start-up
    EXPECT_EQ(t.door.DisplayMode, c.display_mode);
    EXPECT_EQ(t.line.Unread(), 0u);
    EXPECT_EQ(t.line.Sent().find("Press ") != std::string::npos, c.graphics == "GR");
  }
}

TEST(StartUp, MidnightAdjustmentAsksInsteadOfThePrompt) {
  for (const std::string key : {"y", "n"}) {
    SCOPED_TRACE(key);
    Visit v;
    test::TestDoor& t = v.t;
    std::vector<std::string> config = test::DoorConfigLines();
    config[2] = " y ";  // multi-node
    test::WriteConfig(config);
    // The clock stands at 84600 seconds, 30 minutes before midnight. The fixture's caller has 99
    // minutes, more than the day has left, and that brings up the question.
    t.clock.Set(23 * 3600 + 30 * 60);  // 25 minutes before the margin
    // One key is enough: y lets StartUp return with no further key, because this question stands
    // in place of the prompt; n ends the visit with reason 6.
    t.line.Receive(key, 3.0);
    const bool returned = v.Run();
    EXPECT_GT(t.door.Time.MinutesToMidnight, 0);
    EXPECT_EQ(returned, key == "y");
    if (!returned) {
      EXPECT_EQ(t.game.exit_reasons, std::vector<int>{6});
    }
    EXPECT_EQ(t.line.Sent().find("Press "), std::string::npos);
  }
}

TEST(StartUp, LocalRunOnAMonochromeTerminalAsksForTheDisplay) {
  Visit v;
  test::TestDoor& t = v.t;
  t.door.LocalColourTerminal = false;
  std::string shown_at_answer;
  t.keyboard.Type("c", 1.0);
  t.keyboard.Type(" ", 2.0);
  t.waiter.on_wait = [&] {
    if (shown_at_answer.empty() && t.keyboard.KeyWaiting()) shown_at_answer = t.screen.DumpText();
  };
  ASSERT_TRUE(v.Run("LOCAL"));
  EXPECT_EQ(t.door.LocalDisplay, 2);
  EXPECT_NE(shown_at_answer.find("SCREEN 9"), std::string::npos);
  EXPECT_EQ(test::ScreenShown(t.screen), 9);  // over the title, and no key prompt after it
  EXPECT_EQ(t.screen.RowText(23), std::string(80, ' '));
  EXPECT_EQ(t.door.DisplayMode, 1);
  EXPECT_EQ(t.door.LogInLine, "IN: MARA QUILL 10:00 03-15-2026 Local Mono");
  EXPECT_EQ(t.door.KeyboardFlag, -1);
  EXPECT_EQ(t.screen.RowText(24).substr(63, 6), "KeyBrd");
  EXPECT_EQ(t.line.Sent(), "");
}

TEST(StartUp, FossilRefusedEndsInTheFailureReport) {
  Visit v;
  test::TestDoor& t = v.t;
  t.line.open_answer = 0;
  std::string seen;
  // Each wait overwrites the last picture, so seen ends as the screen of the final wait, before
  // the failure report replaces it.
  t.waiter.on_wait = [&] { seen = t.screen.DumpText(); };
  EXPECT_FALSE(v.Run("FOSSIL"));
  // rfind with position 0 can match at the very start alone, so the two lines must open the
  // screen.
  EXPECT_EQ(seen.rfind("Fossil Error #0 / Shutting Down Door...\n"
                       "Try Door Using Standard COM Port Addressing...\n",
                       0),
            0u);
  // The clock starts at 10:00, which is 36000 seconds. The report below is stamped 10:00:05, so it
  // is written after the pause.
  EXPECT_NEAR(t.clock.Seconds(), 36005.0, 0.01);  // the five-second pause
  EXPECT_EQ(test::ReadBytes("LETRTIDE.ERR"),
            "Lettertide ERROR 255 on 03-15-2026 at 10:00:05\r\n"
            "Last Precedure Was: SerialPort$\r\n"
            "Node 1: FOSSIL: standard input and output are not open for the caller: the board "
            "must hand the caller to the door on standard input and output\r\n");
  EXPECT_NE(t.screen.DumpText().find("Unexplainable Error"), std::string::npos);
  EXPECT_TRUE(t.door.StartUpFailed);
}

// The local stage lines of a FOSSIL start pause only for someone to read
// them: a headless door goes straight on (a viewer attached later sees the
// screen as it is).
TEST(StartUp, FossilStageLinesPauseOnlyWhileSomeoneSeesTheLocalScreen) {
  for (const bool watched : {true, false}) {
    SCOPED_TRACE(watched);
    Visit v;
    test::TestDoor& t = v.t;
    t.door.LocalScreenWatched = [watched] { return watched; };
    const double start = t.clock.Timeline();
    // The end of the terminal detection's first wait (nobody answers: one
    // second), and the local screen then.
    double detected_at = -1;
    std::string local;
    t.waiter.on_wait = [&] {
      if (detected_at >= 0 || t.line.sends.empty()) return;
      detected_at = t.clock.Timeline() - start;
      local = t.screen.DumpText();
    };
    t.line.Receive("x", 5.0);
    ASSERT_TRUE(v.Run("FOSSIL"));
    EXPECT_NEAR(detected_at, watched ? 2.0 : 1.0, 0.01);
    EXPECT_EQ(local.rfind("Using Dectected Fossil...\n", 0), 0u);
  }
  Visit v;
  v.t.door.LocalScreenWatched = [] { return false; };
  v.t.line.open_answer = 0;
  const double start = v.t.clock.Timeline();
  EXPECT_FALSE(v.Run("FOSSIL"));
  EXPECT_LT(v.t.clock.Timeline() - start, 0.01);  // no five-second pause
  EXPECT_TRUE(v.t.door.StartUpFailed);
}

// Without the FOSSIL word a failed open is logged as error 57 with its own screen text, where the
// refused FOSSIL gives 255.
TEST(StartUp, UartThatCannotBeOpenedIsALineFailure) {
  Visit v;
  v.t.line.open_fails = true;
  EXPECT_FALSE(v.Run());
  EXPECT_NE(v.t.screen.DumpText().find("Comm Port I/O Error"), std::string::npos);
  EXPECT_NE(test::ReadBytes("LETRTIDE.ERR").find("Lettertide ERROR 57 on "), std::string::npos);
}

}  // namespace
}  // namespace lt::doorkit
