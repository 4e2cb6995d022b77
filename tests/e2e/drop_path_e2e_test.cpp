// The drop file a board names on the command line (-D), in a folder whose
// path holds the command words EDIT and LOCAL, and a plain argument holding
// LOCAL inside a path: the real LETRTIDE in FOSSIL mode starts the visit of
// the drop file's caller, and no command word fires (no LT_EDIT, no LOCAL
// run at the console on the caller's terminal).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/door_directory.h"
#include "tests/e2e/visit_harness.h"
#include "tests/e2e/visit_steps.h"

namespace lt::e2e {
namespace {

std::string DropFixture(const std::string& name) {
  return ReadFileBytes(std::string(LT_SOURCE_DIR) + "/tests/doorkit/fixtures/" + name);
}

// The fixture with its line `number` (1-based, CR LF lines) replaced.
std::string WithLine(const std::string& text, std::size_t number, const std::string& line) {
  std::vector<std::string> lines = CrLfLines(text);
  lines.at(number - 1) = line;
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

TEST(DropPathTest, CommandWordsInsidePathsStartNothing) {
  ASSERT_TRUE(HaveFaketime());
  struct Case {
    std::string what;
    std::string file;   // written into <door directory>/EDIT/LOCAL/node1/ and named by -D
    std::string bytes;  // empty: DOOR.SYS in the door directory, no -D
    std::vector<std::string> more_args;
    std::string speed;  // as the log's IN line shows it
  };
  const std::vector<Case> cases = {
      {"DOOR.SYS", "DOOR.SYS", DropFixture("DOOR.SYS"), {}, "38400"},
      // As one board writes it: line 5 the bare speed, no " BAUD,N,8,1".
      {"DORINFO1.DEF with a bare speed", "DORINFO1.DEF",
       WithLine(DropFixture("DORINFO1.DEF"), 5, "57600"), {}, "57600"},
      {"CHAIN.TXT", "CHAIN.TXT", DropFixture("CHAIN.TXT"), {}, "38400"},
      // With the caller on standard I/O, LOCAL counts only as a whole word.
      {"LOCAL inside a plain argument", "", "", {"/usr/local/bbs/doors"}, "38400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DoorDirectory dir;
    DoorRun::Options options;
    options.faketime = kMidMonth;
    options.args = {"FOSSIL"};
    if (c.file.empty()) {
      dir.WriteDoorSys("Kim Tallow");
    } else {
      const std::string folder = dir.File("EDIT/LOCAL/node1");
      std::filesystem::create_directories(folder);
      WriteFileBytes(folder + "/" + c.file, c.bytes);
      options.args.insert(options.args.end(), {"-D", folder + "/" + c.file});
    }
    options.args.insert(options.args.end(), c.more_args.begin(), c.more_args.end());
    DoorRun run(dir.path(), options);
    ASSERT_TRUE(ToMenu(run));
    ASSERT_TRUE(ToBoard(run));
    EXPECT_EQ(run.Caller().RowText(21).substr(11, 10), "KIM TALLOW") << Screen(run);
    run.HangUp();
    ASSERT_TRUE(run.WaitExit());
    EXPECT_TRUE(run.ExitedCleanly());
    const std::vector<std::string> log = dir.LogLines();
    ASSERT_EQ(log.size(), 3u) << dir.Read("LETRTIDE.LOG");
    EXPECT_EQ(log[1], "IN: KIM TALLOW 10:00 03-15-2026 " + c.speed + " Color");
    EXPECT_EQ(log[2].substr(11), "Carrier Dropped");
    EXPECT_EQ(dir.Read("LETRTIDE.ERR"), "");
  }
}

}  // namespace
}  // namespace lt::e2e
