// A whole-screen program on the sysop's terminal (see console_program.h).

#include "sysopkit/console_program.h"

#include <cstdio>
#include <string>

#include "platform/line/line.h"
#include "platform/screen/cp437.h"
#include "platform/system/clock.h"
#include "platform/system/poll_waiter.h"
#include "platform/terminal/terminal_console.h"
#include "sysopkit/termination.h"

namespace lt::sysopkit {

int RunOnTerminal(const char* no_terminal, const ConsoleProgram& program) {
  auto console = platform::TerminalConsole::Open();
  if (!console) {
    std::fputs((std::string(no_terminal) + "\n").c_str(), stderr);
    return 0;
  }
  InstallTerminationHandlers();
  platform::TextScreen screen;
  platform::NoLine line;
  platform::SystemClock clock;
  platform::PollWaiter waiter(*console, screen, *console, line);
  platform::Machine machine{screen, *console, line, clock, waiter};

  const int kept_rows = program(machine);
  console->Present(screen);
  console->Close();
  std::string out;
  for (int row = 1; row <= kept_rows; ++row) {
    std::string text = screen.RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    out += platform::Cp437ToUtf8(text);
    out += '\n';
  }
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
  return 0;
}

int LastUsedRow(const platform::TextScreen& screen) {
  int last_row = 0;
  for (int row = 1; row <= platform::TextScreen::kRows; ++row) {
    if (screen.RowText(row).find_first_not_of(' ') != std::string::npos) last_row = row;
  }
  return last_row;
}

}  // namespace lt::sysopkit
