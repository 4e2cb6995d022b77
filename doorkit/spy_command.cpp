// LETRTIDE SPY: choosing the node, attaching, and saying how it went.

#include "doorkit/spy_command.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "doorkit/sysop_console.h"
#include "platform/console/console_frames.h"
#include "platform/console/console_socket.h"
#include "platform/console/console_viewer.h"
#include "platform/system/hangup_signals.h"
#include "platform/system/user_name.h"
#include "platform/terminal/terminal_console.h"

namespace lt::doorkit {

namespace {

// How long a door may take to greet the spy (it answers between two waits;
// its longest pause without waiting for keys is a few seconds).
constexpr double kGreetingSeconds = 10.0;

// Standard output may take only part of a line at once, so the loop goes on from where the last
// write stopped and repeats a write that a signal interrupted. On another error the rest of the
// text is dropped without notice; the exit status does not change.
void Say(const std::string& text) {
  const std::string line = text + "\n";
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(1, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

enum class SocketState { kRunning, kLeftBehind, kNotOurs, kUnreachable };

// Tests a socket by connecting to it and closing the connection at once; a failed connect is
// sorted by its errno.
SocketState Probe(const std::string& name) {
  const int fd = platform::ConnectSocket(name, true);
  if (fd >= 0) {
    ::close(fd);
    return SocketState::kRunning;
  }
  // A listener that cannot take the connection right now is still a listener, so a busy door
  // counts as running.
  if (errno == EAGAIN) return SocketState::kRunning;
  // The socket file is there but nothing listens on it, which is what a door that ended without
  // removing it leaves behind.
  if (errno == ECONNREFUSED) return SocketState::kLeftBehind;
  if (errno == EACCES || errno == EPERM) return SocketState::kNotOurs;
  return SocketState::kUnreachable;
}

// The nodes whose console sockets are in the current directory, in order.
std::vector<int> SocketNodes() {
  std::vector<int> nodes;
  DIR* dir = ::opendir(".");
  // A directory that cannot be read looks the same to the caller as one without sockets.
  if (dir == nullptr) return nodes;
  while (const dirent* entry = ::readdir(dir)) {
    const int node = ConsoleSocketNode(entry->d_name);
    struct stat st {};
    // lstat does not follow links, so a symbolic link with a fitting name is passed over, as is an
    // ordinary file.
    if (node >= 0 && ::lstat(entry->d_name, &st) == 0 && S_ISSOCK(st.st_mode)) nodes.push_back(node);
  }
  ::closedir(dir);
  // readdir returns names in no set order; the list shown to the sysop needs one.
  std::sort(nodes.begin(), nodes.end());
  return nodes;
}

// Joins the numbers for a sentence: 1, 2 and 5 become "1, 2 and 5", two nodes "1 and 2", one node
// just its number.
std::string NodeList(const std::vector<int>& nodes) {
  std::string text;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (i > 0) text += i + 1 == nodes.size() ? " and " : ", ";
    text += std::to_string(nodes[i]);
  }
  return text;
}

std::string CurrentDirectory() {
  char buf[4096];
  return ::getcwd(buf, sizeof buf) != nullptr ? std::string(buf) : std::string(".");
}

// The node asked for: -N n, or a number after the word SPY ("SPY 2",
// "SPY2"); -1 when none.
int AskedNode(const CommandLine& command) {
  // Going through the socket name and back applies the same rule to a typed number as to the names
  // found in the directory; a negative result means it was not accepted.
  if (command.node_given) return ConsoleSocketNode(ConsoleSocketName(command.node));
  const std::string& words = command.words;
  const std::size_t at = words.find("SPY");
  if (at == std::string::npos) return -1;
  std::size_t i = at + 3;
  while (i < words.size() && words[i] == ' ') ++i;
  // For "SPY 2" the word starts at 0, i moves from 3 past the space to 4 and end stops at 5,
  // giving "2". With no digit there, end stays equal to i and no node was asked for.
  std::size_t end = i;
  while (end < words.size() && words[end] >= '0' && words[end] <= '9') ++end;
  if (end == i) return -1;
  return ConsoleSocketNode(ConsoleSocketName(words.substr(i, end - i)));
}

int Attach(int node) {
  const std::string name = ConsoleSocketName(std::to_string(node));
  const std::string which = "node " + std::to_string(node);
  if (::isatty(0) != 1 || ::isatty(1) != 1) {
    Say("LETRTIDE SPY needs a terminal to show the door's screen on.");
    return 1;
  }
  // Only a socket, never what a symbolic link, a FIFO or a file in its place
  // leads to.
  struct stat st {};
  if (::lstat(name.c_str(), &st) == 0 && !S_ISSOCK(st.st_mode)) {
    Say("No door's console on " + which + ": " + name + " in " + CurrentDirectory() + " is " +
        platform::EntryKind(st.st_mode) + ", not a socket; nothing was sent to it. Move it away.");
    return 1;
  }
  const int fd = platform::ConnectSocket(name);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT) {
      Say("No door is running on " + which + " here: there is no " + name + " in " +
          CurrentDirectory() + ".");
    } else if (err == ECONNREFUSED) {
      Say("No door is running on " + which + ": " + name + " is left from a door that has ended.");
    } else if (err == EACCES || err == EPERM) {
      Say("The door on " + which + " runs as another user: its console is not open to you.");
    } else {
      Say("The door on " + which + " cannot be reached (" + name + ").");
    }
    return 1;
  }
  // Who listens there, before a byte goes out: a door offers its console to
  // its own user only, so a listener of another user is no door of ours
  // and may pose as one (a fake password screen, say).
  platform::PeerCredentials peer;
  if (!platform::PeerOf(fd, peer) || peer.uid != ::geteuid()) {
    ::close(fd);
    const std::string holder = peer.pid > 0 ? platform::UserNameOf(peer.uid) : std::string("an unknown user");
    Say("Refused: " + name + " on " + which + " is held by a program of the user " + holder +
        ", not by you (" + platform::ProgramUserName() +
        "): it is no door's console of yours, and nothing was sent to it. Run SPY as the user the "
        "door runs as; if no door runs there, remove " + name +
        " and keep others from writing the door directory.");
    return 1;
  }
  platform::ConsoleViewer viewer(fd);
  const char* tty = ::ttyname(0);
  viewer.Hello(tty != nullptr ? tty : "");
  platform::Frame greeting;
  if (!viewer.Greeting(kGreetingSeconds, greeting)) {
    Say("The door on " + which + " did not answer; it may have ended or stopped.");
    return 1;
  }
  if (greeting.type != platform::frame_type::kWelcome) {
    Say(platform::FrameText(greeting.payload));
    return 1;
  }

  auto console = platform::TerminalConsole::Open();
  if (!console) {
    Say("LETRTIDE SPY cannot use this terminal (is TERM set?).");
    return 1;
  }
  const platform::ConsoleViewer::Outcome outcome = viewer.Run(*console, *console, kSpyDetachKey);
  console->Close();
  using End = platform::ConsoleViewer::End;
  switch (outcome.end) {
    case End::kDetached:
      Say("Detached from " + which + "; the visit goes on.");
      break;
    case End::kEnded:
      Say(outcome.text);
      break;
    case End::kLost:
      Say("The door on " + which + " went away without ending the visit.");
      break;
    case End::kBroken:
      Say("The door on " + which + " sent something this spy does not understand; detached.");
      break;
    case End::kHungUp:
      break;
  }
  return 0;
}

}  // namespace

int RunSpy(const CommandLine& command) {
  platform::InstallHangupSignals();
  if (command.node_given || AskedNode(command) >= 0) {
    const int asked = AskedNode(command);
    // Only -N gets here with a bad number; a bare SPY without digits fails the test above and goes
    // on to the search.
    if (asked < 0) {
      Say("LETRTIDE SPY: \"" + platform::FrameText(command.node) + "\" is no node number.");
      return 1;
    }
    return Attach(asked);
  }

  std::vector<int> running, left;
  for (int node : SocketNodes()) {
    // Sockets that are another user's or unreachable go in neither list.
    const SocketState state = Probe(ConsoleSocketName(std::to_string(node)));
    if (state == SocketState::kRunning) running.push_back(node);
    if (state == SocketState::kLeftBehind) left.push_back(node);
  }
  if (running.size() == 1) return Attach(running.front());
  if (running.size() > 1) {
    Say("Doors are running here on nodes " + NodeList(running) +
        ". Say which one: LETRTIDE SPY <node>.");
    return 1;
  }
  std::string text = "No door is running here: no node offers its console in " + CurrentDirectory() + ".";
  if (!left.empty()) {
    text += left.size() == 1 ? " The console socket of node " : " The console sockets of nodes ";
    text += NodeList(left) + (left.size() == 1 ? " is" : " are") + " left from doors that have ended.";
  }
  Say(text);
  return 1;
}

}  // namespace lt::doorkit
