// What the caller's terminal is, found out in one round trip: the answers
// taken apart, how long the door waits for them, and what it makes of them
// (UTF-8, RIPscrip; never colour) and of the command words that fix the
// character set.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doorkit/terminal_answer.h"
#include "platform/screen/ansi_console.h"
#include "tests/support/test_door.h"

namespace lt::doorkit {
namespace {

TEST(TerminalAnswer, ReportsAreTakenOutOfTheRest) {
  const TerminalAnswer a = ScanTerminalAnswer("RIPSCRIP015400\x1B[5;1R\x1B[5;2R");
  ASSERT_EQ(a.reports.size(), 2u);
  EXPECT_EQ(a.reports[0].row, 5);
  EXPECT_EQ(a.reports[0].col, 1);
  EXPECT_EQ(a.reports[1].col, 2);
  EXPECT_EQ(a.rest, "RIPSCRIP015400");
  EXPECT_TRUE(a.rip_complete);
  EXPECT_TRUE(ReportsShowUtf8(a));

  // Broken or partial reports stay in the rest; huge numbers are capped.
  const TerminalAnswer b = ScanTerminalAnswer("\x1B[;1R\x1B[5;R\x1B[99999999999999999999;7R\x1B[5;");
  ASSERT_EQ(b.reports.size(), 1u);
  EXPECT_EQ(b.reports[0].row, 9999);
  EXPECT_EQ(b.reports[0].col, 7);
  EXPECT_EQ(b.rest, "\x1B[;1R\x1B[5;R\x1B[5;");
  EXPECT_FALSE(b.rip_complete);
  EXPECT_FALSE(ReportsShowUtf8(b));

  EXPECT_FALSE(ReportsShowUtf8(ScanTerminalAnswer("\x1B[5;1R\x1B[5;3R")));  // CP437: two columns
  EXPECT_FALSE(ReportsShowUtf8(ScanTerminalAnswer("\x1B[5;80R\x1B[6;1R")));
  EXPECT_FALSE(ScanTerminalAnswer("RIPSCRIP01").rip_complete);
}

// A caller on line whose drop file reported no ANSI.
struct Detect {
  Detect() { t.door.DisplayMode = 0; }
  // Runs the detection; the seconds it took on the door's clock.
  double Run() {
    const double start = t.clock.Timeline();
    t.door.DetectTerminal();
    return t.clock.Timeline() - start;
  }
  test::TestDoor t;
};

TEST(DetectTerminal, TheFirstAnswerEndsTheWait) {
  struct Case {
    const char* what;
    std::string answer;  // arriving 0.05 s after the query; "" none
    double took;
    bool utf8;
  };
  const std::vector<Case> cases = {
      {"an ANSI terminal in CP437", "\x1B[5;1R\x1B[5;3R", 0.05, false},
      {"a UTF-8 terminal", "\x1B[5;1R\x1B[5;2R", 0.05, true},
      {"one position report only", "\x1B[5;1R", 0.15, false},
      {"every answer twice", "\x1B[5;1R\x1B[5;2R\x1B[5;1R\x1B[5;2R", 0.05, true},
      {"junk", "\x1B[5;xR\x1B[;R\x1B[R\xFF\x1B[99999999;1", 1.0, false},
      // then the local "RIPTerm ... Detected..." line stands for a second
      {"a RIPscrip terminal that answers no position", "RIPSCRIP015400", 1.15, false},
      {"a terminal that answers nothing", "", 1.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Detect d;
    if (!c.answer.empty()) d.t.line.Receive(c.answer, 0.05);
    d.t.line.Receive("k", 3.0);  // a key typed later is left alone
    EXPECT_NEAR(d.Run(), c.took, 0.002);
    // An answer says nothing about colour: the drop file's word stands.
    EXPECT_EQ(d.t.door.DisplayMode, 0);
    EXPECT_EQ(d.t.door.Utf8Terminal, c.utf8);
    EXPECT_EQ(d.t.line.utf8, c.utf8);
    EXPECT_EQ(d.t.line.Unread(), 1u);
  }
}

TEST(DetectTerminal, NobodyAtTheLocalScreenNoRipTermPause) {
  Detect d;
  d.t.door.LocalScreenWatched = [] { return false; };
  d.t.line.Receive("RIPSCRIP015400", 0.05);
  EXPECT_NEAR(d.Run(), 0.15, 0.002);
  EXPECT_EQ(d.t.door.RipTerminal, -1);
  EXPECT_NE(d.t.screen.DumpText().find("RIPTerm v01.54.00 Detected..."), std::string::npos);
}

TEST(DetectTerminal, TheProbeIsErasedInTheWriteThatSendsIt) {
  struct Case {
    const char* what;
    std::string answer;
  };
  for (const Case& c : {Case{"CP437, answering", "\x1B[7;12R\x1B[7;14R"},
                        Case{"answering nothing", ""}}) {
    SCOPED_TRACE(c.what);
    Detect d;
    if (!c.answer.empty()) d.t.line.Receive(c.answer, 0.02);
    d.Run();
    d.t.line.Push();
    ASSERT_EQ(d.t.line.writes.size(), 1u);
    EXPECT_EQ(d.t.line.writes[0], "\x1B[!\x1B[6n\x1B[s\xC3\xA9\x1B[6n\x1B[u\x1B[K");
    // A CP437 terminal with text on the cursor's row: the probe's two cells
    // are blank again, what stood left of them stays, the cursor is back.
    platform::TextScreen caller;
    platform::AnsiConsole terminal(caller, {platform::AnsiConsole::Profile::kTerminal, false});
    terminal.Write("\x1B[7;1HLogon:     ");
    terminal.Write(d.t.line.writes[0]);
    EXPECT_EQ(caller.RowText(7).substr(0, 14), "Logon:        ");
    EXPECT_EQ(caller.CursorCol(), 12);
  }
}

TEST(DetectTerminal, CommandWordsFixTheCharacterSetAndTelnetNegotiates) {
  struct Case {
    DoorKit::Charset word;
    bool telnet_word;
    std::string answer;
    bool utf8;
  };
  const std::vector<Case> cases = {
      {DoorKit::Charset::kUtf8, false, "", true},
      {DoorKit::Charset::kUtf8, true, "\x1B[5;1R", true},
      {DoorKit::Charset::kCp437, false, "\x1B[5;1R\x1B[5;2R", false},
  };
  for (const Case& c : cases) {
    Detect d;
    d.t.door.CharsetWord = c.word;
    d.t.door.TelnetWord = c.telnet_word;
    if (!c.answer.empty()) d.t.line.Receive(c.answer, 0.05);
    const double took = d.Run();
    if (!c.answer.empty()) {
      EXPECT_NEAR(took, 0.05, 0.002);  // one report is all it waits for
    }
    ASSERT_FALSE(d.t.line.sends.empty());
    EXPECT_EQ(d.t.line.sends.front(), "\x1B[!\x1B[6n");  // no probe
    EXPECT_EQ(d.t.door.Utf8Terminal, c.utf8);
    EXPECT_EQ(d.t.line.utf8, c.utf8);
    EXPECT_EQ(d.t.line.negotiations, c.telnet_word ? 1 : 0);
  }
}

TEST(DetectTerminal, AFloodOfAnswerBytesIsCutAndThrownAway) {
  Detect d;
  d.t.line.Receive(std::string(100000, 'x'), 0.01);
  d.Run();
  EXPECT_EQ(d.t.door.RipTerminal, 0);
  EXPECT_EQ(d.t.line.Unread(), 0u);
}

}  // namespace
}  // namespace lt::doorkit
