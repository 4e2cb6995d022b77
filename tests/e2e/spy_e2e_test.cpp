// The sysop's console of a FOSSIL visit: LETRTIDE SPY in tmux shows the
// door's local screen (the caller's rows 1-23 and the two status lines),
// the sysop's keys act on the visit, and detaching, re-attaching, a second
// sysop, the caller's hang-up and a door that died are all said plainly.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/door_directory.h"
#include "tests/e2e/visit_harness.h"
#include "tests/e2e/visit_steps.h"
#include "tests/support/as_nobody.h"
#include "tests/support/pty_harness.h"
#include "tests/support/tmux_session.h"

namespace lt::e2e {
namespace {

constexpr char kSocket[] = "LTNODE1.SOCK";

// A spy in a tmux window of its own, 80 x 25, started in the door directory.
// The shell stays after the spy ends, so its last words can be read.
class Spy {
 public:
  Spy(test::Tmux& tmux, const std::string& dir, const std::string& name)
      : tmux_(tmux), name_(name) {
    const std::string command = "env TERM=tmux-256color LC_ALL=C.UTF-8 ASAN_OPTIONS=detect_leaks=0 " +
                                DoorProgram() + " SPY; echo '[spy ended]'; sleep 600";
    started_ = tmux_.Run("new-session -d -s " + name_ + " -x 80 -y 25 -c " + dir + " \"" + command +
                         "\"") == 0;
  }
  bool started() const { return started_; }
  // The pane's rows as tmux shows them (UTF-8, trailing blanks removed).
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    std::istringstream in(tmux_.Output("capture-pane -p -t " + name_));
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    rows.resize(25);
    return rows;
  }
  std::string Text() const {
    std::string text;
    for (const std::string& r : Rows()) text += r + "\n";
    return text;
  }
  bool Shows(const std::string& text) const { return Text().find(text) != std::string::npos; }
  void Keys(const std::string& keys) const { tmux_.Run("send-keys -t " + name_ + " " + keys); }

 private:
  test::Tmux& tmux_;
  std::string name_;
  bool started_ = false;
};

// The caller's rows 1..23 as DumpText shows them.
std::vector<std::string> CallerRows(const DoorRun& run) {
  std::vector<std::string> rows;
  std::istringstream in(run.Caller().DumpText());
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  rows.resize(23);
  return rows;
}

bool SameTopRows(const DoorRun& run, const Spy& spy) {
  const std::vector<std::string> caller = CallerRows(run);
  const std::vector<std::string> seen = spy.Rows();
  for (int i = 0; i < 23; ++i) {
    if (caller[static_cast<std::size_t>(i)] != seen[static_cast<std::size_t>(i)]) return false;
  }
  return true;
}

std::string Both(const DoorRun& run, const Spy& spy) {
  return "caller:\n" + run.Caller().DumpText() + "\nspy:\n" + spy.Text();
}

// The minutes left on the spy's status line (row 24, column 77).
int SpyMinutes(const Spy& spy) {
  const std::string row = Utf8ToCp437().Feed(spy.Rows()[23]);
  return row.size() > 76 ? std::atoi(row.substr(76).c_str()) : -1;
}

// LETRTIDE SPY run on a pseudo-terminal of its own: what it said, its status.
std::string SpyOnPty(const std::string& dir, const std::vector<std::string>& args, int* status) {
  test::Pty pty;
  test::Child child = test::Spawn({.program = DoorProgram(),
                                   .args = args,
                                   .env = {"TERM=tmux-256color", "ASAN_OPTIONS=detect_leaks=0"},
                                   .cwd = dir,
                                   .stdio = pty.slave});
  pty.CloseSlave();
  std::string got;
  *status = child.WaitDraining(30.0, pty.master, got);
  return got;
}

TEST(SpyTest, TheSysopWatchesChatsGivesTimeDetachesAndSeesTheVisitEnd) {
  ASSERT_TRUE(HaveFaketime());
  if (!test::Tmux::Available()) GTEST_SKIP() << "tmux not installed";
  DoorDirectory dir;
  dir.WriteDoorSys("Kim Tallow");
  DoorRun::Options options;
  options.faketime = kMidMonth;
  DoorRun run(dir.path(), options);
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(ToMenu(run));

  // The console socket: the door's user only.
  struct stat st {};
  ASSERT_EQ(::lstat(dir.File(kSocket).c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  ASSERT_TRUE(ToBoard(run));
  ASSERT_TRUE(run.Settle());
  test::Tmux tmux("lt-spy");
  Spy spy(tmux, dir.path(), "first");
  ASSERT_TRUE(spy.started());
  ASSERT_TRUE(run.WaitFor([&] { return SameTopRows(run, spy); })) << Both(run, spy);
  EXPECT_TRUE(spy.Rows()[23].find("Baud: ") == 1) << spy.Text();
  EXPECT_NE(spy.Rows()[23].find("Time:"), std::string::npos) << spy.Text();
  EXPECT_EQ(spy.Rows()[24].substr(0, 28), " User: [KIM TALLOW ********]") << spy.Text();
  EXPECT_NE(spy.Rows()[24].find("[F7]=Chat"), std::string::npos) << spy.Text();

  // A second sysop is told who is attached.
  int status = 0;
  const std::string second = SpyOnPty(dir.path(), {"SPY", "1"}, &status);
  EXPECT_NE(second.find("Busy: a sysop is already attached (pid "), std::string::npos) << second;
  EXPECT_EQ(status, 1);

  // F2 lowers the caller's time: the status line and the caller's figure.
  const int minutes = SpyMinutes(spy);
  ASSERT_GT(minutes, 5) << spy.Text();
  spy.Keys("F2");
  ASSERT_TRUE(run.WaitFor([&] { return SpyMinutes(spy) == minutes - 1; })) << Both(run, spy);
  EXPECT_TRUE(run.WaitForText(std::to_string(minutes - 1), 22)) << Both(run, spy);

  // F7: the chat opens on the caller's side; both sides' typing shows on both.
  spy.Keys("F7");
  ASSERT_TRUE(run.Settle());
  spy.Keys("'Hello caller'");
  ASSERT_TRUE(run.WaitForText("Hello caller", 7)) << Both(run, spy);
  run.Send("Hi sysop");
  ASSERT_TRUE(run.WaitFor([&] { return spy.Rows()[11].find("Hi sysop") != std::string::npos; }))
      << Both(run, spy);
  ASSERT_TRUE(run.WaitFor([&] { return SameTopRows(run, spy); })) << Both(run, spy);
  spy.Keys("Escape");
  ASSERT_TRUE(run.WaitFor([&] { return !run.CallerShows("Hello caller"); })) << Both(run, spy);

  // Ctrl-] detaches; the visit goes on, and a new spy sees the screen as it
  // is now.
  spy.Keys("C-]");
  ASSERT_TRUE(run.WaitFor([&] { return spy.Shows("[spy ended]"); })) << spy.Text();
  EXPECT_TRUE(spy.Shows("Detached from node 1; the visit goes on.")) << spy.Text();
  run.Send("?");  // the caller keeps playing
  ASSERT_TRUE(run.Settle());
  Spy again(tmux, dir.path(), "again");
  ASSERT_TRUE(run.WaitFor([&] { return SameTopRows(run, again); })) << Both(run, again);

  // The caller hangs up: the visit ends in order and the spy says so.
  run.HangUp();
  ASSERT_TRUE(run.WaitExit());
  EXPECT_TRUE(run.ExitedCleanly()) << run.Status();
  EXPECT_EQ(LastLogEntry(dir).at(2).substr(11), "Carrier Dropped");
  ASSERT_TRUE(run.WaitFor([&] { return again.Shows("[spy ended]"); }, 30)) << again.Text();
  EXPECT_TRUE(again.Shows("The visit on node 1 has ended: Carrier Dropped.")) << again.Text();
  EXPECT_FALSE(dir.Has(kSocket));
}

TEST(SpyTest, SaysPlainlyWhenNoDoorRunsOrTheDoorDied) {
  ASSERT_TRUE(HaveFaketime());
  if (!test::Tmux::Available()) GTEST_SKIP() << "tmux not installed";
  DoorDirectory dir;
  int status = 0;
  std::string said = SpyOnPty(dir.path(), {"SPY"}, &status);
  EXPECT_NE(said.find("No door is running here: no node offers its console in "), std::string::npos)
      << said;
  EXPECT_EQ(status, 1);
  said = SpyOnPty(dir.path(), {"SPY", "3"}, &status);
  EXPECT_NE(said.find("No door is running on node 3 here: there is no LTNODE3.SOCK"), std::string::npos)
      << said;

  dir.WriteDoorSys("Kim Tallow");
  DoorRun::Options options;
  options.faketime = kMidMonth;
  DoorRun run(dir.path(), options);
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(ToMenu(run));
  test::Tmux tmux("lt-spy-died");
  Spy spy(tmux, dir.path(), "spy");
  ASSERT_TRUE(run.WaitFor([&] { return SameTopRows(run, spy); })) << Both(run, spy);

  // The door dies under the spy: its socket stays behind.
  ::kill(run.Pid(), SIGKILL);
  run.WaitExit();
  ASSERT_TRUE(run.WaitFor([&] { return spy.Shows("[spy ended]"); }, 30)) << spy.Text();
  EXPECT_TRUE(spy.Shows("The door on node 1 went away without ending the visit.")) << spy.Text();
  said = SpyOnPty(dir.path(), {"SPY"}, &status);
  EXPECT_NE(said.find("The console socket of node 1 is left from doors that have ended."),
            std::string::npos)
      << said;
  said = SpyOnPty(dir.path(), {"SPY", "-N", "1"}, &status);
  EXPECT_NE(said.find("No door is running on node 1: LTNODE1.SOCK is left from a door that has ended."),
            std::string::npos)
      << said;

  // The next door on that node takes the stale socket over.
  DoorRun next(dir.path(), options);
  ASSERT_TRUE(next.Started());
  ASSERT_TRUE(ToMenu(next));
  Spy watching(tmux, dir.path(), "next");
  ASSERT_TRUE(next.WaitFor([&] { return SameTopRows(next, watching); })) << Both(next, watching);
}

// A program listening at `path`, run as `uid` (when the test is root; -1:
// the test's user): it takes one connection and counts every byte it gets
// until the other side closes, or 20 s have passed.
class Listener {
 public:
  Listener(const std::string& path, int uid) {
    int counts[2];
    int ready[2];
    if (pipe(counts) != 0 || pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(counts[0]);
      close(ready[0]);
      if (uid >= 0 && geteuid() == 0 && (setgid(uid) != 0 || setuid(uid) != 0)) _exit(10);
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
      if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 4) != 0) _exit(11);
      (void)!write(ready[1], "r", 1);
      long got = 0;
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20000) > 0) {
        const int peer = accept(fd, nullptr, nullptr);
        char buf[256];
        for (ssize_t n; (n = read(peer, buf, sizeof buf)) > 0;) got += n;
      } else {
        got = -1;  // nobody came
      }
      (void)!write(counts[1], &got, sizeof got);
      _exit(0);
    }
    close(counts[1]);
    close(ready[1]);
    counts_ = counts[0];
    char c;
    listening_ = read(ready[0], &c, 1) == 1;
    close(ready[0]);
  }
  ~Listener() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (counts_ >= 0) close(counts_);
  }
  bool listening() const { return listening_; }
  // The bytes it was sent; -1 when nobody connected.
  long Received() {
    long got = -2;
    if (read(counts_, &got, sizeof got) != sizeof got) return -2;
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return got;
  }

 private:
  pid_t pid_ = -1;
  int counts_ = -1;
  bool listening_ = false;
};

// SPY never sends a byte to what is not its own user's door: a socket another
// user listens on (a fake console), or a symbolic link, a FIFO or a file at
// the console's name. It says so, naming the user or what is there, and
// exits 1.
TEST(SpyTest, SendsNothingToAConsoleThatIsNotAConsoleOfItsUsersDoor) {
  namespace fs = std::filesystem;
  DoorDirectory dir;
  const std::string sock = dir.File(kSocket);
  int status = 0;

  if (geteuid() == 0) {
    chmod(dir.path().c_str(), 0777);  // a door directory others may write
    Listener fake(sock, static_cast<int>(test::kNobodyUid));
    ASSERT_TRUE(fake.listening());
    const std::string said = SpyOnPty(dir.path(), {"SPY", "1"}, &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("Refused: LTNODE1.SOCK on node 1 is held by a program of the user nobody, not "
                        "by you (root)"),
              std::string::npos)
        << said;
    fs::remove(sock);  // the spy's own connection is the only one it could have seen
    EXPECT_EQ(fake.Received(), 0);
    chmod(dir.path().c_str(), 0700);
  }

  {
    // A link to a listener of the spy's own user: still no console here.
    Listener elsewhere(dir.File("real.sock"), -1);
    ASSERT_TRUE(elsewhere.listening());
    fs::create_symlink(dir.File("real.sock"), sock);
    const std::string said = SpyOnPty(dir.path(), {"SPY", "1"}, &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("LTNODE1.SOCK in " + dir.path() + " is a symbolic link, not a socket; nothing was sent"),
              std::string::npos)
        << said;
    fs::remove(sock);
    const int probe = socket(AF_UNIX, SOCK_STREAM, 0);  // lets the listener report
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, dir.File("real.sock").c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(probe);
    EXPECT_EQ(elsewhere.Received(), 0);
  }

  ASSERT_EQ(mkfifo(sock.c_str(), 0600), 0);
  std::string said = SpyOnPty(dir.path(), {"SPY", "1"}, &status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(said.find("is a FIFO, not a socket"), std::string::npos) << said;
}

}  // namespace
}  // namespace lt::e2e
