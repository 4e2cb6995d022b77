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
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/node_table.h"
#include "doorkit/door_kit.h"
#include "doorkit/door_main.h"
#include "tests/support/door_files.h"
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
  std::exit(doorkit::RunDoor(static_cast<int>(args.size()), argv.data(), MinimalGame));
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

// Start-up failures on a UART node run from the sysop's terminal: the stage's
// screen is left on that terminal, the caller sees nothing.
void ExpectStageScreen(Install& install, int screen) {
  test::Pty sysop;
  test::Pty caller;
  test::Child door = install.Start({}, sysop.slave, {"COM1=" + caller.slave_name});
  sysop.CloseSlave();
  std::string shown;
  EXPECT_EQ(door.WaitDraining(kTimeout, sysop.master, shown), 0);
  EXPECT_NE(shown.find("SCREEN " + std::to_string(screen) + "\r\n"), std::string::npos);
  std::string to_caller;
  test::ReadFor(caller.master, to_caller, 0.2);
  EXPECT_EQ(to_caller, "");
  EXPECT_FALSE(test::Exists(install.data + "/LETRTIDE.ERR"));
  EXPECT_TRUE(install.Clean());
}

TEST(StartUpEndToEnd, MissingDropFileShowsScreen15) {
  Install install;
  std::remove((install.data + "/DOOR.SYS").c_str());
  ExpectStageScreen(install, 15);
}

TEST(StartUpEndToEnd, UnknownDropFileNameShowsScreen11) {
  Install install;
  std::vector<std::string> config = test::DoorConfigLines();
  config[5] = "USERINFO.TXT";
  test::WriteConfig(config, install.data + "/LETRTIDE.CFG");
  test::WriteBytes(install.data + "/USERINFO.TXT", "Kim\r\n");
  ExpectStageScreen(install, 11);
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
