// The real LETRTIDE started by a board that writes DOOR32.SYS and hands the
// door a socket: the door's standard input and output are /dev/null, the
// caller is the test's end of a socket pair. The terminal answers the
// start-up questions as a UTF-8 or a CP437 terminal; the caller's hang-up on
// the socket ends the visit in order.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/ansi_console.h"
#include "platform/text_screen.h"
#include "tests/e2e/door_directory.h"
#include "tests/e2e/visit_harness.h"

namespace lt::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The door on one end of a socket pair, the caller's terminal on the other.
class SocketRun {
 public:
  SocketRun(const DoorDirectory& dir, bool utf8_terminal) : utf8_(utf8_terminal) {
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0) return;
    caller_ = sv[0];
    fcntl(caller_, F_SETFD, FD_CLOEXEC);
    const int door_end = sv[1];
    std::string text;
    for (const std::string& l :
         {std::string("2"), std::to_string(door_end), std::string("115200"), std::string("Harbor Light"),
          std::string("17"), std::string("Kim Tallow"), std::string("TIDELINE"), std::string("30"),
          std::string("45"), std::string("1"), std::string("1")}) {
      text += l + "\n";
    }
    WriteFileBytes(dir.File("door32.sys"), text);
    const std::string program = DoorProgram();
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asan_options = std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0";
    pid_ = fork();
    if (pid_ == 0) {
      const int null_fd = open("/dev/null", O_RDWR);
      dup2(null_fd, 0);
      dup2(null_fd, 1);
      dup2(null_fd, 2);
      if (chdir(dir.path().c_str()) != 0) _exit(127);
      setenv("ASAN_OPTIONS", asan_options.c_str(), 1);
      setenv("TERM", "dumb", 1);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(door_end);
  }
  ~SocketRun() {
    if (caller_ >= 0) close(caller_);
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Reads until `done` or `seconds`; answers the position requests as the
  // terminal would (the probe's character moves the cursor by one column in
  // UTF-8, by two in CP437).
  bool ReadUntil(const std::function<bool()>& done, double seconds = 20) {
    const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (!done()) {
      if (Clock::now() >= end || caller_ < 0) return false;
      pollfd p{caller_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      char buf[8192];
      const ssize_t n = read(caller_, buf, sizeof buf);
      if (n <= 0) return done();
      const std::string_view got(buf, static_cast<std::size_t>(n));
      bytes_.append(got);
      console_.Write(utf8_ ? decoder_.Feed(got) : std::string(got));
      while (bytes_.find("\x1B[6n", answered_) != std::string::npos) {
        answered_ = bytes_.find("\x1B[6n", answered_) + 4;
        const std::string col = queries_++ == 0 ? "1" : (utf8_ ? "2" : "3");
        Send("\x1B[5;" + col + "R");
      }
    }
    return true;
  }
  bool WaitForText(const std::string& text, double seconds = 20) {
    return ReadUntil([&] { return DoorRun::Shows(screen_, text, 0); }, seconds);
  }
  void Send(const std::string& keys) { (void)!write(caller_, keys.data(), keys.size()); }
  void HangUp() {
    close(caller_);
    caller_ = -1;
  }
  // The exit status, or -1 when the door is still running after `seconds`.
  int Wait(double seconds) {
    const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (Clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
      }
      usleep(10000);
    }
    return -1;
  }

  const std::string& Bytes() const { return bytes_; }
  const platform::TextScreen& Screen() const { return screen_; }

 private:
  bool utf8_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int caller_ = -1;
  std::string bytes_;
  std::size_t answered_ = 0;
  int queries_ = 0;
  Utf8ToCp437 decoder_;
  platform::TextScreen screen_;
  platform::AnsiConsole console_{screen_, {platform::AnsiConsole::Profile::kTerminal, false}};
};

// Runs to the title prompt; the caller's screen as it then stands.
platform::TextScreen TitleScreen(bool utf8, std::string* bytes) {
  DoorDirectory dir;
  dir.config.drop_file = "DOOR32.SYS";
  dir.WriteConfig();
  SocketRun run(dir, utf8);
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
  SocketRun run(dir, true);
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

}  // namespace
}  // namespace lt::e2e
