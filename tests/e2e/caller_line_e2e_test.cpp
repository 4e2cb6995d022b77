// Where the real LETRTIDE finds its caller under FOSSIL: a board that
// captures the door's standard I/O and writes DOOR32.SYS comm type 0, handle
// -1 (the caller plays on the pseudo-terminal); standard input that is no
// line at all (the start ends at once, saying what it is); and the line held
// a while after the not-available notice, so that the caller can read it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/e2e/door_directory.h"
#include "tests/e2e/visit_harness.h"
#include "tests/e2e/visit_steps.h"
#include "tests/support/pty_harness.h"

namespace lt::e2e {
namespace {

const std::string kNotice =
    "\r\nSorry, Lettertide is not available right now. Please tell the sysop.\r\n";

void WriteDoor32(const DoorDirectory& dir, const std::string& comm, const std::string& handle) {
  WriteFileBytes(dir.File("door32.sys"), comm + "\n" + handle +
                                             "\n115200\nHarbor Light\n17\nKim Tallow\nTIDELINE\n30\n"
                                             "45\n1\n1\n");
}

TEST(CallerLine, ABoardThatCarriesTheLineWritesCommTypeZeroAndTheCallerPlays) {
  ASSERT_TRUE(HaveFaketime());
  DoorDirectory dir;
  dir.config.drop_file = "DOOR32.SYS";
  dir.WriteConfig();
  WriteDoor32(dir, "0", "-1");
  DoorRun::Options options;
  options.faketime = kMidMonth;  // FOSSIL
  DoorRun run(dir.path(), options);
  ASSERT_TRUE(ToMenu(run));
  ASSERT_TRUE(ToBoard(run));
  ASSERT_TRUE(PlayPerfect(run, dir, 15, kCheckQuestion));
  run.Send("n");
  ASSERT_TRUE(EndAtGameOver(run, false));
  EXPECT_TRUE(run.ExitedCleanly());
  const std::vector<std::string> entry = LastLogEntry(dir);
  ASSERT_EQ(entry.size(), 3u);
  EXPECT_EQ(entry[1].substr(0, 15), "IN: KIM TALLOW ");
  // The caller's speed from line 3, never "Local": the caller is not at the console.
  EXPECT_TRUE(entry[1].ends_with(" 115200 Color")) << entry[1];
  EXPECT_NE(entry[2].find("Normal Exit"), std::string::npos) << entry[2];
}

// The same drop file with the caller's socket on standard I/O and no FOSSIL
// (a board that relays a socket door's I/O): the caller's visit there, never
// a LOCAL run nobody sees.
TEST(CallerLine, CommTypeZeroWithTheCallersSocketOnStandardIoIsTheCallersVisit) {
  DoorDirectory dir;
  dir.config.drop_file = "DOOR32.SYS";
  dir.WriteConfig();
  WriteDoor32(dir, "0", "-1");
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  fcntl(sv[0], F_SETFD, FD_CLOEXEC);
  test::Child door = test::Spawn({.program = DoorProgram(), .args = {}, .env = {},
                                  .cwd = dir.path(), .stdio = sv[1]});
  close(sv[1]);
  std::string got;
  EXPECT_TRUE(test::ReadUntil(
      sv[0], got,
      [](const std::string& g) {
        return test::CallerScreen(g).RowText(23).find("Press Any Key") != std::string::npos;
      },
      20.0))
      << test::CallerScreen(got).DumpText();
  close(sv[0]);  // the caller hangs up
  EXPECT_EQ(door.Wait(20.0), 0);
  const std::vector<std::string> entry = LastLogEntry(dir);
  ASSERT_EQ(entry.size(), 3u);
  EXPECT_EQ(entry[1].substr(0, 15), "IN: KIM TALLOW ");
  EXPECT_NE(entry[2].find("Carrier Dropped"), std::string::npos) << entry[2];
}

// Standard input that is no line, with FOSSIL: exit status 1 at once (no
// visit waits for keys that never come), its own plain words in the error
// file, nothing for a caller.
TEST(CallerLine, StandardInputThatIsNoLineEndsTheStartAtOnceSayingWhatItIs) {
  struct Case {
    std::string what;
    std::string err;  // the plain-words line after "Node unknown: "
  };
  const std::string rest =
      ": the board must hand the caller to the door on standard input and output (a terminal, a "
      "socket or a pipe)";
  const std::vector<Case> cases = {
      {"null", "FOSSIL: standard input is not the caller's line: it is /dev/null, a device that is "
               "no terminal" + rest},
      {"closed", "FOSSIL: standard input is not the caller's line: it is closed" + rest},
      {"file", "FOSSIL: standard input is not the caller's line: it is the file <dir>/DOOR.SYS" + rest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DoorDirectory dir;
    dir.WriteDoorSys("Kim Tallow");
    test::Pty out;  // standard output and error: a terminal, as a board's
    const std::string program = DoorProgram();
    const std::string data = dir.path();
    const std::string input = c.what == "file" ? dir.File("DOOR.SYS") : "/dev/null";
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(out.slave, 1);
      dup2(out.slave, 2);
      if (c.what == "closed") {
        close(0);
      } else {
        const int fd = open(input.c_str(), O_RDONLY);
        dup2(fd, 0);
        close(fd);
      }
      if (chdir(data.c_str()) != 0) _exit(126);
      setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 0);
      execl(program.c_str(), program.c_str(), "FOSSIL", static_cast<char*>(nullptr));
      _exit(127);
    }
    test::Child door(pid);
    out.CloseSlave();
    std::string got;
    EXPECT_EQ(door.WaitDraining(20.0, out.master, got), 1);
    EXPECT_EQ(got, "");
    std::string err = dir.Read("LETRTIDE.ERR");
    const std::size_t at = err.find("Node unknown: ");
    ASSERT_NE(at, std::string::npos) << err;
    std::string want = c.err;
    if (const std::size_t d = want.find("<dir>"); d != std::string::npos) want.replace(d, 5, dir.path());
    EXPECT_EQ(err.substr(at + 14, err.find("\r\n", at) - at - 14), want);
    EXPECT_FALSE(dir.Has("LETRTIDE.LOG"));
  }
}

// The notice stays on the line about three seconds, for the caller to read
// before the board's menu; a key ends that at once.
TEST(CallerLine, TheLineIsHeldAfterTheNoticeUntilAKey) {
  using Clock = std::chrono::steady_clock;
  for (const bool key : {false, true}) {
    SCOPED_TRACE(key ? "a key" : "no key");
    DoorDirectory dir;  // no drop file
    test::Pty caller;
    test::Child door = test::Spawn({.program = DoorProgram(), .args = {"FOSSIL"}, .env = {},
                                    .cwd = dir.path(), .stdio = caller.slave, .controlling = true});
    caller.CloseSlave();
    std::string got;
    ASSERT_TRUE(test::ReadUntil(
        caller.master, got, [](const std::string& g) { return g.find(kNotice) != std::string::npos; },
        20.0));
    const Clock::time_point told = Clock::now();
    if (key) test::Write(caller.master, " ");
    EXPECT_EQ(door.WaitDraining(20.0, caller.master, got), 1);
    const double held = std::chrono::duration<double>(Clock::now() - told).count();
    if (key) {
      EXPECT_LT(held, 2.0);
    } else {
      EXPECT_GE(held, 2.0);
      EXPECT_LE(held, 5.0);
    }
    EXPECT_EQ(got, kNotice);
  }
}

}  // namespace
}  // namespace lt::e2e
