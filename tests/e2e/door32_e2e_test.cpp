// The real LETRTIDE started by a board that writes DOOR32.SYS and hands the
// door a socket: the door's standard input and output are /dev/null, the
// caller is the test's end of a socket pair (tests/e2e/socket_run.h). The
// terminal answers the start-up questions as a UTF-8 or a CP437 terminal, or
// not at all; whole visits with telnet commands among the keys; the caller's
// hang-up on the socket ends the visit in order.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "tests/e2e/door_directory.h"
#include "tests/e2e/perfect_play.h"
#include "tests/e2e/socket_run.h"
#include "tests/e2e/visit_harness.h"

namespace lt::e2e {
namespace {

SocketRunOptions Terminal(bool utf8, bool answers = true, std::vector<std::string> words = {}) {
  SocketRunOptions o;
  o.utf8_terminal = utf8;
  o.answers = answers;
  o.words = std::move(words);
  return o;
}

// Runs to the title prompt; the caller's screen as it then stands.
platform::TextScreen TitleScreen(bool utf8, std::string* bytes) {
  DoorDirectory dir;
  dir.config.drop_file = "DOOR32.SYS";
  dir.WriteConfig();
  SocketRun run(dir, Terminal(utf8));
  EXPECT_TRUE(run.WaitForText("Press Any Key")) << run.Screen().DumpText();
  if (bytes != nullptr) *bytes = run.Bytes();
  return run.Screen();
}

TEST(Door32, AUtf8CallerSeesTheScreenACp437CallerSees) {
  std::string utf8_bytes;
  std::string cp437_bytes;
  const platform::TextScreen utf8 = TitleScreen(true, &utf8_bytes);
  const platform::TextScreen cp437 = TitleScreen(false, &cp437_bytes);
  EXPECT_EQ(ScreenDifferences(utf8, cp437, 1, 25), "");
  EXPECT_TRUE(DoorRun::Shows(utf8, "KIM TALLOW", 0) || DoorRun::Shows(utf8, "Press Any Key", 23));
  // Valid UTF-8 throughout (the decoder marks a broken sequence with "?"),
  // frames as their box-drawing characters, and never a byte FFh.
  Utf8ToCp437 check;
  EXPECT_EQ(check.Feed(utf8_bytes).find('?'), std::string::npos);
  EXPECT_NE(utf8_bytes.find("\u2550"), std::string::npos);
  EXPECT_EQ(utf8_bytes.find('\xFF'), std::string::npos);
  EXPECT_NE(cp437_bytes.find('\xCD'), std::string::npos);  // the same frame in CP437
}

TEST(Door32, TheCallersHangUpOnTheSocketEndsTheVisitInOrder) {
  DoorDirectory dir;
  dir.config.drop_file = "DOOR32.SYS";
  dir.WriteConfig();
  SocketRun run(dir, Terminal(true));
  ASSERT_TRUE(run.WaitForText("Press Any Key")) << run.Screen().DumpText();
  // Telnet commands among the keys never reach the game.
  // The opening picture after the title waits for a key too.
  bool menu = false;
  for (int i = 0; i < 40 && !menu; ++i) {
    run.Send(std::string("\xFF\xFD\x01\xFF\xFA\x1F\x00\x50\x00\x19\xFF\xF0 ", 13));
    menu = run.WaitForText("to choose", 0.4);
  }
  ASSERT_TRUE(menu) << run.Screen().DumpText();
  run.HangUp();
  EXPECT_EQ(run.Wait(3.0), 0);
  EXPECT_NE(dir.Read("LETRTIDE.LOG").find("Carrier Dropped"), std::string::npos);
}

// The screens of a whole visit at its two ends: the score, and game over.
struct VisitScreens {
  platform::TextScreen score;
  platform::TextScreen game_over;
  int exit_status = -1;
  std::string bytes;
};

// Telnet commands the caller's client sends among its keys, in turn: DO
// ECHO (the acknowledgement of the door's offer), a window size offered and
// sent, a no-operation, and on the board IAC IAC (the data byte FFh, which no
// board key is).
std::string Interleave(const std::string& keys, bool on_board) {
  const std::vector<std::string> commands = {
      std::string("\xFF\xFD\x01", 3),
      std::string("\xFF\xFB\x1F\xFF\xFA\x1F\x00\x50\x00\x19\xFF\xF0", 12),
      std::string("\xFF\xF1", 2),
      std::string("\xFF\xFF", 2),
  };
  std::string out;
  std::size_t next = 0;
  for (const char k : keys) {
    out += commands[next++ % (on_board ? 4 : 3)];
    out.push_back(k);
  }
  return out;
}

// Title to game over; `telnet` sends every key among telnet commands and
// Enter as CR NUL.
VisitScreens PlayVisit(SocketRunOptions options, bool telnet) {
  VisitScreens out;
  DoorDirectory dir;
  dir.config.drop_file = "DOOR32.SYS";
  dir.WriteConfig();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // A board checked earlier today: the quotations stay in the shipped order,
  // so both visits play the same puzzle (a new board's first visit would
  // shuffle them on its own clock).
  char stamp[11];
  std::strftime(stamp, sizeof stamp, "%m-01-%Y", &local);
  dir.WriteChampion(MakeChampion(stamp, local.tm_mday));
  SocketRun run(dir, std::move(options));
  const auto keys = [&](const std::string& k, bool board = false) {
    return telnet ? Interleave(k, board) : k;
  };
  const auto fail = [&](const char* what) {
    ADD_FAILURE() << what << "\n" << run.Screen().DumpText();
    out.bytes = run.Bytes();
    return out;
  };
  if (!run.WaitForText("Press Any Key", 20, 23)) return fail("no title");
  const std::string enter = telnet ? std::string("\r\0", 2) : "\r";
  if (!run.SendUntil(keys(enter), [&] { return !DoorRun::Shows(run.Screen(), "Press Any Key", 23); }))
    return fail("the title stays");
  if (!run.SendUntil(keys(" "), [&] { return DoorRun::Shows(run.Screen(), "to choose", 0); }))
    return fail("no menu");
  run.Send(keys("1"));
  if (!run.WaitForText("]edraw", 20, 19)) return fail("no board");
  run.Send(keys(PerfectKeys(dir.Puzzle(local.tm_mday)), true));
  if (!run.WaitForText("You Score ", 30, 19)) return fail("no score");
  out.score = run.Screen();
  const auto asked = [&] { return DoorRun::Shows(run.Screen(), "[Y]es / [N]o", 19); };
  if (!run.SendUntil(keys(" "), asked)) return fail("no question after the score");
  if (DoorRun::Shows(run.Screen(), "Check For", 19)) {
    run.Send(keys("n"));
    if (!run.WaitForText("Game Over", 20, 19)) return fail("no game over");
  }
  run.Send(keys("y"));
  if (!run.WaitForText("Press any key to continue...", 20, 21)) return fail("no score board");
  out.game_over = run.Screen();
  run.Send(keys(" "));
  out.exit_status = run.Wait(20);
  out.bytes = run.Bytes();
  return out;
}

// The protocol among what the door sent: every IAC command (IAC IAC, a data
// byte, left out).
std::string TelnetCommands(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\xFF') continue;
    if (i + 1 < bytes.size() && bytes[i + 1] == '\xFF') {
      ++i;
      continue;
    }
    out += bytes.substr(i, 3);
    i += 2;
  }
  return out;
}

TEST(Door32, AWholeVisitWithTelnetAmongTheKeysPlaysAsTheSameVisitOfAUtf8Caller) {
  // A UTF-8 caller's plain visit, and a CP437 caller's on a socket the door
  // negotiates itself (TELNET), every key among telnet commands.
  const VisitScreens utf8 = PlayVisit(Terminal(true), false);
  const VisitScreens cp437 = PlayVisit(Terminal(false, true, {"TELNET"}), true);
  EXPECT_EQ(utf8.exit_status, 0);
  EXPECT_EQ(cp437.exit_status, 0);
  // The same score, the same game over, cell for cell (row 22 holds the
  // minutes used, which may round differently in two runs).
  EXPECT_EQ(ScreenDifferences(utf8.score, cp437.score, 1, 21), "") << cp437.score.DumpText();
  EXPECT_EQ(ScreenDifferences(utf8.score, cp437.score, 23, 25), "");
  EXPECT_EQ(ScreenDifferences(utf8.game_over, cp437.game_over, 1, 25), "") << cp437.game_over.DumpText();
  EXPECT_TRUE(DoorRun::Shows(cp437.score, "You Score ", 19)) << cp437.score.DumpText();
  // The door's protocol: its offer of character mode, then one refusal of
  // the window size; the acknowledgements are not answered, nothing twice.
  EXPECT_EQ(TelnetCommands(cp437.bytes), std::string("\xFF\xFB\x01\xFF\xFB\x03\xFF\xFE\x1F", 9));
  EXPECT_EQ(TelnetCommands(utf8.bytes), "");  // no TELNET word, nothing asked of it
  EXPECT_EQ(utf8.bytes.find('\xFF'), std::string::npos);
}

TEST(Door32, ATerminalThatAnswersNothingStillGetsTheTitle) {
  DoorDirectory dir;
  dir.config.drop_file = "DOOR32.SYS";
  dir.WriteConfig();
  SocketRun run(dir, Terminal(false, false));
  ASSERT_TRUE(run.WaitForText("Press Any Key", 20, 23)) << run.Screen().DumpText();
  EXPECT_NE(run.Bytes().find("\x1B[6n"), std::string::npos);  // it was asked
}

TEST(Door32, ADoor32SysThatCannotBeUsedEndsTheStartNeverSilently) {
  const std::string h = SocketRun::kHandle;
  const auto lines = [&](int drop, const std::string& comm, const std::string& handle,
                         const std::string& emulation) {
    std::vector<std::string> l = {comm, handle, "115200", "Harbor Light", "17", "Kim Tallow",
                                  "TIDELINE", "30", "45", emulation, "1"};
    l.resize(l.size() - static_cast<std::size_t>(drop));
    return l;
  };
  struct Case {
    std::vector<std::string> door32;
    std::string err_line;  // the plain-words line of LETRTIDE.ERR
    bool told;             // the caller gets the notice on the socket
  };
  const Case cases[] = {
      {lines(1, "2", h, "1"), "DOOR32.SYS has 10 lines; it needs 11", false},
      {lines(0, "3", h, "1"), "DOOR32.SYS line 1 (comm type) is not 0, 1 or 2", false},
      {lines(0, "x", h, "1"), "DOOR32.SYS line 1 (comm type) is not 0, 1 or 2", false},
      {lines(0, "2", "four", "1"), "DOOR32.SYS line 2 (the line's handle) is not a descriptor number", false},
      {lines(0, "2", h, "7"), "DOOR32.SYS line 10 (emulation) is not 0 to 4", true},
      {lines(0, "2", h, "-1"), "DOOR32.SYS line 10 (emulation) is not 0 to 4", true},
      {lines(0, "2", "999", "1"), "DOOR32.SYS line 2: handle 999 is not an open socket", false},
      // Our socket named as a serial device: the wrong kind, never written on.
      {lines(0, "1", h, "1"), "is not an open serial device for reading and writing", false},
  };
  for (const Case& c : cases) {
    DoorDirectory dir;
    dir.config.drop_file = "DOOR32.SYS";
    dir.WriteConfig();
    SocketRunOptions options = Terminal(false);
    options.door32 = c.door32;
    SocketRun run(dir, options);
    EXPECT_EQ(run.Wait(20), 1) << c.err_line;
    const std::string err = dir.Read("LETRTIDE.ERR");
    const std::size_t at = err.find("Node 1: ");
    ASSERT_NE(at, std::string::npos) << c.err_line << "\n" << err;
    const std::string line = err.substr(at, err.find("\r\n", at) - at);
    EXPECT_NE(line.find(c.err_line), std::string::npos) << line;
    EXPECT_NE(err.find("Lettertide ERROR "), std::string::npos) << err;
    run.ReadQuiet(0.2);
    EXPECT_EQ(run.Bytes(), c.told ? "\r\nSorry, Lettertide is not available right now. Please tell the sysop.\r\n"
                                  : "")
        << c.err_line;
  }
}

}  // namespace
}  // namespace lt::e2e
