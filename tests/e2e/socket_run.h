#pragma once
// The real LETRTIDE started as a board that writes DOOR32.SYS starts it: the
// door's standard input, output and error are /dev/null, the caller is our
// end of a socket pair whose other end the DOOR32.SYS names (comm type 2).
// Our end plays the caller's terminal: it shows what arrives on a screen of
// its own (decoding UTF-8 for a UTF-8 terminal) and, unless told not to,
// answers the position requests of the start-up detection (the probe's
// character moves the cursor by one column in UTF-8, by two in CP437).
//
// With a SOCK_SEQPACKET pair every read takes exactly one of the door's
// writes, so Reads() counts the door's writes to the caller.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/screen/ansi_console.h"
#include "platform/screen/text_screen.h"
#include "tests/e2e/door_directory.h"
#include "tests/e2e/visit_harness.h"

namespace lt::e2e {

struct SocketRunOptions {
  bool utf8_terminal = false;
  bool answers = true;                // the terminal answers the position requests
  int socket_type = SOCK_STREAM;
  std::vector<std::string> words;     // the door's command line
  // The DOOR32.SYS lines; empty: comm type 2 on the door's end, ANSI, node 1.
  std::vector<std::string> door32;
  std::string door32_name = "door32.sys";
  // Socket buffer sizes of both ends (SO_SNDBUF, SO_RCVBUF); 0: the system's.
  int buffer_bytes = 0;
  // The door's clock under faketime ("@2026-03-15 10:00:00 x5"); empty: the
  // real clock.
  std::string faketime;
};

class SocketRun {
 public:
  using Clock = std::chrono::steady_clock;
  // In place of the door's end of the socket in `door32` lines.
  static constexpr const char* kHandle = "<HANDLE>";

  SocketRun(const DoorDirectory& dir, SocketRunOptions options) : options_(std::move(options)) {
    int sv[2];
    if (socketpair(AF_UNIX, options_.socket_type, 0, sv) != 0) return;
    caller_ = sv[0];
    fcntl(caller_, F_SETFD, FD_CLOEXEC);
    const int door_end = sv[1];
    if (options_.buffer_bytes > 0) {
      for (const int fd : sv) {
        for (const int opt : {SO_SNDBUF, SO_RCVBUF}) {
          setsockopt(fd, SOL_SOCKET, opt, &options_.buffer_bytes, sizeof options_.buffer_bytes);
        }
      }
    }
    std::vector<std::string> lines = options_.door32;
    if (lines.empty()) {
      lines = {"2", kHandle, "115200", "Harbor Light", "17", "Kim Tallow", "TIDELINE", "30", "45", "1", "1"};
    }
    std::string text;
    for (std::string& l : lines) text += (l == kHandle ? std::to_string(door_end) : l) + "\n";
    WriteFileBytes(dir.File(options_.door32_name), text);
    const std::string program = DoorProgram();
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asan_options = std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0";
    std::vector<std::string> argv_text = {program};
    argv_text.insert(argv_text.end(), options_.words.begin(), options_.words.end());
    const std::string faketime = options_.faketime;
    const std::string preload = faketime.empty() ? std::string() : FaketimeLibrary();
    pid_ = fork();
    if (pid_ == 0) {
      const int null_fd = open("/dev/null", O_RDWR);
      dup2(null_fd, 0);
      dup2(null_fd, 1);
      dup2(null_fd, 2);
      if (chdir(dir.path().c_str()) != 0) _exit(127);
      setenv("ASAN_OPTIONS", asan_options.c_str(), 1);
      setenv("TERM", "dumb", 1);
      if (!faketime.empty()) {
        setenv("LD_PRELOAD", preload.c_str(), 1);
        setenv("FAKETIME", faketime.c_str(), 1);
      }
      std::vector<char*> argv;
      for (std::string& a : argv_text) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    close(door_end);
  }
  SocketRun(const SocketRun&) = delete;
  SocketRun& operator=(const SocketRun&) = delete;
  ~SocketRun() {
    if (caller_ >= 0) close(caller_);
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Reads until `done` or `seconds`. False when `done` never came.
  bool ReadUntil(const std::function<bool()>& done, double seconds = 20) {
    const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (!done()) {
      if (Clock::now() >= end || caller_ < 0) return false;
      if (!ReadOnce(20)) {
        if (closed_) return done();
      }
    }
    return true;
  }
  // Reads what arrives until nothing has come for `quiet` seconds.
  void ReadQuiet(double quiet) {
    while (ReadOnce(static_cast<int>(quiet * 1000))) {
    }
  }
  bool WaitForText(const std::string& text, double seconds = 20, int row = 0) {
    return ReadUntil([&] { return DoorRun::Shows(screen_, text, row); }, seconds);
  }
  // Sends `keys` until `done` (a key may be taken before the door waits for it).
  bool SendUntil(const std::string& keys, const std::function<bool()>& done, int tries = 40) {
    for (int i = 0; i < tries; ++i) {
      Send(keys);
      if (ReadUntil(done, 0.5)) return true;
    }
    return false;
  }
  void Send(const std::string& keys) { (void)!write(caller_, keys.data(), keys.size()); }
  // As much of `keys` as the socket takes at once, without waiting; the
  // count taken.
  std::size_t SendNow(std::string_view keys) {
    if (caller_ < 0) return 0;
    const ssize_t n = send(caller_, keys.data(), keys.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }
  void HangUp() {
    close(caller_);
    caller_ = -1;
  }
  // The exit status, or -1 when the door is still running after `seconds`.
  // With `drain` false nothing is read meanwhile (a caller who has stopped
  // reading).
  int Wait(double seconds, bool drain = true) {
    const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (Clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
      }
      if (caller_ >= 0 && drain) ReadOnce(10);  // keep the socket drained
      else usleep(10000);
    }
    return -1;
  }

  const std::string& Bytes() const { return bytes_; }
  const platform::TextScreen& Screen() const { return screen_; }
  std::size_t Reads() const { return reads_; }

 private:
  // One read, waiting up to `millis`; false when nothing came.
  bool ReadOnce(int millis) {
    if (caller_ < 0 || closed_) return false;
    pollfd p{caller_, POLLIN, 0};
    if (poll(&p, 1, millis) <= 0) return false;
    const ssize_t n = read(caller_, buffer_.data(), buffer_.size());
    if (n <= 0) {
      closed_ = true;
      return false;
    }
    ++reads_;
    const std::string_view got(buffer_.data(), static_cast<std::size_t>(n));
    bytes_.append(got);
    console_.Write(options_.utf8_terminal ? decoder_.Feed(got) : std::string(got));
    while (options_.answers && bytes_.find("\x1B[6n", answered_) != std::string::npos) {
      answered_ = bytes_.find("\x1B[6n", answered_) + 4;
      const std::string col = queries_++ == 0 ? "1" : (options_.utf8_terminal ? "2" : "3");
      Send("\x1B[5;" + col + "R");
    }
    return true;
  }

  SocketRunOptions options_;
  pid_t pid_ = -1;
  bool exited_ = false;
  bool closed_ = false;
  int caller_ = -1;
  std::vector<char> buffer_ = std::vector<char>(1 << 18);  // more than the door writes at once
  std::string bytes_;
  std::size_t reads_ = 0;
  std::size_t answered_ = 0;
  int queries_ = 0;
  Utf8ToCp437 decoder_;
  platform::TextScreen screen_;
  platform::AnsiConsole console_{screen_, {platform::AnsiConsole::Profile::kTerminal, false}};
};

}  // namespace lt::e2e
