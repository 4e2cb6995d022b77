// The sysop's questions on the real LETRTIDE's command line (--help, -h, -?,
// /?, --version, in any case): the answer on standard output and exit status
// 0, and nothing else: no line opened (the terminal on standard input and
// output gets no query), no file written, whatever else the command line and
// the door directory hold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doorkit/usage.h"
#include "game/identity.h"
#include "tests/e2e/door_directory.h"
#include "tests/e2e/visit_harness.h"
#include "tests/support/pty_harness.h"

namespace lt::e2e {
namespace {

// What the program wrote to the terminal, its line ends as written.
std::string Uncooked(std::string bytes) {
  for (std::size_t at; (at = bytes.find("\r\n")) != std::string::npos;) bytes.erase(at, 1);
  return bytes;
}

TEST(CommandLineQuestions, AnsweredOnStandardOutputStartingNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string answer;
  };
  const std::string usage = doorkit::UsageText();
  const std::vector<Case> cases = {
      {{"--help"}, usage},
      {{"-h"}, usage},
      {{"-?"}, usage},
      {{"/?"}, usage},
      {{"--HELP", "-H"}, usage},
      // A board's full command line with the question among it still starts
      // no visit.
      {{"FOSSIL", "-N", "1", "-D", "DOOR.SYS", "--Help"}, usage},
      {{"--version"}, game::VersionLine()},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& a : c.args) name += a + " ";
    SCOPED_TRACE(name);
    DoorDirectory dir;
    dir.WriteDoorSys("Kim Tallow");
    test::Pty terminal;
    test::Child door = test::Spawn(
        {.program = DoorProgram(), .args = c.args, .env = {}, .cwd = dir.path(), .stdio = terminal.slave,
         .controlling = true, .stderr_path = dir.File("stderr")});
    terminal.CloseSlave();
    std::string got;
    EXPECT_EQ(door.WaitDraining(20.0, terminal.master, got), 0);
    EXPECT_EQ(Uncooked(got), c.answer);
    for (const char* file : {"LETRTIDE.LOG", "LETRTIDE.ERR", "LTNODE1.SOCK", "LETRTIDE.DAT"})
      EXPECT_FALSE(dir.Has(file)) << file;
    EXPECT_EQ(dir.Read("stderr"), "");
  }
  EXPECT_NE(usage.find("\n  -N n "), std::string::npos);
  EXPECT_NE(usage.find("\n  -D path "), std::string::npos);
}

}  // namespace
}  // namespace lt::e2e
