// The terminal console on a real terminal: a small program of its own
// (terminal_console_child.cpp) runs in a detached tmux session (80 x 25) and
// draws a model there; the test reads back what tmux shows and which keys
// arrived when tmux typed them.

#include "platform/terminal/terminal_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/system/poll_waiter.h"
#include "tests/support/tmux_session.h"

namespace lt::platform {
namespace {

TEST(TerminalConsole, RefusesANonTerminal) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_EQ(TerminalConsole::Open(fds[0], fds[1]), nullptr);
  close(fds[0]);
  close(fds[1]);
}

// A pseudo-terminal as the sysop's terminal, its master end standing in for
// the terminal emulator. TERM is xterm for the console's sake.
class PtyConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* term = std::getenv("TERM");
    if (term != nullptr) saved_term_ = term;
    had_term_ = term != nullptr;
    setenv("TERM", "xterm", 1);
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(slave_, 0);
    ASSERT_EQ(fcntl(master_, F_SETFL, O_NONBLOCK), 0);
    console_ = TerminalConsole::Open(slave_, slave_);
    if (console_ == nullptr) GTEST_SKIP() << "no terminfo entry for xterm";
  }
  void TearDown() override {
    console_.reset();
    if (slave_ >= 0) close(slave_);
    CloseMaster();
    if (had_term_) {
      setenv("TERM", saved_term_.c_str(), 1);
    } else {
      unsetenv("TERM");
    }
  }
  // Everything the console has sent to the terminal so far.
  std::string Output() {
    std::string text;
    char buf[4096];
    ssize_t n;
    while (master_ >= 0 && (n = read(master_, buf, sizeof buf)) > 0) {
      text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
  }
  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }
  static bool Readable(int fd) {
    if (fd < 0) return false;
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
  }

  std::unique_ptr<TerminalConsole> console_;
  int master_ = -1;
  int slave_ = -1;
  std::string saved_term_;
  bool had_term_ = false;
};

// The cursor's shape goes to the sysop's terminal itself, in order with the
// screen, not to the program's standard output.
TEST_F(PtyConsole, SendsTheCursorShapeToTheTerminal) {
  TextScreen screen;
  screen.MoveCursor(5, 10);
  screen.SetShape(CursorShape{4, 7});  // insert mode: a half-height block
  console_->Present(screen);
  EXPECT_NE(Output().find("\x1b[1 q"), std::string::npos);
  screen.SetShape(CursorShape{6, 7});  // overwrite mode: the underline
  console_->Present(screen);
  EXPECT_NE(Output().find("\x1b[3 q"), std::string::npos);
  console_->Close();  // the terminal's own cursor style comes back
  EXPECT_NE(Output().find("\x1b[2 q"), std::string::npos);
}

// A terminal that hangs up stays readable for poll() for ever; the console
// must stop offering it, or every wait would return at once and spin.
TEST_F(PtyConsole, StopsWatchingATerminalThatHungUp) {
  ASSERT_EQ(write(master_, "a", 1), 1);
  pollfd p{console_->PollFd(), POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 2000), 1);
  EXPECT_EQ(console_->ReadKey(), "a");
  EXPECT_EQ(console_->ReadKey(), "");
  EXPECT_FALSE(Readable(console_->PollFd()));  // idle: nothing to wake for

  CloseMaster();
  EXPECT_EQ(console_->ReadKey(), "");
  EXPECT_FALSE(Readable(console_->PollFd()));
  EXPECT_EQ(console_->ReadKey(), "");
  TextScreen screen;
  console_->Present(screen);  // writes to a hung-up terminal fail quietly
  EXPECT_FALSE(screen.AnyDirty());
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

using Clock = std::chrono::steady_clock;

// Waits (20 s at most) until `done` holds for the text `read` gives; the
// test's side of the terminal can only look from time to time.
bool WaitUntil(const std::function<std::string()>& read, const std::function<bool(const std::string&)>& done) {
  const auto end = Clock::now() + std::chrono::seconds(20);
  for (;;) {
    if (done(read())) return true;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool WaitFor(const std::string& path, const std::string& marker) {
  return WaitUntil([&] { return ReadFile(path); },
                   [&](const std::string& text) { return text.find(marker) != std::string::npos; });
}

// Waits until the child has written `lines` lines.
bool WaitForLines(const std::string& path, std::size_t lines) {
  return WaitUntil([&] { return ReadFile(path); }, [&](const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= lines;
  });
}

TEST(TerminalConsole, DrawsTheModelAndReadsPcKeysUnderTmux) {
  if (!test::Tmux::Available()) GTEST_SKIP() << "tmux not installed";
  char dir[] = "/tmp/lt-console-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string out_path = std::string(dir) + "/keys";

  test::Tmux tmux("lt-console");
  ASSERT_EQ(tmux.Run("new-session -d -s t -x 80 -y 25 'env TERM=tmux-256color ASAN_OPTIONS=detect_leaks=0 " +
                     std::string(LT_TEST_CHILDREN_DIR) + "/terminal_console_child " + out_path + "'"),
            0);
  ASSERT_TRUE(WaitFor(out_path, "ready")) << ReadFile(out_path);

  // What tmux shows: the glyphs, the colours, the cursor.
  const std::string text = tmux.Output("capture-pane -p -t t");
  EXPECT_EQ(text.substr(0, text.find('\n')), "Hello \u2554\u2550\u2557");
  EXPECT_NE(text.find("\nplain\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.rfind('Z')), "Z\n");  // the bottom right cell
  const std::string styled = tmux.Output("capture-pane -p -e -t t");
  const std::string first_row = styled.substr(0, styled.find('\n'));
  EXPECT_NE(first_row.find("93"), std::string::npos) << first_row;  // bright yellow
  EXPECT_NE(first_row.find("44"), std::string::npos) << first_row;  // on blue
  EXPECT_EQ(tmux.Output("display -p -t t '#{cursor_x},#{cursor_y}'"), "4,2\n");

  // Smaller than the PC's screen: what fits is shown. Back to full size: all
  // of it is drawn again. Each time the child says it has drawn at the new
  // size, and the pane shows that picture once tmux has taken its bytes.
  const auto pane = [&] { return tmux.Output("capture-pane -p -t t"); };
  tmux.Run("resize-window -t t -x 60 -y 20");
  ASSERT_TRUE(WaitFor(out_path, "size 20x60\n")) << ReadFile(out_path);
  EXPECT_TRUE(WaitUntil(pane, [](const std::string& small) {
    return small.substr(0, small.find('\n')) == "Hello \u2554\u2550\u2557" && small.find('Z') == std::string::npos;
  })) << pane();
  tmux.Run("resize-window -t t -x 80 -y 25");
  ASSERT_TRUE(WaitFor(out_path, "size 25x80\n")) << ReadFile(out_path);
  EXPECT_TRUE(WaitUntil(pane, [](const std::string& full) {
    return full.size() > 2 && full.substr(full.rfind('\n', full.size() - 2) + 1) == std::string(79, ' ') + "Z\n";
  })) << pane();

  // Keys, each sent on its own once the one before has arrived; Esc alone
  // comes through only after the escape delay.
  const char* keys[] = {"F1",  "F10",   "C-F4",  "C-F7", "M-k", "M-C",    "Up",    "Left", "Home",
                        "End", "PPage", "NPage", "IC",   "DC",  "BSpace", "Enter", "Tab",  "a", "Escape", "C-Left"};
  std::size_t lines = 4;  // colour, ready and the two sizes
  for (const char* key : keys) {
    tmux.Run(std::string("send-keys -t t ") + key);
    ASSERT_TRUE(WaitForLines(out_path, ++lines)) << key << "\n" << ReadFile(out_path);
  }
  tmux.Run("send-keys -t t q");
  ASSERT_TRUE(WaitFor(out_path, "end")) << ReadFile(out_path);

  EXPECT_EQ(ReadFile(out_path),
            "colour\nready\nsize 20x60\nsize 25x80\n"
            "003B\n0044\n0061\n0064\n0025\n002E\n"  // F1 F10 Ctrl-F4 Ctrl-F7 Alt-K Alt-C
            "0048\n004B\n0047\n004F\n0049\n0051\n0052\n0053\n"
            "08\n0D\n09\n61\n1B\n0073\n"
            "end\n");
  std::remove(out_path.c_str());
  rmdir(dir);
}

}  // namespace
}  // namespace lt::platform
