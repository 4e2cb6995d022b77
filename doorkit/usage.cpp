// The usage text of LETRTIDE --help.

#include "doorkit/usage.h"

#include <unistd.h>

#include <cerrno>

namespace lt::doorkit {

std::string UsageText() {
  return "Usage: LETRTIDE [-N node] [-D drop-file] [word ...]\n"
         "Lettertide, a daily word-puzzle door. The board starts it for one caller, in\n"
         "the door directory (LETRTIDE.CFG and the data files); words in any case.\n"
         "\n"
         "  -N n      the node number, 1 to 250 (the board's node placeholder)\n"
         "  -D path   the drop file the board wrote for this caller (its name: its kind)\n"
         "  FOSSIL    the caller on standard input and output (pseudo-terminal or socket)\n"
         "  TELNET    put the caller's telnet client in character mode (a bare socket)\n"
         "  UTF8      send the caller UTF-8 without asking the terminal\n"
         "  CP437     send the caller the PC character set without asking\n"
         "  LOCAL     play here at the console, without a caller or drop file\n"
         "  SPLIT     part the local screen with a wipe at the end of start-up\n"
         "  ALIAS     call the caller by the alias from the drop file, if it has one\n"
         "  SETUP     run LT_SETUP, the configuration editor, at the console\n"
         "  EDIT      run LT_EDIT, the data editor, at the console\n"
         "  SPY [n]   show node n's running door here and take its sysop keys\n"
         "  ?         the usage screen at the console\n"
         "  --help    this text (also -h, -?, /?)\n"
         "  --version the version\n"
         "\n"
         "A board that hands the caller on standard I/O, writing DOOR.SYS:\n"
         "  LETRTIDE FOSSIL -N 2 -D /bbs/node2/DOOR.SYS\n"
         "A board that writes DOOR32.SYS and hands over the caller's socket:\n"
         "  LETRTIDE -N 2 -D /bbs/node2/door32.sys\n";
}

bool WriteStandardOutput(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(1, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace lt::doorkit
