// RunDoor: the real machine around one visit.

#include "doorkit/door_main.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "doorkit/command_line.h"
#include "doorkit/error_trap.h"
#include "doorkit/spy_command.h"
#include "doorkit/start_up_failure.h"
#include "doorkit/sysop_console.h"
#include "doorkit/usage.h"
#include "platform/console/console_server.h"
#include "platform/line/descriptor_kind.h"
#include "platform/line/serial_line.h"
#include "platform/screen/presenter.h"
#include "platform/screen/text_screen.h"
#include "platform/system/clock.h"
#include "platform/system/hangup_signals.h"
#include "platform/system/poll_waiter.h"
#include "platform/system/sibling_program.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal_console.h"

namespace lt::doorkit {

namespace {

using platform::TerminalConsole;

// The console when there is one, else headless, with the sysop's console
// on a socket once the node is known (a spy's screen and keys then stand in
// for the terminal's). The console may close (a companion program starts)
// and open again.
class LocalConsole final : public platform::Presenter, public platform::Keyboard {
 public:
  explicit LocalConsole(std::unique_ptr<TerminalConsole> console) : console_(std::move(console)) {}

  void Present(platform::TextScreen& screen) override {
    if (console_) {
      console_->Present(screen);
    } else {
      spy_.Present(screen);  // only clears the dirty marks while not offered
    }
  }
  std::string ReadKey() override {
    // A hang-up with no line to report it: the visit ends as a lost carrier.
    if (door != nullptr && !hangup_handled_ && platform::HangupRequested() &&
        door->LocalMode != 0 && door->Line.PortOpen == 0) {
      hangup_handled_ = true;
      door->ExitReason = exit_reason::kCarrierDropped;
      door->ExitGame();
    }
    return console_ ? console_->ReadKey() : spy_.ReadKey();
  }
  int PollFd() const override { return console_ ? console_->PollFd() : spy_.PollFd(); }

  // A run without the sysop's terminal offers the sysop's console.
  void OfferSpy() {
    if (!console_ && door != nullptr) OfferSysopConsole(spy_, *door);
  }
  // An attached spy is shown the screen as it is and told why it ends; the
  // socket goes.
  void EndSpy(const platform::TextScreen& screen, const std::string& notice) { spy_.End(screen, notice); }

  bool Open() const { return console_ != nullptr; }
  // The sysop's terminal shows the local screen, or a viewer is attached.
  bool Watched() const { return console_ != nullptr || spy_.Attached(); }
  bool HasColour() const { return !console_ || console_->HasColour(); }
  void Close() { console_.reset(); }
  void Reopen() {
    if (!console_) console_ = TerminalConsole::Open();
  }

  DoorKit* door = nullptr;

 private:
  std::unique_ptr<TerminalConsole> console_;
  platform::ConsoleServer spy_;
  bool hangup_handled_ = false;
};

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc && argv[i] != nullptr; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

bool StandardInputIsSocket() {
  struct stat st {};
  return fstat(0, &st) == 0 && S_ISSOCK(st.st_mode);
}

bool SameFile(int a, int b) {
  struct stat sa {};
  struct stat sb {};
  if (fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Standard error must not reach the caller.
void QuietStandardError() {
  if (!SameFile(2, 0) && !SameFile(2, 1)) return;
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_fd < 0) return;
  dup2(null_fd, 2);
  close(null_fd);
}

// A caller on standard input and output needs each to be a terminal, a
// socket or a pipe. What is wrong in plain words, "" when both are.
std::string StandardIoProblem() {
  for (const int fd : {0, 1}) {
    const platform::DescriptorKind kind = platform::KindOfDescriptor(fd);
    if (kind == platform::DescriptorKind::kSocket || kind == platform::DescriptorKind::kTerminal ||
        kind == platform::DescriptorKind::kPipe) {
      continue;
    }
    return std::string(fd == 0 ? "standard input" : "standard output") +
           " is not the caller's line: it is " + platform::DescribeDescriptor(fd);
  }
  return {};
}

// Standard input, output and error that are closed become /dev/null.
void FillClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0) continue;
    const int null_fd = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null_fd >= 0 && null_fd != fd) {
      dup2(null_fd, fd);
      close(null_fd);
    }
  }
}

// The local screen's text after the console has given the terminal back:
// rows 1..23 (the status lines are the door's, not the message), trailing
// empty rows left out.
void LeaveScreenText(const platform::TextScreen& screen) {
  const std::string dump = screen.DumpText();
  std::string text;
  std::size_t pos = 0;
  for (int row = 1; row <= 23 && pos < dump.size(); ++row) {
    std::size_t end = dump.find('\n', pos);
    if (end == std::string::npos) end = dump.size();
    text.append(dump, pos, end - pos).push_back('\n');
    pos = end + 1;
  }
  while (text.size() > 1 && text[text.size() - 2] == '\n') text.pop_back();
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(1, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

int RunDoor(int argc, char** argv, const std::function<void(DoorKit&)>& game_entry,
            const std::function<std::string()>& version_line) {
  const std::vector<std::string> arguments = ArgumentsOf(argc, argv);
  {
    const CommandLine asked = ParseCommandLine(arguments);
    if (asked.AsksHelp()) return WriteStandardOutput(UsageText()) ? 0 : kStartUpFailedStatus;
    if (asked.AsksVersion()) return WriteStandardOutput(version_line()) ? 0 : kStartUpFailedStatus;
  }
  // What standard input and output are, before any descriptor of the
  // program's own can take a closed one's number (the signal handling's
  // pipe would then pass for the caller's line); a closed one is then
  // /dev/null.
  const std::string standard_io_problem = StandardIoProblem();
  FillClosedStandardDescriptors();
  platform::InstallHangupSignals();
  const bool on_socket = StandardInputIsSocket();
  if (!on_socket) {
    const CommandLine command = ParseCommandLine(arguments);
    if (command.Holds("SPY")) return RunSpy(command);
  }
  const bool caller_on_stdio = on_socket || ParseCommandLine(arguments).CallerOnStandardIo();
  if (caller_on_stdio) QuietStandardError();

  platform::TextScreen screen;
  LocalConsole console(caller_on_stdio ? nullptr : TerminalConsole::Open());
  platform::SerialLine line;
  platform::SystemClock clock;
  platform::PollWaiter waiter(console, screen, console, line);
  platform::Machine machine{screen, console, line, clock, waiter};
  DoorKit door(machine, nullptr);
  console.door = &door;
  door.Arguments = arguments;
  door.StandardIoIsSocket = on_socket;
  door.StandardIoNotALine = standard_io_problem;
  door.LocalColourTerminal = console.HasColour();
  door.NodeKnown = [&console] { console.OfferSpy(); };
  door.LocalScreenWatched = [&console] { return console.Watched(); };
  door.RunInPlace = [&console, &screen](const std::string& program) {
    console.EndSpy(screen, "The door has handed over to " + program + ".");
    console.Close();  // the sysop's terminal goes back before the other program starts
    try {
      platform::ExecSibling(program);
    } catch (...) {
      console.Reopen();
      throw;
    }
  };

  const bool by_trap = RunWithErrorTrap(door, [&] { game_entry(door); });
  console.EndSpy(screen, VisitEndNotice(door));
  line.Close();
  const bool leave_text = by_trap && console.Open();
  console.Close();
  if (leave_text) LeaveScreenText(screen);
  return door.StartUpFailed ? kStartUpFailedStatus : ProgramEnd::kExitStatus;
}

}  // namespace lt::doorkit
