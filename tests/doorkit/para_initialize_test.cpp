// ParaInitialize: the configuration, the command words, the node record, the
// drop file and the stage each failure ends in.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/node_table.h"
#include "doorkit/command_line.h"
#include "doorkit/error_trap.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"
#include "platform/system/sibling_program.h"
#include "tests/support/door_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_door.h"

namespace lt::doorkit {
namespace {

// Reads from LT_FIXTURES_DIR and not from the current directory, which is the test's temporary
// one.
std::string Fixture(const std::string& name) {
  return test::ReadBytes(std::string(LT_FIXTURES_DIR) + "/" + name);
}

// A door as the game's entry leaves it, in the current directory (the test's
// ScopedTempDir) with the screen library, the configuration and a new node
// table. Starting a companion program is recorded and then fails.
struct Start {
  // The environment outlives a test, so the node variable is cleared both here and in the
  // destructor. The door's fields are reset so that what a test reads afterwards was put there by
  // the run. The files land in the current directory, so the ScopedTempDir must be created before
  // the Start.
  Start() {
    unsetenv("LT_TEST_NODE");
    t.door.LocalMode = 0;
    t.door.Line.PortOpen = 0;
    t.door.DisplayMode = 0;
    t.door.RunPhase = 1;
    t.line.is_open = false;
    // Records the name, then fails with file not found, which the trap reports as error 53. The
    // lambda holds this, so a Start must not be copied or moved.
    t.door.RunInPlace = [this](const std::string& program) {
      started.push_back(program);
      throw platform::BasicError(platform::error_code::kFileNotFound);
    };
    test::WriteScreenLibrary();
    test::WriteBytes("DOORINFO.DAT", common::NewNodeTable());
    test::WriteConfig(test::DoorConfigLines());
  }
  ~Start() { unsetenv("LT_TEST_NODE"); }

  // Counts lines from 1, as the error texts do, and rewrites the whole file from the default
  // lines, so a second call drops the change of the first.
  static void Config(int line, const std::string& value) {
    std::vector<std::string> lines = test::DoorConfigLines();
    lines[static_cast<std::size_t>(line - 1)] = value;
    test::WriteConfig(lines);
  }

  // Runs ParaInitialize under the trap; true when the trap ended it.
  bool Run(const std::string& command_line = "") { return Run(SplitArguments(command_line)); }
  // A start that ends early gives true and leaves returned false; one that completes gives false
  // and sets returned. PortOpen is copied inside the trapped function, before anything later can
  // close the line.
  bool Run(std::vector<std::string> arguments) {
    t.door.Arguments = std::move(arguments);
    return RunWithErrorTrap(t.door, [this] {
      t.door.ParaInitialize();
      returned = true;
      port_open = t.door.Line.PortOpen;
    });
  }

  // The error file's entry of a start-up failure, and what the caller got.
  static std::string Entry(int code, const std::string& procedure, const std::string& line) {
    // The entry is compared byte for byte, spelling and CR LF included. It has three lines, and
    // the date and time are those of the test door's clock.
    return "Lettertide ERROR " + std::to_string(code) + " on 03-15-2026 at 10:00:00\r\n" +
           "Last Precedure Was: " + procedure + "\r\n" + line + "\r\n";
  }
  // A file that is not there reads as empty text, so "no entry" can be compared like other
  // content.
  static std::string Err() { return test::Exists("LETRTIDE.ERR") ? test::ReadBytes("LETRTIDE.ERR") : ""; }
  static constexpr const char* kNotice =
      "\r\nSorry, Lettertide is not available right now. Please tell the sysop.\r\n";

  test::TestDoor t;
  std::vector<std::string> started;
  bool returned = false;
  int port_open = 0;  // PortOpen as ParaInitialize left it
};

TEST(ParaInitialize, CommandWords) {
  struct Case {
    std::vector<std::string> arguments;
    int local_mode;
    std::vector<std::string> started;
    int screen;  // the stage screen the visit ends with, 0: ParaInitialize returned
    std::string user;
    std::string err = "";  // the error file's plain-words line ("" : no entry)
  };
  const std::string keep_beside =
      " could not be started: keep it beside the door program in " + platform::ExecutableDirectory();
  // The rows show how words are matched: in either case, after leading blanks, and as part of a
  // longer word, so LOCALLY counts as LOCAL. ALIAS picks the other name of the user, SYSOP in
  // place of MARA QUILL.
  const std::vector<Case> cases = {
      {{"local"}, -1, {}, 0, "MARA QUILL"},
      {{"LOCALLY"}, -1, {}, 0, "MARA QUILL"},
      {{"   local"}, -1, {}, 0, "MARA QUILL"},
      {{"LOCAL", "ALIAS"}, -1, {}, 0, "SYSOP"},
      {{"LOCAL", "FOSSIL"}, -1, {}, 0, "MARA QUILL"},
      // SETUP before EDIT before LOCAL; a start that fails shows its stage.
      {{"SETUP", "LOCAL"}, -1, {"LT_SETUP"}, 10, "", "Node unknown: LT_SETUP" + keep_beside},
      {{"EDIT", "LOCAL"}, -1, {"LT_EDIT"}, 13, "", "Node unknown: LT_EDIT" + keep_beside},
      {{"?"}, 0, {}, 10, ""},
      // Not the whole line: a run for a caller (DOOR.SYS below).
      {{"? "}, 0, {}, 0, "KIM TALLOW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(JoinArguments(c.arguments));
    test::ScopedTempDir dir;
    Start s;
    test::TestDoor& t = s.t;
    // DOOR.SYS is present in each row, so a local row that gave KIM TALLOW would have taken the
    // caller from it.
    test::WriteBytes("DOOR.SYS", Fixture("DOOR.SYS"));
    const bool by_trap = s.Run(c.arguments);
    EXPECT_EQ(by_trap, c.screen != 0);
    EXPECT_EQ(test::ScreenShown(t.screen), c.screen);
    EXPECT_EQ(t.door.LocalMode, c.local_mode);
    EXPECT_EQ(s.started, c.started);
    if (c.screen == 0) {
      EXPECT_EQ(t.door.Caller.UserName, c.user);
      // Stage 8 is where a completed ParaInitialize leaves ErrorStage; a failure shows the screen
      // of the stage it stopped in.
      EXPECT_EQ(t.door.ErrorStage, 8);
    }
    if (c.local_mode == -1 && c.screen == 0) {
      // 99 minutes whatever the drop file says (120), no port, no caller.
      EXPECT_EQ(t.door.Time.SecondsLeft, 99 * 60 - 5);
      EXPECT_EQ(t.door.Caller.ConnectSpeed, "Local");
      EXPECT_EQ(t.line.opens, 0);
    }
    // The question mark ends by the trap as well, but it leaves no entry and no failed start, as
    // it is a request and not an error.
    EXPECT_EQ(Start::Err(), c.err.empty() ? "" : Start::Entry(53, "ParaInitialize", c.err));
    EXPECT_EQ(t.line.Sent(), "");  // at the console: no caller to tell
    EXPECT_EQ(t.door.StartUpFailed, !c.err.empty());
  }
}

TEST(ParaInitialize, LocalFossilOnlyNotesTheWord) {
  test::ScopedTempDir dir;
  Start s;
  s.Run("LOCAL FOSSIL");
  EXPECT_TRUE(s.returned);
  // -1 records that the word was given. Without LOCAL the same word ends in 0x1954 and an opened
  // line.
  EXPECT_EQ(s.t.door.Line.UseFossil, -1);
  EXPECT_EQ(s.t.line.opens, 0);
}

TEST(ParaInitialize, MissingConfigurationStartsTheSetupProgram) {
  test::ScopedTempDir dir;
  Start s;
  // Start has written the configuration, so it has to be removed after the construction and before
  // the run.
  std::remove("LETRTIDE.CFG");
  EXPECT_TRUE(s.Run("LOCAL"));
  EXPECT_EQ(s.started, std::vector<std::string>{"LT_SETUP"});
  EXPECT_EQ(s.t.door.LocalMode, -1);
  EXPECT_EQ(test::ScreenShown(s.t.screen), 10);  // the start failed: stage 1
}

// With the caller on standard input and output the setup program would run on
// the caller's terminal: the visit ends at the usage screen instead.
TEST(ParaInitialize, MissingConfigurationNeverGivesACallerTheSetupProgram) {
  test::ScopedTempDir dir;
  Start s;
  std::remove("LETRTIDE.CFG");
  EXPECT_TRUE(s.Run("FOSSIL"));
  EXPECT_TRUE(s.started.empty());
  EXPECT_FALSE(s.returned);
  EXPECT_EQ(test::ScreenShown(s.t.screen), 10);
  // FOSSIL puts the caller on standard input and output, so the notice can be delivered although
  // no node record, and with it no port, has been read yet.
  EXPECT_EQ(s.t.line.Sent(), Start::kNotice);
  EXPECT_FALSE(s.t.line.is_open);  // closed again
  EXPECT_EQ(Start::Err(), Start::Entry(255, "ParaInitialize",
                                       "Node unknown: LETRTIDE.CFG is missing from the door "
                                       "directory " + dir.path() + ": run LT_SETUP there at the console"));
  EXPECT_TRUE(s.t.door.StartUpFailed);
  EXPECT_FALSE(test::Exists("LETRTIDE.CFG"));
}

TEST(ParaInitialize, ConfigurationAndNodeFailuresEndInStageTwo) {
  struct Case {
    std::string what;
    std::size_t config_lines;
    const char* node;
    int code;
    std::string err;
  };
  // Starts with the closing quote, as the rows put the node value in front of it.
  const std::string not_a_node =
      "\" from the environment variable LT_TEST_NODE (LETRTIDE.CFG line 10) is not a node "
      "number: the board must set it to the node, 1 to 250";
  // Code 62 goes with a configuration that is too short and 63 with a bad node value. In the last
  // row CR and LF each come out as a question mark, so a value from the environment cannot add
  // lines of its own to the error file.
  const std::vector<Case> cases = {
      {"ten lines", 10, nullptr, 62,
       "Node unknown: LETRTIDE.CFG has 10 lines, the door needs 13 (lines 11 to 13 are missing): "
       "run LT_SETUP at the console and save the configuration"},
      // All the door reads itself is there; the game's two lines are not.
      {"twelve lines", 12, nullptr, 62,
       "Node unknown: LETRTIDE.CFG has 12 lines, the door needs 13 (line 13 is missing): run "
       "LT_SETUP at the console and save the configuration"},
      {"node 0", 13, "0", 63, "Node 0: the node number \"0" + not_a_node},
      {"negative node", 13, "-3", 63, "Node -3: the node number \"-3" + not_a_node},
      {"node not a number", 13, "two\r\nFORGED", 63,
       "Node two??FORGED: the node number \"two??FORGED" + not_a_node},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScopedTempDir dir;
    Start s;
    std::vector<std::string> lines = test::DoorConfigLines();
    lines.resize(c.config_lines);
    test::WriteConfig(lines);
    test::WriteBytes("DOOR.SYS", Fixture("DOOR.SYS"));
    // The variable must be set after Start, whose constructor clears it.
    if (c.node != nullptr) setenv("LT_TEST_NODE", c.node, 1);
    EXPECT_TRUE(s.Run());
    EXPECT_EQ(test::ScreenShown(s.t.screen), 13);
    EXPECT_EQ(s.t.line.opens, 0);  // no node record read: no port to tell the caller on
    EXPECT_EQ(Start::Err(), Start::Entry(c.code, "ParaInitialize", c.err));
  }
}

TEST(ParaInitialize, NodeRecordGivesTheDropDirectoryAndThePort) {
  test::ScopedTempDir dir;
  Start s;
  // Just the directory is changed, so the record keeps its own port, and an open with 0x3E8 proves
  // that record 3 was used.
  common::NodeRecord third = common::ReadNodeRecord("DOORINFO.DAT", 3);
  third.DropDirectory = "NODE3\\";
  common::WriteNodeRecord("DOORINFO.DAT", 3, third);
  ASSERT_EQ(::system("mkdir node3"), 0);
  test::WriteBytes("node3/door.sys", Fixture("DOOR.SYS"));
  setenv("LT_TEST_NODE", " 3 ", 1);
  s.Run();
  ASSERT_TRUE(s.returned);
  const test::TestDoor& t = s.t;
  EXPECT_EQ(t.door.Caller.NodeNumber, "3");
  EXPECT_EQ(t.door.Caller.DropFilePath, "NODE3\\DOOR.SYS");
  EXPECT_EQ(t.line.opens, 1);
  EXPECT_EQ(t.line.last_open.port, 0x3E8);
  EXPECT_EQ(t.line.last_open.in_out, 4);
  EXPECT_EQ(t.line.last_open.flow, 3);
  EXPECT_EQ(t.line.last_open.speed, 0);
  EXPECT_FALSE(t.line.last_open.fossil);
  EXPECT_EQ(t.line.carrier_mode, 1);
  EXPECT_EQ(s.port_open, -1);
}

TEST(ParaInitialize, NodeNumbers) {
  struct Case {
    const char* variable;  // nullptr: not set
    std::string config_line_10;
    std::string node;
    int port;
  };
  // The port tells which record was used: 0x3F8 belongs to node 1, while node 7 and the number
  // beyond the table open with 0. An empty value counts the same as a variable that is not set.
  const std::vector<Case> cases = {
      {nullptr, "LT_TEST_NODE", "1", 0x3F8},  // a variable that is not set
      {"", "LT_TEST_NODE", "1", 0x3F8},
      {"7", "", "1", 0x3F8},                  // no variable named: node 1
      {"7", "lt_test_node", "7", 0},          // line 10 is upper-cased; node 7: no port
      {"300", "LT_TEST_NODE", "300", 0},      // beyond the table: an empty record
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node + " / " + c.config_line_10);
    test::ScopedTempDir dir;
    Start s;
    test::WriteBytes("DOOR.SYS", Fixture("DOOR.SYS"));
    if (c.variable != nullptr) setenv("LT_TEST_NODE", c.variable, 1);
    Start::Config(10, c.config_line_10);
    s.Run();
    EXPECT_TRUE(s.returned);
    EXPECT_EQ(s.t.door.Caller.NodeNumber, c.node);
    EXPECT_EQ(s.t.line.last_open.port, c.port);
  }
}

// The caller is on standard input and output whatever the node's port value:
// a new table's "0000" as much as "0001".
TEST(ParaInitialize, FossilOpensTheDriversPortWithTheInOutWord) {
  for (const char* port : {"0001", "0000"}) {
  SCOPED_TRACE(port);
  test::ScopedTempDir dir;
  Start s;
  test::TestDoor& t = s.t;
  // The port value is written to the record in both forms, yet the line opens with port 1 and
  // in_out -1 either way: under FOSSIL the node's own port has no say.
  common::NodeRecord first = common::ReadNodeRecord("DOORINFO.DAT", 1);
  first.PortAddress = port;
  common::WriteNodeRecord("DOORINFO.DAT", 1, first);
  test::WriteBytes("DOOR.SYS", Fixture("DOOR.SYS"));
  std::vector<std::string> seen;
  // The message may be overwritten later in the start, so the screen text is kept at each wait and
  // the first copy is the one examined.
  t.waiter.on_wait = [&] { seen.push_back(t.screen.DumpText()); };
  s.Run("FOSSIL");
  ASSERT_TRUE(s.returned);
  EXPECT_TRUE(t.line.last_open.fossil);
  EXPECT_EQ(t.line.last_open.port, 1);
  EXPECT_EQ(t.line.last_open.in_out, -1);
  EXPECT_EQ(t.door.Line.UseFossil, 0x1954);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().rfind("Using Dectected Fossil...", 0), 0u);
  EXPECT_EQ(t.line.Sent(), "");  // the caller sees none of it
  }
}

// The companion programs run at the sysop's console only: never with the
// caller possibly on standard input and output, whatever the line holds.
TEST(ParaInitialize, CompanionProgramsNeverStartForACallerOnStandardIo) {
  struct Case {
    std::vector<std::string> arguments;
    bool socket;  // standard input is a socket
  };
  // The order of the words does not matter, and a path that ends in /edit counts as EDIT. The last
  // two rows give no FOSSIL: a socket on standard input is enough to keep the program from
  // starting.
  const std::vector<Case> cases = {
      {{"FOSSIL", "SETUP"}, false},
      {{"SETUP", "LOCAL", "FOSSIL"}, false},
      {{"FOSSIL", "/bbs/doors/edit"}, false},
      {{"SETUP"}, true},
      {{"EDIT"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(JoinArguments(c.arguments));
    test::ScopedTempDir dir;
    Start s;
    test::WriteBytes("DOOR.SYS", Fixture("DOOR.SYS"));
    s.t.door.StandardIoIsSocket = c.socket;
    EXPECT_TRUE(s.Run(c.arguments));
    EXPECT_TRUE(s.started.empty());
    EXPECT_FALSE(s.returned);
    // The visit stops at the usage screen, 10; it does not go on with the drop file that is
    // present.
    EXPECT_EQ(test::ScreenShown(s.t.screen), 10);
  }
}

// -N and -D: their values are never searched for command words; the drop
// file's kind goes by its name, in any case.
TEST(ParaInitialize, NodeAndDropFileOnTheCommandLine) {
  struct Case {
    std::vector<std::string> arguments;
    std::string file;  // written with the DOOR.SYS fixture ("" : none)
    std::string fixture;
    std::string node;
    std::string user;
  };
  // The directories contain the words setup, edit and local, which would start a program or a
  // local run if the paths were searched. The options work in either case, with the value attached
  // or apart. A lower-case dorinfo1.def is known here, while the same name from the configuration
  // is refused.
  const std::vector<Case> cases = {
      {{"-D", "credit/setup/local/door.sys"}, "credit/setup/local/door.sys", "DOOR.SYS", "1",
       "KIM TALLOW"},
      {{"FOSSIL", "-N", "2", "-d", "edit/DORINFO2.DEF"}, "edit/DORINFO2.DEF", "DORINFO1.DEF", "2",
       "KIM TALLOW"},
      {{"-n7", "-Dlocal/chain.txt"}, "local/chain.txt", "CHAIN.TXT", "7", "KIM TALLOW"},
      {{"-N", " 12 ", "-D", "local/dorinfo1.def"}, "local/dorinfo1.def", "DORINFO1.DEF", "12",
       "KIM TALLOW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(JoinArguments(c.arguments));
    test::ScopedTempDir dir;
    Start s;
    ASSERT_EQ(::system(("mkdir -p $(dirname " + c.file + ")").c_str()), 0);
    test::WriteBytes(c.file, Fixture(c.fixture));
    setenv("LT_TEST_NODE", "5", 1);  // the command line's node comes first
    EXPECT_FALSE(s.Run(c.arguments));
    ASSERT_TRUE(s.returned);
    EXPECT_TRUE(s.started.empty());
    EXPECT_EQ(s.t.door.LocalMode, 0);
    EXPECT_EQ(s.t.door.Caller.UserName, c.user);
    // A row with node 1 gives no -N, so the environment's 5 is expected there.
    EXPECT_EQ(s.t.door.Caller.NodeNumber, c.node == "1" ? "5" : c.node);
    EXPECT_EQ(s.t.door.Caller.DropFilePath, c.file);
  }
}

TEST(ParaInitialize, NodeFromTheDropFileThenOne) {
  struct Case {
    std::string line4;
    std::string multi_node;
    std::string node;
    bool warned;
  };
  // A single-node door is node 1 whatever line 4 says (a board may write its
  // line's own number there).
  for (const Case& c : {Case{"2", "Y", "2", false}, Case{" 3", "Y", "3", false},
                        Case{" 3", "N", "1", false},
                        Case{"0", "Y", "1", true}, Case{"251", "Y", "1", true},
                        Case{"two", "Y", "1", true}, Case{"", "N", "1", false}}) {
    SCOPED_TRACE(c.line4 + " " + c.multi_node);
    test::ScopedTempDir dir;
    Start s;
    Start::Config(3, c.multi_node);
    std::string door_sys = Fixture("DOOR.SYS");
    door_sys.replace(door_sys.find("8\r\n1\r\n"), 6, "8\r\n" + c.line4 + "\r\n");
    ASSERT_EQ(::system("mkdir node"), 0);
    test::WriteBytes("node/DOOR.SYS", door_sys);
    // Node 2's port tells that node's record was read.
    EXPECT_FALSE(s.Run(std::vector<std::string>{"-D", "node/DOOR.SYS"}));
    ASSERT_TRUE(s.returned);
    EXPECT_EQ(s.t.door.Caller.NodeNumber, c.node);
    EXPECT_EQ(s.t.line.last_open.port, c.node == "2" ? 0x2F8 : c.node == "3" ? 0x3E8 : 0x3F8);
    const std::string err = test::Exists("LETRTIDE.ERR") ? test::ReadBytes("LETRTIDE.ERR") : "";
    if (c.warned) {
      EXPECT_EQ(err,
                "Lettertide WARNING on 03-15-2026 at 10:00:00\r\n"
                "Node 1 assumed: no node number on the command line (-N), in the environment "
                "variable of LETRTIDE.CFG line 10 or in the drop file; add -N and the board's "
                "node number to the door's command line\r\n");
    } else {
      EXPECT_EQ(err, "");
    }
  }
}

TEST(ParaInitialize, BadNodeOrDropFileOnTheCommandLine) {
  struct Case {
    std::vector<std::string> arguments;
    int screen;
    std::string words = "";  // the entry's plain-words line, when checked here
  };
  // The -N texts say that the node is unknown, while the -D texts already name node 1: the node is
  // settled before the drop file is looked at.
  const std::string no_node =
      "Node unknown: -N on the door's command line has no node number after it: put the board's "
      "node number after -N (such as -N 2), or take -N off";
  const std::string no_drop_file =
      "Node 1: -D on the door's command line has no drop file's path after it: put the path of "
      "the drop file the board writes after -D (such as -D /bbs/node1/DOOR.SYS), or take -D off";
  const std::string a_directory =
      "\" is a directory, not a drop file: put the drop file itself after -D, its directory "
      "followed by the file's name (such as .../node1/DOOR.SYS)";
  // Each ends the visit never silently: an entry, the caller's notice (on the
  // UART of node 1, as the node record was read), a failed start. The entry's
  // other texts are checked one by one in the tables below.
  const std::vector<Case> cases = {
      {{"-N", "0"}, 13},
      {{"-N", "251"}, 13},
      {{"-N", "two"}, 13},
      {{"-N", "1.5"}, 13},
      {{"-N"}, 13, no_node},
      {{"-N", " "}, 13, no_node},
      {{"-N", std::string(100000, '9')}, 13},
      {{"-D", "nowhere/DOOR.SYS"}, 15},
      {{"-D", "."}, 15, "Node 1: the -D path \"." + a_directory},
      {{"-D", "node2/"}, 15, "Node 1: the -D path \"node2/" + a_directory},
      {{"-D"}, 15, no_drop_file},
      {{"-D", ""}, 15, no_drop_file},
      {{"-D", "USERINFO.TXT"}, 11},
      {{"-D", std::string(5000, 'x') + "/DOOR.SYS"}, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(JoinArguments(c.arguments).substr(0, 40));
    test::ScopedTempDir dir;
    Start s;
    // A good DOOR.SYS is in place and USERINFO.TXT holds the same contents, so a failure comes
    // from the option alone; USERINFO.TXT is refused for its name.
    test::WriteBytes("DOOR.SYS", Fixture("DOOR.SYS"));
    test::WriteBytes("USERINFO.TXT", Fixture("DOOR.SYS"));
    ASSERT_EQ(::system("mkdir node2"), 0);
    EXPECT_TRUE(s.Run(c.arguments));
    EXPECT_EQ(test::ScreenShown(s.t.screen), c.screen);
    const std::string err = Start::Err();
    // Three line ends make exactly one entry, and the limit of 600 bytes shows that a value of
    // 100000 digits is cut short and not written out in full.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3);
    EXPECT_LT(err.size(), 600u);
    EXPECT_TRUE(s.t.door.StartUpFailed);
    // A bad -N, screen 13, ends the start before a node record is read, so there is no port to
    // send the notice on.
    if (c.screen != 13) { EXPECT_EQ(s.t.line.Sent(), Start::kNotice); }
    if (!c.words.empty()) {
      // Node errors carry code 63 and drop file errors 53. Rows without words skip this comparison
      // and are held to the entry's size and line count.
      EXPECT_EQ(err, Start::Entry(c.screen == 13 ? 63 : 53, "ParaInitialize", c.words));
    }
  }
  {
    test::ScopedTempDir dir;
    Start s;
    // The vector is spelled out because a bare pair of literals could also build a std::string
    // from two pointers, which would make the call to Run ambiguous.
    EXPECT_TRUE(s.Run(std::vector<std::string>{"-N", "two"}));
    EXPECT_EQ(Start::Err(), Start::Entry(63, "ParaInitialize",
                                         "Node unknown: the node number \"two\" given with -N is "
                                         "not a number from 1 to 250: fix the door's command line "
                                         "on the board"));
  }
}

TEST(ParaInitialize, DropFilesAsBoardsWriteThem) {
  struct Case {
    std::string config_name;
    std::string disk_name;
    std::string fixture;
    std::string command_line;
    std::string user;
    std::string speed;  // "" not looked at
    int local_mode;
    int display_mode;
    int seconds_left;   // -1 not looked at
  };
  // The name on disk may differ in case from the configured one, as with chain.txt. Time is held
  // to 99 minutes: the 120 minutes of DOOR.SYS give 5935 seconds, the 45 of DORINFO1.DEF give
  // 2695. DOOR31.SYS describes a local visit, and DisplayMode stays at the 0 that Start gave it.
  const std::vector<Case> cases = {
      {"DOOR.SYS", "DOOR.SYS", "DOOR.SYS", "", "KIM TALLOW", "38400", 0, 1, 99 * 60 - 5},
      {"DOOR.SYS", "DOOR.SYS", "DOOR.SYS", "ALIAS", "TIDELINE", "38400", 0, 1, 99 * 60 - 5},
      {"DOOR.SYS", "DOOR.SYS", "DOOR31.SYS", "", "MARA QUILL", "Local", -1, 0, -1},
      {"door.sys", "door.sys", "linux/door.sys", "", "TIDELINE", "57600", 0, 1, 99 * 60 - 5},
      {"DORINFO1.DEF", "DORINFO1.DEF", "DORINFO1.DEF", "", "KIM TALLOW", "38400", 0, 1, 45 * 60 - 5},
      {"CHAIN.TXT", "chain.txt", "CHAIN.TXT", "", "KIM TALLOW", "", 0, 1, -1},
      {"SFDOORS.DAT", "SFDOORS.DAT", "SFDOORS.DAT", "", "KIM TALLOW", "19200", 0, 1, 52 * 60 - 5},
      {"CALLINFO.BBS", "CALLINFO.BBS", "CALLINFO.BBS", "", "KIM TALLOW", "9600", 0, 1, 37 * 60 - 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture + " " + c.command_line);
    test::ScopedTempDir dir;
    Start s;
    Start::Config(6, c.config_name);
    test::WriteBytes(c.disk_name, Fixture(c.fixture));
    s.Run(c.command_line);
    ASSERT_TRUE(s.returned);
    const test::TestDoor& t = s.t;
    EXPECT_EQ(t.door.Caller.UserName, c.user);
    if (!c.speed.empty()) {
      EXPECT_EQ(t.door.Caller.ConnectSpeed, c.speed);
    }
    EXPECT_EQ(t.door.LocalMode, c.local_mode);
    EXPECT_EQ(t.door.DisplayMode, c.display_mode);
    if (c.seconds_left >= 0) {
      EXPECT_EQ(t.door.Time.SecondsLeft, c.seconds_left);
    }
    EXPECT_EQ(t.door.ErrorStage, 8);
    EXPECT_EQ(t.line.opens, c.local_mode == 0 ? 1 : 0);
  }
}

TEST(ParaInitialize, DropFileFailuresEndInTheirStages) {
  struct Case {
    std::string what;
    std::string config_name;
    std::string disk_name;  // "" : nothing of that name
    std::string contents;
    int screen;
    int code;
    std::string procedure;
    std::string err;
  };
  // <dir> is a mark that the loop replaces, since the path of the temporary directory is not known
  // until then.
  const std::string not_there =
      "Node 1: the drop file \"DOOR.SYS\" is not there (<dir> is the door directory): check the drop file name (LETRTIDE.CFG line 6) and node 1's drop directory in "
      "DOORINFO.DAT (LT_SETUP)";
  const std::string no_kind =
      "\" (LETRTIDE.CFG line 6) is of no kind the door knows: use DOOR.SYS, DOOR32.SYS, "
      "DORINFOn.DEF, CHAIN.TXT, SFDOORS.DAT or CALLINFO.BBS (LT_SETUP)";
  std::string dorinfo_no_blank = Fixture("DORINFO1.DEF");
  // Replaces the 16 characters of the speed field with a word that has no blank. The file is still
  // found and its kind known, so this failure comes later than the others, with code 5 and
  // SetTimes as the last procedure.
  dorinfo_no_blank.replace(dorinfo_no_blank.find("38400 BAUD,N,8,1"), 16, "FAST");
  const std::vector<Case> cases = {
      {"missing", "DOOR.SYS", "", "", 15, 53, "ParaInitialize", not_there},
      {"a directory of that name", "DOOR.SYS", "", "", 15, 53, "ParaInitialize",
       "Node 1: the drop file \"DOOR.SYS\" is a directory, not a file: check the drop file name "
       "(LETRTIDE.CFG line 6) and node 1's drop directory in DOORINFO.DAT (LT_SETUP)"},
      {"lower-case dorinfo is not known", "dorinfo1.def", "dorinfo1.def",
       Fixture("DORINFO1.DEF"), 11, 255, "ParaInitialize",
       "Node 1: the drop file name \"dorinfo1.def" + no_kind},
      {"unknown name", "USERINFO.TXT", "USERINFO.TXT", "x\r\n", 11, 255, "ParaInitialize",
       "Node 1: the drop file name \"USERINFO.TXT" + no_kind},
      {"speed line without a blank", "DORINFO1.DEF", "DORINFO1.DEF", dorinfo_no_blank, 17, 5,
       "SetTimes",
       "Node 1: line 5 of the drop file \"DORINFO1.DEF\", \"FAST\", is no connect speed: the "
       "board must write a speed such as 38400 BAUD,N,8,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScopedTempDir dir;
    Start s;
    Start::Config(6, c.config_name);
    // The row's text also selects this step, so the two must be changed together.
    if (c.what == "a directory of that name") { ASSERT_EQ(::system("mkdir DOOR.SYS"), 0); }
    if (!c.disk_name.empty()) test::WriteBytes(c.disk_name, c.contents);
    EXPECT_TRUE(s.Run());
    EXPECT_EQ(test::ScreenShown(s.t.screen), c.screen);
    std::string err = c.err;
    if (const std::size_t at = err.find("<dir>"); at != std::string::npos) err.replace(at, 5, dir.path());
    EXPECT_EQ(Start::Err(), Start::Entry(c.code, c.procedure, err));
    // The caller on node 1's UART gets the notice; the line is closed again.
    EXPECT_EQ(s.t.line.Sent(), Start::kNotice);
    EXPECT_EQ(s.t.line.last_open.port, 0x3F8);
    EXPECT_FALSE(s.t.line.is_open);
  }
}

TEST(ParaInitialize, BadDropFilesRunOn) {
  std::string binary;
  // 37 and 256 share no factor, so a run of 256 bytes holds every byte value once, NUL, CR and LF
  // among them.
  for (int i = 0; i < 5000; ++i) binary.push_back(static_cast<char>((i * 37) % 256));
  std::string many_lines;
  for (int i = 1; i <= 200; ++i) many_lines += "line " + std::to_string(i) + "\n";
  const std::string huge_name = std::string(9, '\n') + std::string(3000000, 'w') + "\r\n";
  const std::vector<std::string> contents = {"", binary, many_lines, huge_name};
  for (const std::string& text : contents) {
    test::ScopedTempDir dir;
    Start s;
    test::WriteBytes("DOOR.SYS", text);
    // Unusable contents do not end the start: it completes as a visit for a caller, with whatever
    // the lines gave.
    EXPECT_FALSE(s.Run());
    EXPECT_TRUE(s.returned);
    EXPECT_EQ(s.t.door.ErrorStage, 8);
    EXPECT_EQ(s.t.door.LocalMode, 0);
    if (&text == &contents.back()) {
      // The file is read no further than its first megabyte: the name is the
      // part of line 10 read by then, and the rest is never needed.
      EXPECT_EQ(s.t.door.Caller.UserName.find_first_not_of('W'), std::string::npos);
      EXPECT_GE(s.t.door.Caller.UserName.size(), 30u);
      // 1 << 20 is 1048576, well below the 3000000 letters in the file, so a name longer than this
      // would mean that reading went past the limit. The lower bound of 30 shows that the name was
      // not simply dropped.
      EXPECT_LE(s.t.door.Caller.UserName.size(), std::size_t{1} << 20);
    }
  }
}

}  // namespace
}  // namespace lt::doorkit

namespace lt::doorkit {
namespace {

// A DOOR32.SYS as a Linux board writes it (LF line ends), with line n
// replaced where asked.
std::string Door32(const std::string& comm, const std::string& handle,
                   const std::string& emulation = "1", const std::string& node = "3",
                   std::size_t lines = 11) {
  const std::vector<std::string> all = {comm,         handle, "115200",    "Tideline BBS 1.0", "17",
                                        "Kim Tallow", "TIDELINE", "30", "45", emulation, node};
  std::string text;
  for (std::size_t i = 0; i < lines && i < all.size(); ++i) text += all[i] + "\n";
  return text;
}

TEST(ParaInitialize, Door32HandsOverTheCallersLine) {
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  struct Case {
    std::string comm;
    std::string command_line;
    std::string user;
    int local_mode;
    int display_mode;
    bool socket_on_stdio = false;
  };
  // Comm type 0 with the caller on standard I/O (FOSSIL, or a socket
  // there): the board carries the line, the visit is the caller's on
  // standard I/O (descriptor -1).
  for (const Case& c : {Case{"2", "", "KIM TALLOW", 0, 1}, Case{"2", "ALIAS", "TIDELINE", 0, 1},
                        Case{"0", "", "KIM TALLOW", -1, 1}, Case{"0", "FOSSIL", "KIM TALLOW", 0, 1},
                        Case{"0", "", "KIM TALLOW", 0, 1, true}}) {
    SCOPED_TRACE(c.comm + " " + c.command_line + (c.socket_on_stdio ? " socket" : ""));
    test::ScopedTempDir dir;
    Start s;
    Start::Config(6, "DOOR32.SYS");
    test::WriteBytes("door32.sys", Door32(c.comm, c.comm == "0" ? "-1" : std::to_string(sv[0])));
    s.t.door.StandardIoIsSocket = c.socket_on_stdio;
    s.Run(c.command_line);
    ASSERT_TRUE(s.returned);
    const test::TestDoor& t = s.t;
    EXPECT_EQ(t.door.Caller.UserName, c.user);
    EXPECT_EQ(t.door.LocalMode, c.local_mode);
    EXPECT_EQ(t.door.Time.SecondsLeft, 45 * 60 - 5);
    EXPECT_EQ(t.door.Caller.NodeNumber, "1");  // single-node: line 11 is not asked
    if (c.local_mode == 0) {
      EXPECT_EQ(t.door.DisplayMode, c.display_mode);
      EXPECT_EQ(t.door.Caller.ConnectSpeed, "115200");  // line 3, also for a carried line
      EXPECT_EQ(t.line.opens, 1);
      EXPECT_EQ(t.line.last_open.descriptor, c.comm == "0" ? -1 : sv[0]);
      EXPECT_TRUE(t.line.last_open.fossil);
      EXPECT_TRUE(t.door.CallerExpected);
      EXPECT_EQ(s.port_open, -1);
    } else {
      EXPECT_EQ(t.door.Caller.ConnectSpeed, "Local");
      EXPECT_EQ(t.line.opens, 0);
    }
  }
  close(sv[0]);
  close(sv[1]);
}

// Under FOSSIL, standard I/O that is no line ends the start before anything
// else is read, told to nobody; a LOCAL run does not need it.
TEST(ParaInitialize, FossilOnStandardIoThatIsNoLineEndsTheStart) {
  const std::string what = "standard input is not the caller's line: it is closed";
  for (const std::string command_line : {"FOSSIL", "LOCAL FOSSIL"}) {
    SCOPED_TRACE(command_line);
    test::ScopedTempDir dir;
    Start s;
    s.t.door.StandardIoNotALine = what;
    s.Run(command_line);
    if (command_line == "LOCAL FOSSIL") {
      EXPECT_TRUE(s.returned);
      continue;
    }
    EXPECT_FALSE(s.returned);
    EXPECT_EQ(Start::Err(), Start::Entry(57, "ParaInitialize",
                                         "Node unknown: FOSSIL: " + what +
                                             ": the board must hand the caller to the door on "
                                             "standard input and output (a terminal, a socket or "
                                             "a pipe)"));
    EXPECT_EQ(s.t.line.opens, 0);
    EXPECT_EQ(s.t.line.Sent(), "");
  }
}

TEST(ParaInitialize, Door32ThatCannotBeUsedEndsTheStart) {
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  int pipe_fds[2];
  // A pipe end is an open descriptor but no socket, which separates the check of the kind from the
  // check that the descriptor is open at all.
  ASSERT_EQ(pipe(pipe_fds), 0);
  const std::string socket = std::to_string(sv[0]);
  struct Case {
    std::string what;
    std::string contents;
    int screen;        // the stage's screen; 0: the failure report
    bool error_entry;  // the failure report's entry (code 57)
  };
  // There are two kinds of failure. Contents that do not make a valid DOOR32.SYS end with screen
  // 16, before the handle is tried. A well-formed file whose handle is not open, or does not fit
  // the comm type, ends in the failure report with code 57.
  const std::vector<Case> cases = {
      {"ten lines", Door32("2", socket, "1", "3", 10), 16, false},
      {"comm type 3", Door32("3", socket), 16, false},
      {"comm type not a number", Door32("telnet", socket), 16, false},
      {"emulation 7", Door32("2", socket, "7"), 16, false},
      {"emulation empty", Door32("2", socket, ""), 16, false},
      {"handle not a number", Door32("2", "socket"), 16, false},
      {"handle far too long", Door32("2", std::string(5000, '9')), 16, false},
      {"handle of no open descriptor", Door32("2", "987"), 0, true},
      {"a pipe for a telnet line", Door32("2", std::to_string(pipe_fds[0])), 0, true},
      {"a socket for a serial line", Door32("1", socket), 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScopedTempDir dir;
    Start s;
    Start::Config(6, "DOOR32.SYS");
    test::WriteBytes("DOOR32.SYS", c.contents);
    EXPECT_TRUE(s.Run());
    EXPECT_FALSE(s.returned);
    if (c.screen != 0) {
      EXPECT_EQ(test::ScreenShown(s.t.screen), c.screen);
    }
    // Every start-up failure leaves an entry; the report's carries the code 57.
    EXPECT_TRUE(test::Exists("LETRTIDE.ERR"));
    EXPECT_TRUE(s.t.door.StartUpFailed);
    if (c.error_entry) {
      EXPECT_NE(test::ReadBytes("LETRTIDE.ERR").find("ERROR 57"), std::string::npos);
    }
  }
  for (int fd : {sv[0], sv[1], pipe_fds[0], pipe_fds[1]}) close(fd);
}

}  // namespace
}  // namespace lt::doorkit
