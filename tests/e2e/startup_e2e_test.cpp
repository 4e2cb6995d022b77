// The door's start-up end to end: a real door program started in a data
// directory with a drop file, the caller on a pseudo-terminal, either as the
// program's standard input and output (FOSSIL) or as the device COM1 (UART).
//
// The start-up and its failures run the real LETRTIDE of LT_BIN_DIR. Where a
// test needs a game that does nothing but take keys after start-up, this test
// program is the door instead: a copy of it named LETRTIDE runs RunDoor with a
// minimal game entry (start-up, then keys until Q).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/champion_record.h"
#include "common/node_table.h"
#include "doorkit/door_kit.h"
#include "doorkit/door_main.h"
#include "tests/support/as_nobody.h"
#include "tests/support/door_files.h"
#include "tests/support/faketime.h"
#include "tests/support/pty_harness.h"
#include "tests/support/temp_dir.h"

namespace lt {
namespace {

namespace fs = std::filesystem;

// ------------------------------------------------------------ the door side

void MinimalGame(doorkit::DoorKit& door) {
  door.GameTitle = "Lettertide";
  door.BaseName = "LETRTIDE";
  door.GameVersion = "1.0";
  door.ProgramPrefix = "LT";
  door.StartUp();
  door.RunPhase = 2;
  for (;;) {
    door.GetKey(0);
    if (door.InText == "q" || door.InText == "Q") {
      door.ExitReason = 4;
      door.ExitGame();
    }
  }
}

std::string OwnName() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).filename().string();
}

// Started as LETRTIDE, this program is the door and never reaches the tests.
const int kDoorRun = [] {
  if (OwnName() != "LETRTIDE") return 0;
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> args;
  for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::exit(doorkit::RunDoor(static_cast<int>(args.size()), argv.data(), MinimalGame,
                                  [] { return std::string("Lettertide 1.0\n"); }));
}();

// ------------------------------------------------------------ the test side

const std::string kRipQuery = "\x1B[!";
const std::string kPressAnyKey =
    "\x1B[1;33m\x1B[23;26H* \x1B[1;37mPress \x1B[1;33mAny Key \x1B[1;37mto continue\x1B[1;33m *";
constexpr double kTimeout = 20.0;

std::string DoorSys() {
  return test::ReadBytes(std::string(LT_SOURCE_DIR) + "/tests/doorkit/fixtures/DOOR.SYS");
}

// A data directory and a bin directory holding the door, in a temporary
// directory of the test's own.
struct Install {
  enum class Door { kReal, kMinimalGame };
  explicit Install(const std::string& port = "03F8", Door door = Door::kReal) {
    fs::create_directories(bin);
    fs::create_directories(data);
    const std::string program =
        door == Door::kReal ? std::string(LT_BIN_DIR) + "/LETRTIDE" : std::string("/proc/self/exe");
    fs::copy_file(program, bin + "/LETRTIDE", fs::copy_options::overwrite_existing);
    fs::current_path(data);
    test::WriteScreenLibrary();
    test::WriteConfig(test::DoorConfigLines());
    test::WriteBytes("DOORINFO.DAT", common::NewNodeTable());
    common::NodeRecord first = common::ReadNodeRecord("DOORINFO.DAT", 1);
    first.PortAddress = port;
    common::WriteNodeRecord("DOORINFO.DAT", 1, first);
    test::WriteBytes("DOOR.SYS", DoorSys());
    fs::current_path(dir.path());
  }

  test::Child Start(std::vector<std::string> args, int stdio, std::vector<std::string> env = {},
                    bool controlling = false) {
    env.push_back("ASAN_OPTIONS=log_path=" + dir.path() + "/asan");
    env.push_back("UBSAN_OPTIONS=log_path=" + dir.path() + "/ubsan");
    env.push_back("TERM=xterm");
    env.push_back("LT_TEST_NODE=1");
    return test::Spawn({bin + "/LETRTIDE", std::move(args), std::move(env), data, stdio, controlling});
  }

  // No sanitizer report was written by the door.
  bool Clean() const {
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("asan", 0) == 0 || name.rfind("ubsan", 0) == 0) return false;
    }
    return true;
  }

  std::string Data(const std::string& name) const { return test::ReadBytes(data + "/" + name); }

  test::ScopedTempDir dir;
  std::string bin = dir.path() + "/bin";
  std::string data = dir.path() + "/data";
};

bool HasPrompt(const std::string& got) { return got.find(kPressAnyKey) != std::string::npos; }

// What the caller receives up to the prompt, then the hang-up.
void ExpectStartUpThenCarrierLoss(Install& install, test::Pty& caller, test::Child& door) {
  std::string got;
  ASSERT_TRUE(test::ReadUntil(caller.master, got, HasPrompt, kTimeout)) << got;
  EXPECT_EQ(got.substr(0, kRipQuery.size()), kRipQuery);
  const platform::TextScreen screen = test::CallerScreen(got);
  EXPECT_EQ(test::ScreenShown(screen), 1);  // the title screen
  EXPECT_EQ(screen.RowText(23).substr(25, 29), "* Press Any Key to continue *");

  caller.CloseMaster();  // the caller hangs up
  EXPECT_EQ(door.Wait(kTimeout), 0);
  const std::string log = install.Data("LETRTIDE.LOG");
  EXPECT_NE(log.find("IN: KIM TALLOW "), std::string::npos) << log;
  EXPECT_NE(log.find(" Carrier Dropped\r\n"), std::string::npos) << log;
  EXPECT_EQ(install.Data("LETRTIDE.ERR"), "");
  EXPECT_TRUE(install.Clean());
}

TEST(StartUpEndToEnd, FossilCallerOnStandardInputAndOutput) {
  Install install("0001");
  test::Pty caller;
  test::Child door = install.Start({"FOSSIL"}, caller.slave, {}, true);
  caller.CloseSlave();
  ExpectStartUpThenCarrierLoss(install, caller, door);
}

TEST(StartUpEndToEnd, UartCallerOnCom1) {
  Install install;
  test::Pty caller;
  test::Child door = install.Start({}, -1, {"COM1=" + caller.slave_name});
  ExpectStartUpThenCarrierLoss(install, caller, door);
}

TEST(StartUpEndToEnd, CallerKeysReachTheGame) {
  Install install("03F8", Install::Door::kMinimalGame);
  test::Pty caller;
  test::Child door = install.Start({}, -1, {"COM1=" + caller.slave_name});
  std::string got;
  ASSERT_TRUE(test::ReadUntil(caller.master, got, HasPrompt, kTimeout));
  test::Write(caller.master, " ");  // any key
  test::Write(caller.master, "q");
  EXPECT_EQ(door.Wait(kTimeout), 0);
  EXPECT_NE(install.Data("LETRTIDE.LOG").find(" Normal Exit\r\n"), std::string::npos);
}

// A board that writes its line's own node number (3) into DOOR.SYS line 4,
// with no -N and no node variable: a single-node door is node 1 (node 1's
// drop directory, its port COM1, its console LTNODE1.SOCK), a multi-node one
// takes node 3 from the drop file (node 3's port COM3) after reading the file
// from node 1's directory.
TEST(StartUpEndToEnd, TheDropFilesNodeCountsInMultiNodeOperationOnly) {
  for (const std::string multi_node : {"N", "Y"}) {
    SCOPED_TRACE(multi_node);
    Install install;
    std::vector<std::string> config = test::DoorConfigLines();
    config[2] = multi_node;
    config[9] = "";  // no node variable
    test::WriteConfig(config, install.data + "/LETRTIDE.CFG");
    const std::string table = install.data + "/DOORINFO.DAT";
    for (const auto& [node, port] : {std::pair{1, "03F8"}, std::pair{3, "03E8"}}) {
      common::NodeRecord r = common::ReadNodeRecord(table, node);
      r.PortAddress = port;
      r.DropDirectory = "NODE" + std::to_string(node) + "\\";
      r.DropDirectory.resize(40, ' ');
      common::WriteNodeRecord(table, node, r);
    }
    std::string door_sys = DoorSys();
    door_sys.replace(door_sys.find("8\r\n1\r\n"), 6, "8\r\n3\r\n");
    fs::create_directories(install.data + "/NODE1");
    test::WriteBytes(install.data + "/NODE1/DOOR.SYS", door_sys);
    std::remove((install.data + "/DOOR.SYS").c_str());

    test::Pty com1;
    test::Pty com3;
    test::Child door = install.Start({}, -1, {"COM1=" + com1.slave_name, "COM3=" + com3.slave_name});
    const bool node3 = multi_node == "Y";
    test::Pty& line = node3 ? com3 : com1;
    test::Pty& other = node3 ? com1 : com3;
    std::string got;
    // The title's prompt, or the midnight question of a multi-node visit
    // started late in the day.
    ASSERT_TRUE(test::ReadUntil(line.master, got, [](const std::string& g) {
      return HasPrompt(g) || g.find("SCREEN 3") != std::string::npos;
    }, kTimeout)) << got;
    const std::string socket = std::string(node3 ? "LTNODE3" : "LTNODE1") + ".SOCK";
    EXPECT_TRUE(fs::exists(install.data + "/" + socket));
    EXPECT_FALSE(fs::exists(install.data + "/" + (node3 ? "LTNODE1.SOCK" : "LTNODE3.SOCK")));
    std::string elsewhere;
    test::ReadFor(other.master, elsewhere, 0.1);
    EXPECT_EQ(elsewhere, "");
    line.CloseMaster();
    EXPECT_EQ(door.Wait(kTimeout), 0);
    EXPECT_NE(install.Data("LETRTIDE.LOG").find(" Carrier Dropped\r\n"), std::string::npos);
    EXPECT_EQ(install.Data("LETRTIDE.ERR"), "");
    EXPECT_TRUE(install.Clean());
  }
}

const std::string kNotice =
    "\r\nSorry, Lettertide is not available right now. Please tell the sysop.\r\n";

// The error file's entry of a start-up failure: the heading with the code
// (its date and time from the real clock), the last procedure, the plain words.
void ExpectEntry(const std::string& err, int code, const std::string& procedure,
                 const std::string& words) {
  const std::string heading = "Lettertide ERROR " + std::to_string(code) + " on ";
  ASSERT_EQ(err.substr(0, heading.size()), heading) << err;
  const std::size_t end = err.find("\r\n");
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(end, heading.size() + std::string("mm-dd-yyyy at hh:mm:ss").size()) << err;
  EXPECT_EQ(err.substr(end + 2), "Last Precedure Was: " + procedure + "\r\n" + words + "\r\n");
}

// Start-up failures on a UART node run from the sysop's terminal: the stage's
// screen is left on that terminal; the caller gets the notice, the error
// file its entry, and the door exits non-zero.
void ExpectStageScreen(Install& install, int screen, int code, const std::string& words) {
  test::Pty sysop;
  test::Pty caller;
  test::Child door = install.Start({}, sysop.slave, {"COM1=" + caller.slave_name});
  sysop.CloseSlave();
  std::string shown;
  EXPECT_EQ(door.WaitDraining(kTimeout, sysop.master, shown), 1);
  EXPECT_NE(shown.find("SCREEN " + std::to_string(screen) + "\r\n"), std::string::npos);
  // The door has ended: everything it sent the caller is read up to the end
  // of the caller's line.
  caller.CloseSlave();
  std::string to_caller;
  EXPECT_TRUE(test::ReadToEnd(caller.master, to_caller, test::kDrainSeconds));
  EXPECT_EQ(to_caller, kNotice);
  ExpectEntry(install.Data("LETRTIDE.ERR"), code, "ParaInitialize", words);
  EXPECT_TRUE(install.Clean());
}

TEST(StartUpEndToEnd, MissingDropFileShowsScreen15) {
  Install install;
  std::remove((install.data + "/DOOR.SYS").c_str());
  ExpectStageScreen(install, 15, 53,
                    "Node 1: the drop file \"DOOR.SYS\" is not there (" + install.data +
                        " is the door directory): check the drop file name (LETRTIDE.CFG line 6) "
                        "and node 1's drop directory in DOORINFO.DAT (LT_SETUP)");
}

TEST(StartUpEndToEnd, UnknownDropFileNameShowsScreen11) {
  Install install;
  std::vector<std::string> config = test::DoorConfigLines();
  config[5] = "USERINFO.TXT";
  test::WriteConfig(config, install.data + "/LETRTIDE.CFG");
  test::WriteBytes(install.data + "/USERINFO.TXT", "Kim\r\n");
  ExpectStageScreen(install, 11, 255,
                    "Node 1: the drop file name \"USERINFO.TXT\" (LETRTIDE.CFG line 6) is of no "
                    "kind the door knows: use DOOR.SYS, DOOR32.SYS, DORINFOn.DEF, CHAIN.TXT, SFDOORS.DAT or "
                    "CALLINFO.BBS (LT_SETUP)");
}

// A FOSSIL visit that cannot start, on the caller's pseudo-terminal: the
// error file's entry, the plain notice as the only bytes the caller gets
// (after the terminal query when the line was already open), exit status 1,
// nothing on standard error.
TEST(StartUpEndToEnd, FossilStartUpFailuresAreNeverSilent) {
  struct Case {
    std::string what;
    std::vector<std::string> args;
    std::function<void(Install&)> prepare;
    int code;
    std::string procedure;
    std::string words;  // "<data>" stands for the door directory
    std::string before_notice = "";
    int uid = -1;  // run as this user when the test runs as root
  };
  const auto config_lines = [](std::size_t n) {
    return [n](Install& i) {
      std::vector<std::string> lines = test::DoorConfigLines();
      lines.resize(n);
      test::WriteConfig(lines, i.data + "/LETRTIDE.CFG");
    };
  };
  const auto remove = [](const std::string& name) {
    return [name](Install& i) { std::remove((i.data + "/" + name).c_str()); };
  };
  const std::string not_there = "Node 1: the drop file \"";
  const std::string unknown_kind =
      "\" named with -D is of no kind the door knows by its name: the board must name it "
      "DOOR.SYS, DOOR32.SYS, DORINFOn.DEF, CHAIN.TXT, SFDOORS.DAT or CALLINFO.BBS";
  const std::vector<Case> cases = {
      {"missing LETRTIDE.CFG", {"FOSSIL"}, remove("LETRTIDE.CFG"), 255, "ParaInitialize",
       "Node unknown: LETRTIDE.CFG is missing from the door directory <data>: run LT_SETUP "
       "there at the console"},
      {"3-line configuration", {"FOSSIL"}, config_lines(3), 62, "ParaInitialize",
       "Node unknown: LETRTIDE.CFG has 3 lines, the door needs 13 (lines 4 to 13 are missing): "
       "run LT_SETUP at the console and save the configuration"},
      // Lines 1 to 11 are all the door itself reads; the visit still needs 13.
      {"12-line configuration", {"FOSSIL"}, config_lines(12), 62, "ParaInitialize",
       "Node unknown: LETRTIDE.CFG has 12 lines, the door needs 13 (line 13 is missing): run "
       "LT_SETUP at the console and save the configuration"},
      // LOCAL inside a path, with the caller on standard I/O, is no LOCAL
      // run: the caller's visit goes on (here to the missing drop file).
      {"LOCAL inside a path", {"FOSSIL", "/usr/local/bbs"}, remove("DOOR.SYS"), 53,
       "ParaInitialize",
       not_there + "DOOR.SYS\" is not there (<data> is the door directory): check the drop file "
                   "name (LETRTIDE.CFG line 6) and node 1's drop directory in DOORINFO.DAT "
                   "(LT_SETUP)"},
      // The line is open by then: the terminal queries and the title's
      // clearing went out before the library was missed.
      {"missing LETRTIDE.SLB", {"FOSSIL"}, remove("LETRTIDE.SLB"), 53, "ChangeColor",
       "Node 1: the screen library LETRTIDE.SLB in <data> is missing or damaged: copy "
       "LETRTIDE.SLB from the install",
       "\x1B[!\x1B[6n\x1B[s\xC3\xA9\x1B[6n\x1B[u\x1B[K\x1B[40m\x1B[2J\x1B[1;1H"},
      {"missing drop file", {"FOSSIL"}, remove("DOOR.SYS"), 53, "ParaInitialize",
       not_there + "DOOR.SYS\" is not there (<data> is the door directory): check the drop file "
                   "name (LETRTIDE.CFG line 6) and node 1's drop directory in DOORINFO.DAT "
                   "(LT_SETUP)"},
      {"unknown drop file name", {"FOSSIL"},
       [](Install& i) {
         std::vector<std::string> lines = test::DoorConfigLines();
         lines[5] = "USERINFO.TXT";
         test::WriteConfig(lines, i.data + "/LETRTIDE.CFG");
         test::WriteBytes(i.data + "/USERINFO.TXT", DoorSys());
       },
       255, "ParaInitialize",
       "Node 1: the drop file name \"USERINFO.TXT\" (LETRTIDE.CFG line 6) is of no kind the "
       "door knows: use DOOR.SYS, DOOR32.SYS, DORINFOn.DEF, CHAIN.TXT, SFDOORS.DAT or CALLINFO.BBS "
       "(LT_SETUP)"},
      {"read-only door directory without a node table", {"FOSSIL"},
       [](Install& i) {
         std::remove((i.data + "/DOORINFO.DAT").c_str());
         test::WriteBytes(i.data + "/LETRTIDE.ERR", "");
         chmod((i.data + "/LETRTIDE.ERR").c_str(), 0666);
         // Run as nobody (below) when the test is root, who may write anywhere.
         chmod(i.dir.path().c_str(), 0755);
         chmod(i.data.c_str(), 0555);
       },
       70, "ParaInitialize",
       "Node 1: the node table DOORINFO.DAT could not be read or made (LETRTIDE.CFG line 11 "
       "names its directory): run LT_SETUP at the console to make it, and let the door write "
       "there",
       "", 65534},
      {"-N beyond the table", {"FOSSIL", "-N", "251"}, nullptr, 63, "ParaInitialize",
       "Node unknown: the node number \"251\" given with -N is not a number from 1 to 250: fix "
       "the door's command line on the board"},
      {"-D naming a missing file", {"FOSSIL", "-D", "<data>/node2/DOOR.SYS"}, nullptr, 53,
       "ParaInitialize",
       not_there + "<data>/node2/DOOR.SYS\" is not there (<data> is the door directory): check "
                   "the -D path on the door's command line"},
      {"-N without its number", {"FOSSIL", "-N"}, nullptr, 63, "ParaInitialize",
       "Node unknown: -N on the door's command line has no node number after it: put the "
       "board's node number after -N (such as -N 2), or take -N off"},
      {"-D without its path", {"FOSSIL", "-D"}, nullptr, 53, "ParaInitialize",
       "Node 1: -D on the door's command line has no drop file's path after it: put the path of "
       "the drop file the board writes after -D (such as -D /bbs/node1/DOOR.SYS), or take -D "
       "off"},
      {"-D naming a directory", {"FOSSIL", "-D", "<data>"}, nullptr, 53, "ParaInitialize",
       "Node 1: the -D path \"<data>\" is a directory, not a drop file: put the drop file itself "
       "after -D, its directory followed by the file's name (such as .../node1/DOOR.SYS)"},
      {"-D naming a file of an unknown name", {"FOSSIL", "-D", "<data>/USERINFO.TXT"},
       [](Install& i) { test::WriteBytes(i.data + "/USERINFO.TXT", DoorSys()); }, 255,
       "ParaInitialize", "Node 1: the drop file \"<data>/USERINFO.TXT" + unknown_kind},
      {"-D of 100000 characters", {"FOSSIL", "-D", std::string(100000, 'd')}, nullptr, 53,
       "ParaInitialize",
       not_there + std::string(80, 'd') + "...\" is not there (<data> is the door directory): "
                   "check the -D path on the door's command line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Install install;
    const auto with_data = [&](std::string text) {
      for (std::size_t at; (at = text.find("<data>")) != std::string::npos;) {
        text.replace(at, 6, install.data);
      }
      return text;
    };
    if (c.prepare) c.prepare(install);
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(with_data(a));
    test::Pty caller;
    const std::string errors = install.dir.path() + "/stderr";
    test::Child door = test::Spawn(
        {install.bin + "/LETRTIDE", args,
         {"ASAN_OPTIONS=log_path=" + install.dir.path() + "/asan",
          "UBSAN_OPTIONS=log_path=" + install.dir.path() + "/ubsan", "TERM=xterm"},
         install.data, caller.slave, true, errors, c.uid});
    caller.CloseSlave();
    std::string got;
    // The door holds the line a while after the notice; the caller's
    // hang-up ends that at once.
    EXPECT_TRUE(test::ReadUntil(
        caller.master, got,
        [](const std::string& g) { return g.find(kNotice) != std::string::npos; }, kTimeout));
    caller.CloseMaster();
    EXPECT_EQ(door.Wait(kTimeout), 1);
    EXPECT_EQ(got, c.before_notice + kNotice);
    chmod(install.data.c_str(), 0755);
    ExpectEntry(install.Data("LETRTIDE.ERR"), c.code, c.procedure, with_data(c.words));
    EXPECT_EQ(test::ReadBytes(errors), "");
    EXPECT_TRUE(install.Clean());
  }
}

// A door directory the door's user cannot write (copied in as root, the
// usual mistake): before the title, on a normal day and on the first of the
// month (the roll-over writes the directory and the quote file), the caller
// gets the notice, the door exits 1, and the files and the user are named
// where the sysop reads: here on standard error, since LETRTIDE.ERR cannot
// be written either. Run as nobody when the test is root. The same
// directory with the files the user's, on a normal day, starts as usual.
TEST(StartUpEndToEnd, ADoorDirectoryTheDoorsUserCannotWriteIsNamedBeforeTheTitle) {
  ASSERT_TRUE(test::HaveFaketime());
  const bool root = geteuid() == 0;
  const passwd* me = getpwuid(geteuid());
  const std::string user = root ? "nobody" : (me != nullptr ? me->pw_name : std::to_string(geteuid()));
  struct Case {
    std::string what;
    std::string faketime;
    std::string month_stamp;  // of the champion file
    bool files_writable;      // the files the user's; the directory never
    std::vector<std::string> named;  // on standard error; empty: the visit starts
  };
  const std::vector<Case> cases = {
      {"a normal day, everything root's", "@2026-03-15 10:00:00", "03-01-2026", false,
       {"the player file LETRTIDE.DAT (Permission denied)", "the champion file LETRTIDE.CHP",
        "the error file LETRTIDE.ERR", "the log LETRTIDE.LOG", "the bulletin LTBULL.TXT",
        "the ANSI bulletin LTBULL.ANS", "LETRTIDE.ERR could not be written either"}},
      {"the 1st, everything root's", "@2026-03-01 10:00:00", "02-01-2026", false,
       {"the player file LETRTIDE.DAT (Permission denied)", "the door directory itself (Permission denied)",
        "the quote file LETRTIDE.QTS (Permission denied)", "LETRTIDE.ERR could not be written either"}},
      {"the 1st, the files the user's", "@2026-03-01 10:00:00", "02-01-2026", true,
       {"who may not write the door directory itself (Permission denied) in the door directory "}},
      {"a normal day, the files the user's", "@2026-03-15 10:00:00", "03-01-2026", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Install install("0001");
    std::vector<std::string> config = test::DoorConfigLines();
    config[6] = "LTBULL.TXT";
    config[7] = "LTBULL.ANS";
    test::WriteConfig(config, install.data + "/LETRTIDE.CFG");
    common::ChampionRecord champion;
    champion.MonthStamp = c.month_stamp;
    champion.CheckDay = 14;
    test::WriteBytes(install.data + "/LETRTIDE.CHP", common::EncodeChampionRecord(champion));
    for (const char* name : {"LETRTIDE.DAT", "LETRTIDE.LOG", "LETRTIDE.ERR", "LTBULL.TXT", "LTBULL.ANS",
                             "LETRTIDE.QTS"}) {
      test::WriteBytes(install.data + "/" + name, "");
    }
    for (const auto& entry : fs::directory_iterator(install.data)) {
      const std::string path = entry.path().string();
      if (root && c.files_writable) {
        (void)!chown(path.c_str(), test::kNobodyUid, test::kNobodyUid);
      } else if (!root && !c.files_writable) {
        chmod(path.c_str(), 0444);
      }
    }
    chmod(install.dir.path().c_str(), 0755);
    chmod(install.data.c_str(), root ? 0755 : 0555);
    test::Pty caller;
    const std::string errors = install.dir.path() + "/stderr";
    test::Child door = test::Spawn(
        {install.bin + "/LETRTIDE", {"FOSSIL"},
         {"ASAN_OPTIONS=log_path=" + install.dir.path() + "/asan:verify_asan_link_order=0",
          "UBSAN_OPTIONS=log_path=" + install.dir.path() + "/ubsan", "TERM=xterm",
          "LD_PRELOAD=" + test::FaketimeLibrary(), "FAKETIME=" + c.faketime},
         install.data, caller.slave, true, errors, static_cast<int>(test::kNobodyUid)});
    caller.CloseSlave();
    std::string got;
    if (c.named.empty()) {
      EXPECT_TRUE(test::ReadUntil(caller.master, got, HasPrompt, kTimeout)) << got;
      caller.CloseMaster();
      EXPECT_EQ(door.Wait(kTimeout), 0);
    } else {
      EXPECT_EQ(door.WaitDraining(kTimeout, caller.master, got), 1);
      EXPECT_EQ(got, kNotice);
      // Standard error, when the error file could not take the entry.
      const std::string said = test::ReadBytes(errors) + install.Data("LETRTIDE.ERR");
      EXPECT_NE(said.find("Lettertide ERROR 70 on "), std::string::npos) << said;
      EXPECT_NE(said.find("Node 1: the door runs as the user " + user + ", who may not write "),
                std::string::npos)
          << said;
      for (const std::string& name : c.named) EXPECT_NE(said.find(name), std::string::npos) << name << "\n" << said;
      EXPECT_NE(said.find("chown -R " + user + " " + install.data), std::string::npos) << said;
    }
    chmod(install.data.c_str(), 0755);
    EXPECT_TRUE(install.Clean());
  }
}

// The game reads lines 12 and 13 itself, after the title: a configuration
// cut short meanwhile still ends the visit as one that could not start.
TEST(StartUpEndToEnd, ConfigurationCutShortBeforeTheGameReadsItIsNeverSilent) {
  Install install("0001");
  test::Pty caller;
  const std::string errors = install.dir.path() + "/stderr";
  test::Child door = test::Spawn(
      {install.bin + "/LETRTIDE", {"FOSSIL"},
       {"ASAN_OPTIONS=log_path=" + install.dir.path() + "/asan",
        "UBSAN_OPTIONS=log_path=" + install.dir.path() + "/ubsan", "TERM=xterm"},
       install.data, caller.slave, true, errors});
  caller.CloseSlave();
  std::string got;
  ASSERT_TRUE(test::ReadUntil(caller.master, got, HasPrompt, kTimeout)) << got;
  std::vector<std::string> lines = test::DoorConfigLines();
  lines.resize(12);
  test::WriteConfig(lines, install.data + "/LETRTIDE.CFG");
  test::Write(caller.master, " ");
  got.clear();
  EXPECT_EQ(door.WaitDraining(kTimeout, caller.master, got), 1);
  test::ReadFor(caller.master, got, 0.1);
  ASSERT_GE(got.size(), kNotice.size());
  EXPECT_EQ(got.substr(got.size() - kNotice.size()), kNotice);
  ExpectEntry(install.Data("LETRTIDE.ERR"), 62, "ReadGameSettings",
              "Node 1: LETRTIDE.CFG has 12 lines, the door needs 13 (line 13 is missing): run "
              "LT_SETUP at the console and save the configuration");
  EXPECT_EQ(test::ReadBytes(errors), "");
  EXPECT_TRUE(install.Clean());
}

TEST(StartUpEndToEnd, MissingConfigurationStartsTheSetupProgram) {
  Install install;
  std::remove((install.data + "/LETRTIDE.CFG").c_str());
  test::WriteBytes(install.bin + "/LT_SETUP",
                   "#!/bin/sh\necho \"setup in $(pwd) with $# arguments\" > setup-ran.txt\n");
  chmod((install.bin + "/LT_SETUP").c_str(), 0755);
  test::Child door = install.Start({}, -1);
  EXPECT_EQ(door.Wait(kTimeout), 0);
  EXPECT_EQ(install.Data("setup-ran.txt"), "setup in " + install.data + " with 0 arguments\n");
}

}  // namespace
}  // namespace lt
