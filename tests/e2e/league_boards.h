#pragma once
// Boards of a league for end-to-end tests: each a door directory of its own
// (tests/e2e/door_directory.h) with LTLEAGUE.CFG, and a real binkd
// configuration with its BSO outbound, secure inbound and a session password
// per link, all on loopback. The programs the tests start (binkd, LT_LEAGUE,
// the browser) are children of the test, waited for by what they log or by
// their exit, and ended by their pid.

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/league_address.h"
#include "tests/e2e/door_directory.h"
#include "tests/support/faketime.h"

namespace lt::e2e {

inline constexpr const char* kBinkd = "/usr/sbin/binkd";

// A child process with its output in a file.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::string& cwd,
        const std::vector<std::pair<std::string, std::string>>& env, const std::string& output) {
    pid_ = ::fork();
    if (pid_ != 0) return;
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      ::dup2(fd, 1);
      ::dup2(fd, 2);
    }
    const int null = ::open("/dev/null", O_RDONLY);
    if (null >= 0) ::dup2(null, 0);
    for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ~Child() { Stop(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  // The exit status, or -1 when it has not ended within `seconds` (then it
  // is ended).
  int Wait(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (pid_ > 0) {
      int status = 0;
      const pid_t r = ::waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (std::chrono::steady_clock::now() >= until) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Stop();
    return -1;
  }
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 300 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (::waitpid(pid_, &status, WNOHANG) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// Waits until the file holds `text` at least `times` times (a program's log).
inline bool WaitForLog(const std::string& path, const std::string& text, int times = 1,
                       double seconds = 30) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    const std::string log = ReadFileBytes(path);
    int n = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    if (n >= times) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// A loopback port nobody listens on now.
inline int FreeLoopbackPort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(s);
  return ntohs(a.sin_port);
}

struct LeagueBoard {
  LeagueBoard(std::string board_name, common::NodeAddress board_address)
      : name(std::move(board_name)), address(board_address) {}

  std::string name;
  common::NodeAddress address;
  DoorDirectory door;
  int port = FreeLoopbackPort();

  std::string Mail(const std::string& sub) const { return door.path() + "/mail/" + sub; }
  std::string BinkdConfig() const { return Mail("binkd.cfg"); }
  std::string BinkdLog() const { return Mail("binkd.log"); }
  std::string Addr() const { return common::FormatNodeAddress(address); }
  std::string FlowTo(const LeagueBoard& to) const {
    return Mail("out") + "/" + common::OutboundBaseName(to.address) + ".flo";
  }

  // The mail folders and binkd's configuration: `links` are the boards this
  // one has a session password with (the hub's address and port for a
  // member; the members for the hub).
  void SetUpMailer(const std::vector<const LeagueBoard*>& links, bool hub) {
    for (const char* d : {"out", "in", "unsecure", "tmp"}) std::filesystem::create_directories(Mail(d));
    std::string cfg = "domain fidonet " + Mail("out") + " 2\n" + "address " + Addr() +
                      "@fidonet\nsysname \"" + name + "\"\nsysop \"Test Sysop\"\nlocation \"Loopback\"\n" +
                      "nodeinfo 115200,TCP,BINKP\nlisten 127.0.0.1:" + std::to_string(port) + "\n" +
                      "inbound " + Mail("in") + "\ninbound-nonsecure " + Mail("unsecure") + "\n" +
                      "temp-inbound " + Mail("tmp") + "\npid-file " + Mail("binkd.pid") + "\nlog " +
                      BinkdLog() + "\nloglevel 4\nconlog 0\n";
    for (const LeagueBoard* l : links) {
      cfg += "node " + l->Addr() + "@fidonet " +
             (hub ? std::string("-") : "127.0.0.1:" + std::to_string(l->port)) + " pw" +
             std::to_string(hub ? address.node * 1000 + l->address.node : l->address.node * 1000 + address.node) +
             "\n";
    }
    WriteFileBytes(BinkdConfig(), cfg);
  }

  void WriteLeagueConfig(const std::string& hub_address, const std::string& members) {
    WriteFileBytes(door.File("LTLEAGUE.CFG"), "league Tide League\r\naddress " + Addr() + "\r\nhub " +
                                                  hub_address + "\r\noutbound " + Mail("out") +
                                                  "\r\ninbound " + Mail("in") + "\r\n" + members);
  }
};

// LT_LEAGUE RUN in the board's door directory on a faked date and time
// ("@2027-02-26 10:00:00"); its exit status, its output in `output`.
inline int LeagueRun(const LeagueBoard& b, const std::string& faketime, std::string* output = nullptr) {
  const std::string out = b.door.File("run.out");
  std::filesystem::remove(out);
  std::string asan = "verify_asan_link_order=0";
  if (const char* a = std::getenv("ASAN_OPTIONS")) asan = std::string(a) + ":" + asan;
  Child run({std::string(LT_BIN_DIR) + "/LT_LEAGUE", "RUN"}, b.door.path(),
            {{"LD_PRELOAD", test::FaketimeLibrary()}, {"FAKETIME", faketime}, {"ASAN_OPTIONS", asan}},
            out);
  const int status = run.Wait(60);
  if (output != nullptr) *output = ReadFileBytes(out);
  return status;
}

}  // namespace lt::e2e
