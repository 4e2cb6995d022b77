// The real LT_SETUP on a pseudo-terminal: keys typed as a terminal sends
// them, the files it leaves compared byte for byte with fixtures.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/pty_harness.h"
#include "tests/support/temp_dir.h"

namespace lt::test {
namespace {

namespace fs = std::filesystem;

const std::string kFixtures = std::string(LT_FIXTURES_DIR) + "/setup/";

// Keys as an xterm sends them while the program has the keypad switched on.
const std::string kEnter = "\r";
const std::string kEsc = "\x1B";
const std::string kDown = "\x1BOB";
const std::string kEnd = "\x1BOF";

std::string Times(int n, const std::string& key) {
  std::string out;
  for (int i = 0; i < n; ++i) out += key;
  return out;
}

// LT_SETUP started on a pseudo-terminal of 80 x 25 in a directory of its own.
class SetupOnPty {
 public:
  explicit SetupOnPty(const std::string& dir) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    const std::string program = std::string(LT_BIN_DIR) + "/LT_SETUP";
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      ::setenv("TERM", "xterm", 1);
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // The terminal's own end, to see what typed bytes the program has not taken.
    if (pid_ > 0) slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~SetupOnPty() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
  }
  bool started() const { return pid_ > 0 && master_ >= 0 && slave_ >= 0; }

  void Send(const std::string& keys) {
    std::size_t done = 0;
    while (done < keys.size()) {
      const ssize_t n = ::write(master_, keys.data() + done, keys.size() - done);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }

  // Reads output until the program waits for its next key (past a pause, a
  // note that stays up a while, curses' wait for the rest of an Esc): it has
  // drawn what the last keys asked for. `sleeps_before`: see
  // ReadUntilWaitingForKey.
  bool Settle(long sleeps_before = -1, double limit = 20) {
    return ReadUntilWaitingForKey(master_, slave_, pid_, output_, limit, sleeps_before);
  }

  // Sends keys and waits until the program has dealt with them. (Esc must
  // reach it alone, so every Esc is sent on its own.)
  void Keys(const std::string& keys) {
    const long before = SleepCount(pid_);
    Send(keys);
    EXPECT_TRUE(Settle(before)) << "no wait for a key after " << keys;
  }

  // Waits for the program's end, reading its output meanwhile; its exit
  // status, or -1 when it is still running after `limit` seconds.
  int Exit(double limit = 20) {
    const auto end = Clock::now() + Seconds(limit);
    while (Clock::now() < end) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        // The program's side of the terminal is ours alone now: closed, the
        // master reports the end once everything written has been read.
        ::close(slave_);
        slave_ = -1;
        ReadToEnd();
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      ReadFor(0.05);
    }
    return -1;
  }

  const std::string& output() const { return output_; }
  void Signal(int sig) { ::kill(pid_, sig); }

 private:
  using Clock = std::chrono::steady_clock;
  static Clock::duration Seconds(double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
  }
  // What the program wrote just before it ended may still be on its way
  // through the terminal: reads up to the terminal's end (EIO on the master
  // once the program's side is closed), at most 10 seconds.
  void ReadToEnd() {
    const auto end = Clock::now() + Seconds(10);
    char buf[4096];
    while (Clock::now() < end) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) return;
      output_.append(buf, static_cast<std::size_t>(n));
    }
  }
  // True when output arrived within `seconds`.
  bool ReadFor(double seconds) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) return false;
    char buf[4096];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) {
      ::usleep(static_cast<useconds_t>(seconds * 1e6));  // the other side is gone
      return false;
    }
    output_.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;
  bool exited_ = false;
  std::string output_;
};

struct SetupE2e : ::testing::Test {
  ScopedTempDir dir;
  void SetUp() override {
    fs::copy_file(std::string(LT_DATA_DIR) + "/LETRTIDE.SLB", "LETRTIDE.SLB");
  }
  static std::string Fixture(const std::string& name) { return ReadBytes(kFixtures + name); }
};

TEST_F(SetupE2e, NewWildcatConfigurationWithNodeSevenAndItsTable) {
  fs::create_directory("nodes");
  SetupOnPty setup(dir.path());
  ASSERT_TRUE(setup.started());
  // The note about the missing file stays up for about 3 seconds.
  ASSERT_TRUE(setup.Settle());

  setup.Keys("My Test BBS" + kEnter + "Sysop Sam" + kEnter);
  setup.Keys("y" + kEnter + "Y" + kEnter);  // multi-node, log
  setup.Keys("1" + kEnter + kEnter);        // Wildcat: DOOR.SYS, WCNODEID
  setup.Keys("c:\\bbs\\ltbull.txt" + kEnter + kEnd + "ans" + kEnter);
  setup.Keys("Play daily!" + kEnter + kEnter);  // comment, node variable as preset
  setup.Keys("nodes" + kEnter);                 // no table there yet
  setup.Keys("y");                              // create it: the editor opens
  setup.Keys(Times(6, kDown) + kEnter);         // node 7: port
  setup.Keys(kEnter + kEnter);                  // interrupt, then the suggested directory
  setup.Keys(kEsc);                             // done with node 7
  setup.Keys(kEsc);                             // back to the form, on to field 12
  setup.Keys("3" + kEnter + "20");
  setup.Keys(kEsc);
  setup.Send("Y");
  EXPECT_EQ(setup.Exit(), 0);

  EXPECT_EQ(ReadBytes("LETRTIDE.CFG"), Fixture("WILDCAT.CFG"));
  EXPECT_EQ(ReadBytes("nodes/DOORINFO.DAT"), Fixture("DOORINFO_NODE7.DAT"));
  // The last screen stays in view after the program has ended.
  EXPECT_NE(setup.output().find("Lettertide setup is done"), std::string::npos);
}

// A Linux bulletin path longer than the field's 40 cells is typed whole (the
// field scrolls) and saved whole; the ANSI bulletin suggested from it takes
// the extension typed after it, as the README says.
TEST_F(SetupE2e, ALongBulletinPathIsSavedWholeAndTheSuggestionTakesItsExtension) {
  const std::string plain = "/srv/bbs/doors/lettertide/bulletins/of-the-months/ltbull.txt";
  ASSERT_EQ(plain.size(), 60u);
  SetupOnPty setup(dir.path());
  ASSERT_TRUE(setup.started());
  ASSERT_TRUE(setup.Settle());
  setup.Keys(Times(6, kDown) + plain + kEnter);
  setup.Keys("ans" + kEnter);
  setup.Keys(kEsc);
  setup.Send("y");
  EXPECT_EQ(setup.Exit(), 0);
  const std::string config = ReadBytes("LETRTIDE.CFG");
  EXPECT_NE(config.find("\r\n/SRV/BBS/DOORS/LETTERTIDE/BULLETINS/OF-THE-MONTHS/LTBULL.TXT\r\n"
                        "/SRV/BBS/DOORS/LETTERTIDE/BULLETINS/OF-THE-MONTHS/LTBULL.ANS\r\n"),
            std::string::npos)
      << config;
}

TEST_F(SetupE2e, AnsweringNoKeepsTheOldFileButNotTheNodeEdits) {
  WriteBytes("LETRTIDE.CFG", Fixture("OLDLAYOUT.CFG"));
  WriteBytes("DOORINFO.DAT", Fixture("DOORINFO_NEW.DAT"));
  SetupOnPty setup(dir.path());
  ASSERT_TRUE(setup.started());
  ASSERT_TRUE(setup.Settle());
  // Field 11 is empty in the older layout: the table of this directory.
  setup.Keys(Times(10, kDown) + kEnter);
  setup.Keys(kDown + kDown + kEnter + kEnter + kEnter + "c:\\door\\n3");
  setup.Keys(kEsc);
  setup.Keys(kEsc);  // the table closed: on to field 12
  setup.Keys(kEsc);  // the save question
  setup.Send("n");
  EXPECT_EQ(setup.Exit(), 0);

  EXPECT_EQ(ReadBytes("LETRTIDE.CFG"), Fixture("OLDLAYOUT.CFG"));
  EXPECT_EQ(ReadBytes("DOORINFO.DAT"), Fixture("DOORINFO_NODE3.DAT"));
}

TEST_F(SetupE2e, TheOlderLayoutIsSavedInTheCurrentOne) {
  WriteBytes("LETRTIDE.CFG", Fixture("OLDLAYOUT.CFG"));
  SetupOnPty setup(dir.path());
  ASSERT_TRUE(setup.started());
  ASSERT_TRUE(setup.Settle());
  setup.Keys(kEsc);
  setup.Send("y");
  EXPECT_EQ(setup.Exit(), 0);
  EXPECT_EQ(ReadBytes("LETRTIDE.CFG"), Fixture("OLDLAYOUT_SAVED.CFG"));
  EXPECT_FALSE(Exists("DOORINFO.DAT"));
}

TEST_F(SetupE2e, WithoutTheScreenLibraryItSaysSoAndEnds) {
  fs::remove("LETRTIDE.SLB");
  SetupOnPty setup(dir.path());
  ASSERT_TRUE(setup.started());
  EXPECT_EQ(setup.Exit(), 0);
  EXPECT_NE(setup.output().find("LETRTIDE.SLB file does not exist and is needed to run."),
            std::string::npos);
  EXPECT_FALSE(Exists("LETRTIDE.CFG"));
}

TEST_F(SetupE2e, ATerminationSignalEndsItInOrderWithoutWriting) {
  SetupOnPty setup(dir.path());
  ASSERT_TRUE(setup.started());
  ASSERT_TRUE(setup.Settle());
  setup.Keys("Board" + kEnter);
  setup.Signal(SIGTERM);
  EXPECT_EQ(setup.Exit(), 0);
  EXPECT_FALSE(Exists("LETRTIDE.CFG"));
}

}  // namespace
}  // namespace lt::test
