#include "tests/support/pty_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/screen/ansi_console.h"

namespace lt::test {

namespace {

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Reads what is there now (after waiting up to `millis` for it); false at end
// of file or on an error.
bool ReadSome(int fd, std::string& got, int millis) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, millis) <= 0) return true;
  char buf[4096];
  const ssize_t n = read(fd, buf, sizeof buf);
  if (n <= 0) return false;
  got.append(buf, static_cast<std::size_t>(n));
  return true;
}

// Process `pid` is blocked in poll() with a time-out of `millis` (as
// /proc/<pid>/syscall shows it: the call's number, then its arguments).
bool BlockedInPoll(pid_t pid, int millis) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  std::string number, fds, count, timeout;
  if (!(in >> number >> fds >> count >> timeout)) return false;
#ifdef SYS_poll
  return number == std::to_string(SYS_poll) && std::strtol(timeout.c_str(), nullptr, 16) == millis;
#else
  // Only ppoll(): its time-out lies behind a pointer; any poll counts.
  (void)millis;
  return number == std::to_string(SYS_ppoll);
#endif
}

int Pending(int fd, unsigned long request) {
  int n = 0;
  return ioctl(fd, request, &n) == 0 ? n : -1;
}

// Reads what the terminal's master end has for us now, without waiting;
// true when anything came. A read (unlike FIONREAD) first takes in bytes
// the other end wrote that the terminal has not handed on yet.
bool ReadPending(int master, std::string& got) {
  const int flags = fcntl(master, F_GETFL);
  fcntl(master, F_SETFL, flags | O_NONBLOCK);
  bool any = false;
  char buf[4096];
  for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) {
    got.append(buf, static_cast<std::size_t>(n));
    any = true;
  }
  fcntl(master, F_SETFL, flags);
  return any;
}

}  // namespace

long SleepCount(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  const std::string field = "voluntary_ctxt_switches:";
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, field.size(), field) == 0) return std::strtol(line.c_str() + field.size(), nullptr, 10);
  }
  return -1;
}

bool ReadUntilWaitingForKey(int master, int slave_fd, pid_t pid, std::string& got, double timeout,
                            long sleeps_before, int key_wait_ms) {
  const double end = Now() + timeout;
  for (;;) {
    // In this order: a program seen in its key wait with nothing typed left
    // has drawn all it will before the next key, so once its output has been
    // read there is nothing more to come.
    if (SleepCount(pid) > sleeps_before && BlockedInPoll(pid, key_wait_ms) &&
        Pending(slave_fd, TIOCINQ) == 0 && !ReadPending(master, got)) {
      return true;
    }
    if (Now() >= end) return false;
    if (!ReadSome(master, got, 10)) return false;
  }
}

Pty::Pty() {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  char name[256] = {};
  if (openpty(&master, &slave, name, nullptr, &size) != 0) throw std::runtime_error("openpty");
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
  slave_name = name;
}

Pty::~Pty() {
  CloseMaster();
  CloseSlave();
}

void Pty::CloseMaster() {
  if (master >= 0) close(master);
  master = -1;
}

void Pty::CloseSlave() {
  if (slave >= 0) close(slave);
  slave = -1;
}

Child Spawn(const SpawnOptions& options) {
  std::vector<std::string> args = {options.program};
  args.insert(args.end(), options.args.begin(), options.args.end());
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    if (options.controlling) setsid();
    int fd = options.stdio;
    if (fd < 0) fd = open("/dev/null", O_RDWR);
    if (options.controlling) ioctl(fd, TIOCSCTTY, 0);
    dup2(fd, 0);
    dup2(fd, 1);
    dup2(fd, 2);
    if (!options.stderr_path.empty()) {
      const int err = open(options.stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (err >= 0) dup2(err, 2);
    }
    if (options.uid >= 0 && geteuid() == 0) {
      if (setgid(static_cast<gid_t>(options.uid)) != 0 || setuid(static_cast<uid_t>(options.uid)) != 0) {
        _exit(125);
      }
    }
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
    for (const std::string& e : options.env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(options.program.c_str(), argv.data());
    _exit(127);
  }
  return Child(pid);
}

Child::~Child() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

int Child::Wait(double timeout) {
  std::string ignored;
  return WaitDraining(timeout, -1, ignored);
}

int Child::WaitDraining(double timeout, int fd, std::string& sink) {
  if (pid_ <= 0) return -1;
  const double end = Now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      pid_ = -1;
      // What the child wrote just before it ended may still be on its way
      // through the terminal: read on until its end.
      if (fd >= 0) ReadToEnd(fd, sink, kDrainSeconds);
      return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }
    if (Now() > end) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
      return -1;
    }
    if (fd >= 0) {
      if (!ReadSome(fd, sink, 20)) fd = -1;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
}

bool ReadUntil(int fd, std::string& got, const std::function<bool(const std::string&)>& done,
               double timeout) {
  const double end = Now() + timeout;
  while (!done(got)) {
    const double left = end - Now();
    if (left <= 0) return false;
    if (!ReadSome(fd, got, static_cast<int>(left * 1000) + 1)) return done(got);
  }
  return true;
}

bool ReadToEnd(int fd, std::string& got, double timeout) {
  const double end = Now() + timeout;
  for (double left = timeout; left > 0; left = end - Now()) {
    if (!ReadSome(fd, got, static_cast<int>(left * 1000) + 1)) return true;
  }
  return false;
}

void ReadFor(int fd, std::string& got, double seconds) {
  const double end = Now() + seconds;
  for (double left = seconds; left > 0; left = end - Now()) {
    if (!ReadSome(fd, got, static_cast<int>(left * 1000) + 1)) return;
  }
}

bool AwaitLineData(platform::Line& line, double timeout) {
  const double end = Now() + timeout;
  while (!line.DataWaiting()) {
    const double left = end - Now();
    if (left <= 0) return false;
    const int fd = line.PollFd();
    if (fd < 0) return line.DataWaiting();
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, static_cast<int>(left * 1000) + 1);
  }
  return true;
}

std::string ReceiveFromLine(platform::Line& line, std::size_t n, double timeout) {
  const double end = Now() + timeout;
  std::string got;
  for (;;) {
    while (line.DataWaiting()) got.push_back(static_cast<char>(line.ReadByte()));
    if (got.size() >= n || !AwaitLineData(line, end - Now())) return got;
  }
}

std::string ReadBytes(int fd, std::size_t n, double timeout) {
  std::string got;
  ReadUntil(fd, got, [n](const std::string& s) { return s.size() >= n; }, timeout);
  for (std::size_t before = 0; before != got.size();) {
    before = got.size();
    if (!ReadSome(fd, got, 0)) break;
  }
  return got;
}

void Write(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

platform::TextScreen CallerScreen(const std::string& bytes) {
  platform::TextScreen screen;
  platform::AnsiConsole console(screen, {platform::AnsiConsole::Profile::kTerminal, false});
  console.Write(bytes);
  return screen;
}

}  // namespace lt::test
