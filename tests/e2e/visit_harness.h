#pragma once
// The real LETRTIDE on pseudo-terminals, for end-to-end tests and the visit
// benchmark.
//
//   lt::e2e::DoorRun run(dir.path(), {.faketime = "@2026-03-15 10:00:00"});
//   ASSERT_TRUE(run.WaitForText("Press Any Key"));
//   run.Send(" ");
//   ...
//   ASSERT_TRUE(run.WaitExit());
//
// Two kinds of run:
//   FOSSIL  the caller is the door's standard input and output (a pseudo-
//           terminal left cooked, as some boards hand it over); the door's
//           local console is headless.
//   UART    the caller is a second pseudo-terminal named by the environment
//           variable COM1; the door's standard input and output are the
//           sysop's terminal, 80 x 25, of the terminal type "lt-sysop" (a
//           plain ANSI terminal described by a terminfo entry compiled for
//           the tests, so that curses draws with positioned writes and colour
//           sequences only). Keys for the sysop go in with SendLocal.
//
// Everything the door sends is kept (CallerBytes) and decoded into a screen
// by the ANSI interpreter in its terminal profile (Caller). The sysop's
// terminal is decoded the same way after its UTF-8 has been turned back into
// CP437 (Local), so the two screens can be compared cell by cell.
//
// The clock: with `faketime` set, the door runs with the faketime library
// preloaded ("@2026-03-15 10:00:00" starts the clock there; a trailing " x10"
// runs it ten times faster, waits included). Under AddressSanitizer the preload
// needs verify_asan_link_order=0, which the run adds to ASAN_OPTIONS.
//
// Every wait pumps both terminals; nothing here sleeps without reading.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/screen/ansi_console.h"
#include "platform/screen/cp437.h"
#include "platform/screen/text_screen.h"
#include "tests/support/faketime.h"

namespace lt::e2e {

#ifdef LT_BIN_DIR
inline std::string DoorProgram() { return std::string(LT_BIN_DIR) + "/LETRTIDE"; }
#endif

using test::FaketimeLibrary;
using test::HaveFaketime;

// The terminfo entry of the sysop's terminal, compiled once per process into
// a directory of its own. Returns that directory ("" when tic failed).
// The directory goes when the process ends.
inline const std::string& SysopTerminfoDir() {
  struct Made {
    std::string dir;
    ~Made() {
      std::error_code ec;
      if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
  };
  static const Made made{[] {
    char tmpl[] = "/tmp/lt-terminfo-XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) return std::string();
    const std::string d = tmpl;
    const std::string src = d + "/lt-sysop.src";
    std::ofstream(src) << "lt-sysop|plain ANSI terminal for the door's tests,\n"
                          "\tcols#80, lines#25, colors#8, pairs#64,\n"
                          "\tcup=\\E[%i%p1%d;%p2%dH, clear=\\E[H\\E[2J, el=\\E[K, home=\\E[H,\n"
                          "\tcr=\\r, bel=^G, sgr0=\\E[0m, bold=\\E[1m, blink=\\E[5m, rev=\\E[7m,\n"
                          "\tsetaf=\\E[3%p1%dm, setab=\\E[4%p1%dm, op=\\E[39;49m,\n"
                          "\tcivis=\\E[?25l, cnorm=\\E[?25h,\n"
                          "\tkcuu1=\\E[A, kcud1=\\E[B, kcuf1=\\E[C, kcub1=\\E[D,\n"
                          "\tkf1=\\EOP, kf2=\\EOQ, kf3=\\EOR, kf4=\\EOS, kf5=\\E[15~,\n"
                          "\tkf6=\\E[17~, kf7=\\E[18~, kf8=\\E[19~, kf9=\\E[20~, kf10=\\E[21~,\n";
    const std::string cmd = "tic -o " + d + " " + src + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) {
      std::error_code ec;
      std::filesystem::remove_all(d, ec);
      return std::string();
    }
    return d;
  }()};
  return made.dir;
}

// The sysop's function keys as the lt-sysop terminal sends them.
inline constexpr std::string_view kF1 = "\x1BOP";
inline constexpr std::string_view kF2 = "\x1BOQ";
inline constexpr std::string_view kF7 = "\x1B[18~";
inline constexpr std::string_view kF10 = "\x1B[21~";

// UTF-8 back to CP437, carrying a sequence cut between two reads.
class Utf8ToCp437 {
 public:
  std::string Feed(std::string_view bytes) {
    std::string out;
    for (unsigned char b : bytes) {
      if (need_ == 0) {
        if (b < 0x80) {
          out.push_back(static_cast<char>(b));
        } else if ((b & 0xE0) == 0xC0) {
          cp_ = b & 0x1F, need_ = 1;
        } else if ((b & 0xF0) == 0xE0) {
          cp_ = b & 0x0F, need_ = 2;
        } else if ((b & 0xF8) == 0xF0) {
          cp_ = b & 0x07, need_ = 3;
        } else {
          out.push_back('?');
        }
        continue;
      }
      if ((b & 0xC0) != 0x80) {  // broken sequence: start again with this byte
        need_ = 0;
        out.push_back('?');
        out += Feed(std::string_view(reinterpret_cast<const char*>(&b), 1));
        continue;
      }
      cp_ = (cp_ << 6) | (b & 0x3F);
      if (--need_ == 0) {
        const int code = platform::UnicodeToCp437(cp_);
        out.push_back(code < 0 ? '?' : static_cast<char>(code));
      }
    }
    return out;
  }

 private:
  char32_t cp_ = 0;
  int need_ = 0;
};

class DoorRun {
 public:
  struct Options {
    std::vector<std::string> args{"FOSSIL"};
    std::string faketime;  // empty: the real clock
    bool uart = false;
    std::vector<std::pair<std::string, std::string>> env;
    std::string program;  // empty: the built LETRTIDE
    // The caller's terminal answers each position request (ESC [ 6 n) with
    // where its cursor stands at that point of the stream, as a CP437 ANSI
    // terminal does.
    bool answers_position = false;
    // With answers_position: every answer is sent once more this many
    // seconds later (a terminal that answers late and twice); 0: once.
    double answer_again_after = 0;
  };

  using Clock = std::chrono::steady_clock;

  DoorRun(const std::string& dir, Options options) : options_(std::move(options)) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    std::string com_device;
    if (options_.uart) {
      int slave = -1;
      if (::openpty(&caller_fd_, &slave, nullptr, nullptr, &size) != 0) return;
      termios raw{};
      ::tcgetattr(slave, &raw);
      ::cfmakeraw(&raw);
      ::tcsetattr(slave, TCSANOW, &raw);
      com_device = ::ttyname(slave);
      caller_slave_fd_ = slave;
      ::fcntl(caller_fd_, F_SETFD, FD_CLOEXEC);
      ::fcntl(caller_slave_fd_, F_SETFD, FD_CLOEXEC);
    }
    const std::string terminfo = options_.uart ? SysopTerminfoDir() : std::string();
    std::string program = options_.program;
#ifdef LT_BIN_DIR
    if (program.empty()) program = DoorProgram();
#endif

    // Everything the child needs is prepared before the fork.
    std::vector<std::string> argv = {program};
    for (const std::string& a : options_.args) argv.push_back(a);
    std::vector<std::pair<std::string, std::string>> env = options_.env;
    if (!options_.faketime.empty()) {
      env.emplace_back("LD_PRELOAD", FaketimeLibrary());
      env.emplace_back("FAKETIME", options_.faketime);
    }
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string asan_options = asan != nullptr ? asan : "";
    if (!asan_options.empty()) asan_options += ":";
    asan_options += "verify_asan_link_order=0";
    env.emplace_back("ASAN_OPTIONS", asan_options);
    env.emplace_back("LC_ALL", "C.UTF-8");
    if (options_.uart) {
      env.emplace_back("TERM", "lt-sysop");
      env.emplace_back("TERMINFO", terminfo);
      env.emplace_back("COM1", com_device);
    } else {
      env.emplace_back("TERM", "dumb");
    }
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    int master = -1;
    pid_ = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (::chdir(dir.c_str()) != 0) ::_exit(127);
      for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
      ::execv(cargv[0], cargv.data());
      ::_exit(127);
    }
    if (pid_ < 0) return;
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    if (options_.uart) {
      sysop_fd_ = master;
    } else {
      caller_fd_ = master;
    }
  }

  ~DoorRun() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      siginfo_t info{};
      ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT);
      RemoveFaketimeObjects();
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    CloseFd(caller_fd_);
    CloseFd(caller_slave_fd_);
    CloseFd(sysop_fd_);
  }

  DoorRun(const DoorRun&) = delete;
  DoorRun& operator=(const DoorRun&) = delete;

  bool Started() const { return pid_ > 0 && (caller_fd_ >= 0 || sysop_fd_ >= 0); }

  // Keys from the caller / from the sysop's keyboard (UART runs).
  void Send(std::string_view bytes) { WriteAll(caller_fd_, bytes); }
  void SendLocal(std::string_view bytes) { WriteAll(sysop_fd_, bytes); }
  // As much of `bytes` as the caller's terminal takes at once, without
  // waiting (a caller typing faster than the door reads); the count taken.
  std::size_t SendNow(std::string_view bytes) {
    if (caller_fd_ < 0) return 0;
    const int flags = ::fcntl(caller_fd_, F_GETFL);
    ::fcntl(caller_fd_, F_SETFL, flags | O_NONBLOCK);
    const ssize_t n = ::write(caller_fd_, bytes.data(), bytes.size());
    ::fcntl(caller_fd_, F_SETFL, flags);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }

  // The caller hangs up: the line closes under the door.
  void HangUp() {
    Pump(0);
    CloseFd(caller_fd_);
  }

  // Reads whatever arrives for up to `seconds`; returns at once when
  // nothing is open any more.
  void Pump(double seconds) {
    const auto end = Clock::now() + ToDuration(seconds);
    do {
      SendDueAnswers();
      pollfd fds[2];
      nfds_t n = 0;
      if (caller_fd_ >= 0) fds[n++] = {caller_fd_, POLLIN, 0};
      if (sysop_fd_ >= 0) fds[n++] = {sysop_fd_, POLLIN, 0};
      if (n == 0) {
        ReapIfExited(seconds);
        return;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      const int timeout = static_cast<int>(std::max<long long>(0, std::min<long long>(left.count(), 50)));
      if (::poll(fds, n, timeout) > 0) {
        for (nfds_t i = 0; i < n; ++i) {
          if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) ReadFrom(fds[i].fd == caller_fd_);
        }
      }
      if (!exited_) ReapIfExited(0);
      if (exited_ && caller_fd_ < 0 && sysop_fd_ < 0) return;
    } while (Clock::now() < end);
  }

  // Pumps until `done` holds (true) or `seconds` have passed (false). Once
  // the door has ended and its terminals are closed, `done` may still be
  // waiting on another program (a spy, a second node): it is then asked on
  // until the time is up.
  bool WaitFor(const std::function<bool()>& done, double seconds = 20) {
    const auto end = Clock::now() + ToDuration(seconds);
    for (;;) {
      if (done()) return true;
      if (Clock::now() >= end) return false;
      if (exited_ && caller_fd_ < 0 && sysop_fd_ < 0) {
        ::usleep(20000);
      } else {
        Pump(0.02);
      }
    }
  }

  // The caller's screen shows `text` (anywhere, or on `row`).
  bool CallerShows(std::string_view text, int row = 0) const { return Shows(caller_, text, row); }
  bool LocalShows(std::string_view text, int row = 0) const { return Shows(local_, text, row); }
  bool WaitForText(std::string_view text, int row = 0, double seconds = 20) {
    return WaitFor([&] { return CallerShows(text, row); }, seconds);
  }

  // Sends `key` every `every` seconds until `done` holds: cuts short a pause
  // (a key typed before the pause began would have been thrown away).
  bool SendUntil(std::string_view key, const std::function<bool()>& done, double seconds = 25,
                 double every = 0.4) {
    const auto end = Clock::now() + ToDuration(seconds);
    while (Clock::now() < end) {
      if (done()) return true;
      Send(key);
      if (WaitFor(done, every)) return true;
    }
    return done();
  }

  // Pumps until neither terminal has sent anything for `quiet` seconds.
  bool Settle(double quiet = 0.25, double seconds = 10) {
    const auto end = Clock::now() + ToDuration(seconds);
    for (;;) {
      const std::size_t before = received_;
      Pump(quiet);
      if (received_ == before) return true;
      if (Clock::now() >= end) return false;
    }
  }

  // Waits for the door to end; true when it ended by itself in time. Then
  // reads the last bytes: what the door wrote just before it ended may still
  // be on its way through the terminals, so they are read up to their end
  // (on a UART run the caller's slave, ours, is closed for that).
  bool WaitExit(double seconds = 20) {
    const auto end = Clock::now() + ToDuration(seconds);
    while (!exited_ && Clock::now() < end) Pump(0.05);
    if (!exited_) return false;
    CloseFd(caller_slave_fd_);
    const auto drained = Clock::now() + ToDuration(10);
    while ((caller_fd_ >= 0 || sysop_fd_ >= 0) && Clock::now() < drained) Pump(0.05);
    return true;
  }

  bool Exited() const { return exited_; }
  int Status() const { return status_; }  // as from waitpid
  bool ExitedCleanly() const { return exited_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0; }
  const rusage& Usage() const { return usage_; }
  // CPU seconds (user + system) the door has used: read from /proc while it
  // runs, from its usage once it has ended; -1 when unknown.
  double CpuSeconds() const {
    if (exited_) {
      return static_cast<double>(usage_.ru_utime.tv_sec + usage_.ru_stime.tv_sec) +
             static_cast<double>(usage_.ru_utime.tv_usec + usage_.ru_stime.tv_usec) / 1e6;
    }
    const std::string stat = ReadFileText("/proc/" + std::to_string(pid_) + "/stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    // After the name: state (field 3) ... utime (14), stime (15).
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i >= 14) ticks += std::atof(field.c_str());
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
  }
  // The door's /proc/<pid>/io as it ended ("syscw: 123" ...), when readable.
  const std::string& IoCounters() const { return io_counters_; }

  const platform::TextScreen& Caller() const { return caller_; }
  const platform::TextScreen& Local() const { return local_; }
  const std::string& CallerBytes() const { return caller_bytes_; }
  // Answers sent again late (answer_again_after).
  int LateAnswers() const { return late_answers_; }
  std::size_t LocalByteCount() const { return local_bytes_; }
  pid_t Pid() const { return pid_; }

  static bool Shows(const platform::TextScreen& screen, std::string_view text, int row) {
    if (row > 0) return screen.RowText(row).find(text) != std::string::npos;
    for (int r = 1; r <= platform::TextScreen::kRows; ++r) {
      if (screen.RowText(r).find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  static std::chrono::steady_clock::duration ToDuration(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds));
  }
  static void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  static void WriteAll(int fd, std::string_view bytes) {
    while (fd >= 0 && !bytes.empty()) {
      const ssize_t n = ::write(fd, bytes.data(), bytes.size());
      if (n <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  void ReadFrom(bool from_caller) {
    int& fd = from_caller ? caller_fd_ : sysop_fd_;
    char buf[8192];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) {
      // The door let go of the terminal (EIO once every slave is closed).
      if (from_caller && caller_slave_fd_ >= 0) return;  // UART: our slave keeps it open
      ReapIfExited(0.5);
      if (exited_) CloseFd(fd);
      return;
    }
    received_ += static_cast<std::size_t>(n);
    const std::string_view bytes(buf, static_cast<std::size_t>(n));
    if (from_caller) {
      caller_bytes_.append(bytes);
      FeedCaller(bytes);
    } else {
      local_bytes_ += bytes.size();
      local_console_.Write(utf8_.Feed(bytes));
    }
  }

  // The caller's terminal takes `bytes`; with answers_position it answers
  // every position request, also one split between two reads.
  void FeedCaller(std::string_view bytes) {
    if (!options_.answers_position) {
      caller_console_.Write(bytes);
      return;
    }
    static constexpr std::string_view kRequest = "\x1B[6n";
    const std::string data = request_tail_ + std::string(bytes);
    std::size_t shown = request_tail_.size();  // the tail went to the screen already
    std::size_t from = 0;
    for (std::size_t at; (at = data.find(kRequest, from)) != std::string::npos;) {
      from = at + kRequest.size();
      caller_console_.Write(std::string_view(data).substr(shown, from - shown));
      shown = from;
      const std::string answer = "\x1B[" + std::to_string(caller_.CursorRow()) + ";" +
                                 std::to_string(caller_.CursorCol()) + "R";
      Send(answer);
      if (options_.answer_again_after > 0) {
        answers_again_.emplace_back(Clock::now() + ToDuration(options_.answer_again_after), answer);
      }
    }
    caller_console_.Write(std::string_view(data).substr(shown));
    const std::size_t keep = std::min<std::size_t>(kRequest.size() - 1, data.size() - from);
    request_tail_ = data.substr(data.size() - keep);
  }

  void SendDueAnswers() {
    while (!answers_again_.empty() && answers_again_.front().first <= Clock::now()) {
      Send(answers_again_.front().second);
      answers_again_.erase(answers_again_.begin());
      ++late_answers_;
    }
  }

  void ReapIfExited(double seconds) {
    if (exited_ || pid_ <= 0) return;
    const auto end = Clock::now() + ToDuration(seconds);
    for (;;) {
      // The door's I/O counters, read while it is a zombie (before the reap).
      siginfo_t info{};
      if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
          info.si_pid == pid_) {
        io_counters_ = ReadFileText("/proc/" + std::to_string(pid_) + "/io");
        RemoveFaketimeObjects();
      }
      int status = 0;
      rusage usage{};
      const pid_t r = ::wait4(pid_, &status, WNOHANG, &usage);
      if (r == pid_) {
        exited_ = true;
        status_ = status;
        usage_ = usage;
        return;
      }
      if (Clock::now() >= end) return;
      ::usleep(10000);
    }
  }

  // The faketime library keeps a semaphore and a shared memory object named
  // after the process, removed when it exits normally; a door that was killed
  // leaves them in /dev/shm. Called while the door is a zombie, so that its
  // pid (and the names) cannot belong to another process yet.
  void RemoveFaketimeObjects() const {
    if (options_.faketime.empty()) return;
    const std::string pid = std::to_string(pid_);
    ::unlink(("/dev/shm/sem.faketime_sem_" + pid).c_str());
    ::unlink(("/dev/shm/faketime_shm_" + pid).c_str());
  }

  static std::string ReadFileText(const std::string& path) {
    std::ifstream in(path);
    std::string text, line;
    while (std::getline(in, line)) text += line + "\n";
    return text;
  }

  Options options_;
  std::string io_counters_;
  pid_t pid_ = -1;
  int caller_fd_ = -1;
  int caller_slave_fd_ = -1;
  int sysop_fd_ = -1;
  bool exited_ = false;
  int status_ = 0;
  rusage usage_{};
  std::size_t received_ = 0;

  platform::TextScreen caller_;
  platform::AnsiConsole caller_console_{caller_, {platform::AnsiConsole::Profile::kTerminal, false}};
  std::string caller_bytes_;
  std::string request_tail_;  // the last bytes, perhaps the start of a position request
  std::vector<std::pair<Clock::time_point, std::string>> answers_again_;  // in time order
  int late_answers_ = 0;
  platform::TextScreen local_;
  platform::AnsiConsole local_console_{local_, {platform::AnsiConsole::Profile::kTerminal, false}};
  Utf8ToCp437 utf8_;
  std::size_t local_bytes_ = 0;
};

// Where two screens differ in rows first..last, as "row r col c: 'x' 07 vs
// 'y' 0F" lines (empty when they agree). Blank cells are compared by their
// background only: a blank's foreground cannot be seen.
inline std::string ScreenDifferences(const platform::TextScreen& a, const platform::TextScreen& b,
                                     int first = 1, int last = 23, std::size_t max_lines = 12) {
  std::string out;
  std::size_t lines = 0;
  const auto blank = [](std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; };
  for (int r = first; r <= last; ++r) {
    for (int c = 1; c <= platform::TextScreen::kCols; ++c) {
      const platform::Cell x = a.At(r, c);
      const platform::Cell y = b.At(r, c);
      const bool same = blank(x.ch) && blank(y.ch) ? (x.attr & 0xF0) == (y.attr & 0xF0) : x == y;
      if (same) continue;
      if (++lines > max_lines) return out + "...\n";
      char buf[96];
      std::snprintf(buf, sizeof buf, "row %d col %d: %02X/%02X vs %02X/%02X\n", r, c, x.ch, x.attr, y.ch,
                    y.attr);
      out += buf;
    }
  }
  return out;
}

}  // namespace lt::e2e
