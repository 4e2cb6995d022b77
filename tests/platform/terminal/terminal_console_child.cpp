// The program the terminal console's tmux test runs inside tmux:
// terminal_console_child OUT. It draws, writes "ready" to the file OUT, then
// records every key as hex, one to a line, until "q" (or a time limit), then
// "end". When its terminal changes size it draws again and then writes
// "size" with the rows and columns, so that the test knows the new picture is
// on its way.

#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/line/line.h"
#include "platform/system/poll_waiter.h"
#include "platform/terminal/terminal_console.h"

namespace {

std::string Hex(const std::string& key) {
  std::string out;
  char buf[4];
  for (unsigned char c : key) {
    std::snprintf(buf, sizeof buf, "%02X", c);
    out += buf;
  }
  return out;
}

std::string Size() {
  winsize ws{};
  ::ioctl(1, TIOCGWINSZ, &ws);
  return std::to_string(ws.ws_row) + "x" + std::to_string(ws.ws_col);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lt::platform;
  if (argc != 2) {
    std::fprintf(stderr, "usage: terminal_console_child OUT\n");
    return 2;
  }
  std::ofstream out(argv[1]);
  auto console = TerminalConsole::Open();
  if (console == nullptr) {
    out << "no console\n";
    return 1;
  }
  TextScreen screen;
  screen.PutText(1, 1, "Hello \xC9\xCD\xBB", 0x1E);  // box corners in yellow on blue
  screen.PutText(2, 1, "plain", 0x07);
  screen.Put(25, 80, Cell{'Z', 0x4F});
  screen.MoveCursor(3, 5);
  NoLine line;
  PollWaiter waiter(*console, screen, *console, line);
  waiter.Wait(0);
  out << (console->HasColour() ? "colour" : "mono") << "\nready\n" << std::flush;

  std::string drawn_at = Size();
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
    const std::string key = console->ReadKey();
    if (key.empty()) {
      waiter.Wait(0.5);
      if (Size() != drawn_at) {
        drawn_at = Size();
        waiter.Wait(0);  // drawn at the new size
        out << "size " << drawn_at << "\n" << std::flush;
      }
      continue;
    }
    if (key == "q") break;
    out << Hex(key) << "\n" << std::flush;
  }
  console->Close();
  out << "end\n";
  return 0;
}
