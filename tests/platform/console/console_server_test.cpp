// The socket console: the owner-only socket, one viewer at a time, bounded
// input and output, and the viewer's side.

#include "platform/console/console_server.h"

#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/console/console_socket.h"
#include "platform/console/console_viewer.h"
#include "platform/console/screen_frames.h"
#include "platform/files/files.h"
#include "tests/support/temp_dir.h"

namespace lt::platform {
namespace {

constexpr char kPath[] = "LTTEST.SOCK";

// A viewer's connection, read frame by frame.
struct Client {
  explicit Client(int fd_in = ConnectSocket(kPath)) : fd(fd_in) {}
  ~Client() {
    if (fd >= 0) ::close(fd);
  }
  void Send(const std::string& bytes) const {
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  }
  // The next frame within a second, or a frame of type 0 at the end of the
  // stream or after the time.
  Frame Next() {
    Frame f;
    for (int i = 0; i < 100; ++i) {
      if (reader.Next(f) == FrameReader::Result::kFrame) return f;
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      char buf[256];
      const ssize_t n = ::recv(fd, buf, std::min(sizeof buf, reader.Room()), 0);
      if (n <= 0) return {};
      reader.Feed(std::string_view(buf, static_cast<std::size_t>(n)));
    }
    return {};
  }
  // Applies screen frames until a cursor frame (the end of one update).
  void Update(TextScreen& screen) {
    for (Frame f = Next(); f.type != 0; f = Next()) {
      ASSERT_TRUE(ApplyScreenFrame(f, screen)) << f.type;
      if (f.type == frame_type::kCursor) return;
    }
    ADD_FAILURE() << "no update";
  }
  bool Closed() {  // the owner closed the connection (after what it sent)
    for (Frame f = Next(); f.type != 0; f = Next()) {
    }
    char c;
    return ::recv(fd, &c, 1, MSG_DONTWAIT) == 0;
  }
  int fd;
  FrameReader reader;
};

bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 1;
}

class ConsoleServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(server.Offer(kPath, "Node 7"), ListeningSocket::Status::kListening);
    screen.PutText(1, 1, "Welcome to the board", 0x0F);
  }
  test::ScopedTempDir dir;
  ConsoleServer server;
  TextScreen screen;
};

TEST_F(ConsoleServerTest, TheSocketIsTheOwnersOnlyAndGoesAtTheEnd) {
  struct stat st {};
  ASSERT_EQ(::lstat(kPath, &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  server.End(screen, "bye");
  EXPECT_NE(::lstat(kPath, &st), 0);
}

TEST_F(ConsoleServerTest, CostsNothingWhileNobodyIsAttached) {
  const int fd = server.PollFd();
  ASSERT_GE(fd, 0);
  server.Present(screen);
  EXPECT_EQ(server.ReadKey(), "");
  EXPECT_FALSE(Readable(fd));  // a waiter on it sleeps
  Client c;
  EXPECT_TRUE(Readable(server.PollFd()));  // someone connects: it wakes
}

TEST_F(ConsoleServerTest, AViewerSeesTheScreenAndTypesAsTheLocalKeyboard) {
  Client c;
  c.Send(EncodeFrame('h', "/dev/pts/9"));
  server.Present(screen);
  Frame welcome = c.Next();
  EXPECT_EQ(welcome.type, 'w');
  EXPECT_EQ(welcome.payload, "Node 7");
  TextScreen seen;
  c.Update(seen);
  EXPECT_EQ(seen, screen);
  EXPECT_TRUE(server.Attached());

  screen.PutText(5, 10, "changed", 0x1E);
  screen.MoveCursor(5, 17);
  server.Present(screen);
  c.Update(seen);
  EXPECT_EQ(seen, screen);

  c.Send(EncodeFrame('k', "q") + EncodeFrame('k', std::string("\0A", 2)));
  ASSERT_TRUE([&] {
    for (int i = 0; i < 100 && !Readable(server.PollFd()); ++i) ::usleep(10000);
    return true;
  }());
  EXPECT_EQ(server.ReadKey(), "q");
  EXPECT_EQ(server.ReadKey(), std::string("\0A", 2));
  EXPECT_EQ(server.ReadKey(), "");

  // A second sysop is told who is attached and sent away.
  Client second;
  server.Present(screen);
  Frame busy = second.Next();
  EXPECT_EQ(busy.type, 'x');
  EXPECT_EQ(busy.payload, "Busy: a sysop is already attached (pid " + std::to_string(::getpid()) +
                              ", user " + std::to_string(::geteuid()) + ", on /dev/pts/9).");
  EXPECT_TRUE(second.Closed());
  EXPECT_TRUE(server.Attached());

  server.End(screen, "The visit has ended.");
  Frame f;
  do f = c.Next();
  while (f.type != 0 && f.type != 'e');
  EXPECT_EQ(f.payload, "The visit has ended.");
  EXPECT_TRUE(c.Closed());
}

// After each kind of bad input the owner goes on and the next viewer can
// attach.
TEST_F(ConsoleServerTest, BadInputDetachesTheViewerAndNothingElse) {
  const struct {
    const char* what;
    std::string bytes;
    bool tells;  // the viewer hears why before the connection closes
  } cases[] = {
      {"unknown frame", EncodeFrame('z', "junk"), true},
      {"key of three bytes", EncodeFrame('k', "abc"), true},
      {"two-byte key without the 0", EncodeFrame('k', "ab"), true},
      {"length beyond the limit", std::string("k\xFF\xFF", 3) + "abc", true},
      {"cut in the middle of a frame", std::string("k\x02\x00\x00", 4), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      Client v;
      v.Send(c.bytes);
      server.Present(screen);
      if (!c.tells) {
        ::shutdown(v.fd, SHUT_WR);
      }
      for (int i = 0; i < 100 && server.Attached(); ++i) {
        ::usleep(5000);
        server.Present(screen);
      }
      EXPECT_FALSE(server.Attached());
      if (c.tells) {
        Frame f;
        do f = v.Next();
        while (f.type != 0 && f.type != 'e');
        EXPECT_EQ(f.payload, "Detached: the console got a message it does not know.");
      }
    }
    EXPECT_EQ(server.ReadKey(), "");
  }
  Client next;
  server.Present(screen);
  EXPECT_EQ(next.Next().type, 'w');
}

// Bytes a socket's peer has not read yet of what was sent on it.
int Unread(int fd) {
  int n = 0;
  return ::ioctl(fd, SIOCOUTQ, &n) == 0 ? n : -1;
}

TEST_F(ConsoleServerTest, AFloodOfKeysIsBoundedAndAViewerThatDoesNotReadNeverBlocks) {
  Client c;
  // Five thousand keys while the program reads none: it takes every byte off
  // the socket but keeps only the last few it has room for.
  std::string flood;
  for (int i = 0; i < 5000; ++i) flood += EncodeFrame('k', "x");
  std::atomic<bool> sent{false};
  std::thread sender([&] {
    c.Send(flood);
    sent = true;
  });
  for (int pass = 0; !sent || Unread(c.fd) > 0; ++pass) {
    ASSERT_LT(pass, 1000000) << "the flood is not read";
    server.Present(screen);
  }
  sender.join();
  std::size_t keys = 0;
  while (!server.ReadKey().empty()) ++keys;
  EXPECT_EQ(keys, ConsoleServer::kMaxKeysWaiting);
  EXPECT_TRUE(server.Attached());
  // Keys typed after the flood arrive.
  c.Send(EncodeFrame('k', "y"));
  std::string key;
  for (int i = 0; i < 100 && key.empty(); ++i) key = server.ReadKey();
  EXPECT_EQ(key, "y");

  // The viewer reads nothing while the screen changes a thousand times:
  // Present never waits on it.
  Frame welcome;
  for (int i = 0; i < 1000; ++i) {
    screen.PutText(1 + i % 23, 1, std::to_string(i), static_cast<std::uint8_t>(i));
    server.Present(screen);
  }
  // Once it reads again it catches up with the screen as it is.
  TextScreen seen;
  for (int quiet = 0; quiet < 3 && !(seen == screen);) {
    server.Present(screen);
    const Frame f = c.Next();
    if (f.type == 0) {
      ++quiet;
      continue;
    }
    quiet = 0;
    if (f.type != 'w') {
      ASSERT_TRUE(ApplyScreenFrame(f, seen)) << f.type;
    }
  }
  EXPECT_EQ(seen, screen);
}

TEST(ListeningSocket, ReplacesAStaleSocketButNeverALiveOneOrAnotherFile) {
  test::ScopedTempDir dir;
  {
    // A socket left by a program that died (bound, never closed by it).
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, kPath);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
  }
  ListeningSocket first;
  EXPECT_EQ(first.Listen(kPath), ListeningSocket::Status::kListening);
  ListeningSocket second;
  EXPECT_EQ(second.Listen(kPath), ListeningSocket::Status::kInUse);
  EXPECT_TRUE(test::Exists(kPath));
  EXPECT_EQ(ConnectSocket(kPath) >= 0, true);  // still the first one's
  first.Close();
  EXPECT_FALSE(test::Exists(kPath));

  test::WriteBytes(kPath, "a file of the sysop's");
  EXPECT_EQ(second.Listen(kPath), ListeningSocket::Status::kNotASocket);
  EXPECT_EQ(test::ReadBytes(kPath), "a file of the sysop's");
  EXPECT_EQ(second.Listen(std::string(200, 'n')), ListeningSocket::Status::kFailed);
}

// Two doors starting on one node at the same moment over a stale socket:
// while the first replaces it, the second (a child process, started from the
// file layer's hook just before the first removes the stale file) waits its
// turn, then finds the first's live socket and leaves it alone. The first
// goes on once the second says (through a pipe, from its own hook) that it
// is waiting, or once the second has ended without waiting.
pid_t g_second_door = 0;
int g_waiting_fd = -1;  // the second's end of the pipe

TEST(ListeningSocket, TwoProgramsReplacingOneStaleSocketNeverRemoveEachOthers) {
  test::ScopedTempDir dir;
  {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, kPath);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
  }
  g_second_door = 0;
  SetFileOperationHookForTests([](std::string_view operation, const std::string& path) {
    if (operation != "socket-replace" || g_second_door != 0) return;
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return;
    g_second_door = ::fork();
    if (g_second_door == 0) {
      ::close(pipe_fds[0]);
      g_waiting_fd = pipe_fds[1];
      SetFileOperationHookForTests([](std::string_view op, const std::string&) {
        if (op != "socket-lock-wait" || g_waiting_fd < 0) return;
        (void)!::write(g_waiting_fd, "w", 1);
        ::close(g_waiting_fd);
        g_waiting_fd = -1;
      });
      // A second door is a program of its own: it holds none of the first's
      // descriptors of the directory (a lock held through one stays held).
      char cwd[4096];
      if (::getcwd(cwd, sizeof cwd) == nullptr) ::_exit(3);
      for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (std::filesystem::read_symlink(fd.path(), ec) == cwd) ::close(std::stoi(fd.path().filename().string()));
      }
      ListeningSocket second;
      const ListeningSocket::Status status = second.Listen(path);
      ::_exit(status == ListeningSocket::Status::kInUse ? 0 : status == ListeningSocket::Status::kListening ? 1 : 2);
    }
    ::close(pipe_fds[1]);
    pollfd said{pipe_fds[0], POLLIN, 0};
    (void)::poll(&said, 1, 60000);  // "w", or the end of the pipe
    ::close(pipe_fds[0]);
  });
  ListeningSocket first;
  const ListeningSocket::Status status = first.Listen(kPath);
  SetFileOperationHookForTests(nullptr);
  EXPECT_EQ(status, ListeningSocket::Status::kListening);
  ASSERT_GT(g_second_door, 0);
  int exit_status = 0;
  ASSERT_EQ(::waitpid(g_second_door, &exit_status, 0), g_second_door);
  ASSERT_TRUE(WIFEXITED(exit_status));
  EXPECT_EQ(WEXITSTATUS(exit_status), 0) << "1: the second took the name over, 2: it failed, 3: no cwd";
  // The name is still the first's: connectable, and its Close removes it.
  const int probe = ConnectSocket(kPath);
  EXPECT_GE(probe, 0);
  if (probe >= 0) ::close(probe);
  first.Close();
  EXPECT_FALSE(test::Exists(kPath));
}

// What a process of another user gets from the console: run as "nobody" in a
// child process. The code it exits with: 0 connect refused by the file's
// mode, 1 a refused frame, 2 attached, 3 anything else.
int AttachAsNobody() {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(4);
    const int fd = ConnectSocket(kPath);
    if (fd < 0) ::_exit(errno == EACCES ? 0 : 3);
    FrameReader reader;
    char buf[600];
    Frame f;
    for (int i = 0; i < 200; ++i) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 10) == 1) {
        const ssize_t n = ::recv(fd, buf, reader.Room(), 0);
        if (n <= 0) ::_exit(3);
        reader.Feed(std::string_view(buf, static_cast<std::size_t>(n)));
      }
      if (reader.Next(f) == FrameReader::Result::kFrame) ::_exit(f.type == 'r' ? 1 : 2);
    }
    ::_exit(3);
  }
  return pid;
}

TEST_F(ConsoleServerTest, APeerOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another user";
  ASSERT_EQ(::chmod(".", 0755), 0);
  const auto run = [&] {
    const pid_t pid = AttachAsNobody();
    int status = 0;
    for (int i = 0; i < 300 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) {
      server.Present(screen);
      ::usleep(10000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run(), 0);  // the owner-only file already keeps it out
  // Even through a socket file opened to everyone, the peer check refuses.
  ASSERT_EQ(::chmod(kPath, 0666), 0);
  EXPECT_EQ(run(), 1);
  EXPECT_FALSE(server.Attached());
}

// A keyboard with keys queued up front.
class QueuedKeys final : public Keyboard {
 public:
  std::string ReadKey() override {
    if (keys.empty()) return {};
    std::string k = keys.front();
    keys.pop_front();
    return k;
  }
  std::deque<std::string> keys;
};

class CountingPresenter final : public Presenter {
 public:
  void Present(TextScreen& s) override {
    ++count;
    s.ClearDirty();
  }
  int count = 0;
};

TEST_F(ConsoleServerTest, TheViewerShowsTheScreenSendsKeysAndDetachesOnItsKey) {
  const int fd = ConnectSocket(kPath);
  ASSERT_GE(fd, 0);
  ConsoleViewer viewer(fd);
  ASSERT_TRUE(viewer.Hello("/dev/pts/1"));
  std::thread owner([&] {
    for (int i = 0; i < 100; ++i) {
      server.Present(screen);
      ::usleep(5000);
    }
  });
  Frame greeting;
  ASSERT_TRUE(viewer.Greeting(2.0, greeting));
  EXPECT_EQ(greeting.type, 'w');
  QueuedKeys keys;
  keys.keys = {"a", std::string("\0;", 2), "\x1D", "never sent"};
  CountingPresenter presenter;
  const ConsoleViewer::Outcome out = viewer.Run(presenter, keys, "\x1D");
  owner.join();
  EXPECT_EQ(out.end, ConsoleViewer::End::kDetached);
  EXPECT_EQ(keys.keys.size(), 1u);
  EXPECT_EQ(server.ReadKey(), "a");
  EXPECT_EQ(server.ReadKey(), std::string("\0;", 2));
  EXPECT_EQ(server.ReadKey(), "");
  EXPECT_GE(presenter.count, 1);
}

TEST(ConsoleViewer, ReportsTheOwnersEndAndItsLoss) {
  for (const bool with_end : {true, false}) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    TextScreen owner_screen;
    owner_screen.PutText(3, 3, "last words", 0x0A);
    ScreenSync sync;
    std::string bytes = EncodeFrame('w', "Node 1") + sync.Changes(owner_screen);
    if (with_end) bytes += EncodeFrame('e', "The visit on node 1 has ended: Carrier Dropped.");
    ASSERT_EQ(::write(pair[0], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(pair[0]);
    ConsoleViewer viewer(pair[1]);
    Frame greeting;
    ASSERT_TRUE(viewer.Greeting(1.0, greeting));
    QueuedKeys keys;
    CountingPresenter presenter;
    const ConsoleViewer::Outcome out = viewer.Run(presenter, keys, "\x1D");
    EXPECT_EQ(out.end, with_end ? ConsoleViewer::End::kEnded : ConsoleViewer::End::kLost);
    EXPECT_EQ(out.text, with_end ? "The visit on node 1 has ended: Carrier Dropped." : "");
    EXPECT_EQ(viewer.Screen(), owner_screen);  // the last screen is shown either way
  }
}

}  // namespace
}  // namespace lt::platform
