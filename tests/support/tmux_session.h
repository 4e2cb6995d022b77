#pragma once
// A tmux server of the test's own (its own socket name, no configuration
// file), for tests that run a program on a real terminal emulator and read
// back what it shows. The server is killed when the object goes.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace lt::test {

class Tmux {
 public:
  explicit Tmux(const std::string& name = "lt-test")
      : socket_(name + "-" + std::to_string(::getpid())) {}
  // tmux leaves its socket behind when the server is killed: it goes too.
  ~Tmux() {
    Run("kill-server 2>/dev/null");
    const char* tmpdir = std::getenv("TMUX_TMPDIR");
    const std::string base = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
    ::unlink((base + "/tmux-" + std::to_string(::getuid()) + "/" + socket_).c_str());
  }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  static bool Available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

  // The shell command that runs tmux `args` on this server (for a script
  // inside a pane that talks back to its own server).
  std::string Command(const std::string& args) const {
    return "tmux -L " + socket_ + " -f /dev/null " + args;
  }
  // Runs a tmux command; its exit status.
  int Run(const std::string& args) const { return std::system(Command(args).c_str()); }
  // Runs a tmux command; what it printed.
  std::string Output(const std::string& args) const {
    std::string text;
    FILE* pipe = ::popen(Command(args).c_str(), "r");
    if (pipe == nullptr) return text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) text.append(buf, n);
    ::pclose(pipe);
    return text;
  }

 private:
  std::string socket_;
};

}  // namespace lt::test
