#pragma once
// Programs on pseudo-terminals, for end-to-end tests.
//
//   test::Pty caller;                         // the caller's end is caller.master
//   test::Child door = test::Spawn({.program = bin + "/LETRTIDE", .args = {"FOSSIL"},
//                                   .stdio = caller.slave, .controlling = true});
//   std::string got;
//   test::ReadUntil(caller.master, got, [](const std::string& s) { ... }, 10.0);
//   test::Write(caller.master, "y");
//   caller.CloseMaster();                     // the caller hangs up
//   EXPECT_EQ(door.Wait(10.0), 0);
//   platform::TextScreen screen = test::CallerScreen(got);
//
// Every wait has a time-out, so a test fails instead of hanging.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/line/line.h"
#include "platform/screen/text_screen.h"

namespace lt::test {

// A pseudo-terminal pair of 80 x 25, in the state a fresh one has (cooked).
class Pty {
 public:
  Pty();
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  void CloseMaster();
  void CloseSlave();
  int master = -1;
  int slave = -1;
  std::string slave_name;
};

struct SpawnOptions {
  std::string program;
  std::vector<std::string> args;
  std::vector<std::string> env;  // "NAME=value", added to the test's environment
  std::string cwd;
  // Standard input, output and error of the child: this descriptor, or
  // /dev/null when -1.
  int stdio = -1;
  // Start a session and make `stdio` (a terminal) its controlling terminal,
  // so that its hang-up sends SIGHUP as a BBS's pseudo-terminal does.
  bool controlling = false;
  // Standard error to this file (created) instead of `stdio`, when set.
  std::string stderr_path = "";
  // When the test runs as root: the child runs as this user and group (a
  // door directory's permissions then hold for it), when not negative.
  int uid = -1;
};

class Child {
 public:
  explicit Child(pid_t pid = -1) : pid_(pid) {}
  Child(Child&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();  // kills a child still running
  // The exit status; -1 after `timeout` seconds (the child is then killed) or
  // when it died of a signal (-2).
  int Wait(double timeout);
  // While waiting, reads `fd` into `sink` so the child never blocks on it;
  // once the child has ended, reads on until the end of `fd` (at most
  // kDrainSeconds), so that the last bytes it wrote are in `sink` too.
  int WaitDraining(double timeout, int fd, std::string& sink);
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_;
};

Child Spawn(const SpawnOptions& options);

// Reads from fd into `got` until `done(got)` or `timeout` seconds; true when done.
bool ReadUntil(int fd, std::string& got, const std::function<bool(const std::string&)>& done,
               double timeout);
// Reads until the end of fd (end of file; on a pseudo-terminal's master, EIO
// once every slave is closed and all the data read) or `timeout` seconds;
// true at the end.
bool ReadToEnd(int fd, std::string& got, double timeout);
// How long a test waits for the last bytes of a program that has ended.
inline constexpr double kDrainSeconds = 10.0;
// Reads what arrives within `seconds`.
void ReadFor(int fd, std::string& got, double seconds);
void Write(int fd, const std::string& bytes);

// What `line` receives until `n` bytes have come or `timeout` seconds have
// passed, waiting in poll on the line's descriptor: a test waits for the
// other end's data, not for a guess at how long it takes to arrive. Bytes
// that arrived with the n are taken too, so that extra bytes show.
std::string ReceiveFromLine(platform::Line& line, std::size_t n, double timeout = 5.0);
// Waits until `line` has data waiting (true) or `timeout` seconds have passed.
bool AwaitLineData(platform::Line& line, double timeout = 5.0);
// Reads `n` bytes from `fd` (at most `timeout` seconds), then what arrived
// with them.
std::string ReadBytes(int fd, std::size_t n, double timeout = 5.0);

// A full-screen program on a terminal (LT_SETUP, LT_EDIT: the keyboard loop
// waits in poll() for at most `key_wait_ms`, curses waits for the rest of an
// escape sequence with a shorter poll, pauses sleep without polling) waits
// for its next key: process `pid` is blocked in that poll, every byte typed
// on `slave_fd` has been taken, and what it drew has been read from `master`
// into `got`; after keys were typed, also that it has gone to sleep since
// (its count of sleeps passed `sleeps_before`, taken with SleepCount before
// the keys were sent: the terminal hands typed bytes on a moment later).
// False after `timeout` seconds. The test then knows that keys it sends next
// are a new read, and an Esc has been taken alone.
bool ReadUntilWaitingForKey(int master, int slave_fd, pid_t pid, std::string& got, double timeout,
                            long sleeps_before = -1, int key_wait_ms = 1000);
// How often process `pid` has gone to sleep so far; -1 when unknown.
long SleepCount(pid_t pid);

// The screen of an ANSI terminal that received `bytes`.
platform::TextScreen CallerScreen(const std::string& bytes);

}  // namespace lt::test
