// What the caller's terminal can show, found out in one round trip at
// start-up: the RIPscrip query and a cursor position request go out together,
// with a UTF-8 probe between two position requests (unless a command word
// fixed the character set), and in the same write the probe is erased again:
//
//   ESC "[!"  ESC "[6n"  ESC "[s"  C3 A9 (e acute in UTF-8)  ESC "[6n"
//   ESC "[u"  ESC "[K"
//
// (cursor saved before the probe, put back after the second request, the rest
// of that row erased), so a terminal that answers nothing never shows the
// probe while the door waits, and the second report still gives the column
// after it.
//
// The first answer of either kind ends the wait, give or take a moment for
// the rest of the same burst; a terminal that answers nothing is waited for
// one second. Then:
//   - "RIPSCRIP" in the answer: a RIPscrip terminal (version from a six-digit
//     answer), as before;
//   - the column moved by one over the probe: the terminal decodes UTF-8, and
//     the line translates from now on.
// A position report says nothing about colour (a monochrome terminal answers
// it too): whether to ask the caller about colour is the drop file's to say.

#include <algorithm>
#include <string>

#include "common/config_file.h"
#include "doorkit/door_kit.h"
#include "doorkit/terminal_answer.h"

namespace lt::doorkit {

namespace {

constexpr char kRipQuery[] = "\x1B[!";
constexpr char kPositionRequest[] = "\x1B[6n";
constexpr char kSaveCursor[] = "\x1B[s";
constexpr char kUtf8Probe[] = "\xC3\xA9";
constexpr char kEraseProbe[] = "\x1B[u\x1B[K";
constexpr char kRipReset[] = "!|w0000270N02|1K|#|#|#\r";
// The longest a terminal that answers nothing holds up the start.
constexpr double kAnswerWait = 1.0;
// After a first answer, the rest of the same burst is on its way.
constexpr double kBurstWait = 0.1;
// What the answers may bring; a flood beyond this is thrown away with the
// rest of the waiting input.
constexpr std::size_t kMaxAnswer = 4096;
constexpr std::size_t kRipVersionLength = 6;

}  // namespace

void DoorKit::DetectTerminal() {
  platform::Line& line = machine.line;
  if (TelnetWord) line.NegotiateCharacterMode();
  const bool probe = CharsetWord == Charset::kDetect;
  std::string query = std::string(kRipQuery) + kPositionRequest;
  if (probe) query += std::string(kSaveCursor) + kUtf8Probe + kPositionRequest + kEraseProbe;
  Write(ScreenWrite().Caller(query));

  const std::size_t reports_wanted = probe ? 2 : 1;
  const double start = Now();
  double end = start + kAnswerWait;
  std::string text;
  TerminalAnswer answer;
  for (;;) {
    while (text.size() < kMaxAnswer && SerialDataWaiting()) text += SerialPort();
    answer = ScanTerminalAnswer(text);
    if (answer.reports.size() >= reports_wanted) break;
    double now = Now();
    if (now < start) now += kSecondsPerDay;  // midnight passed meanwhile
    if (!answer.reports.empty() || answer.rip_complete) end = std::min(end, now + kBurstWait);
    if (now >= end || text.size() >= kMaxAnswer || line.CarrierLost()) break;
    machine.waiter.Wait(end - now);
  }

  if (common::UpperCase(answer.rest).find("RIPSCRIP") != std::string::npos) {
    RipTerminal = -1;
    if (answer.rest.size() == 8 + kRipVersionLength) {
      const std::string d = answer.rest.substr(8);
      RipVersion = "v" + d.substr(0, 2) + "." + d.substr(2, 2) + "." + d.substr(4, 2);
    }
    machine.screen.Write("RIPTerm " + RipVersion + " Detected...");
    machine.screen.NewLine();
    if (LocalScreenSeen()) TimeDelay(1, 0);  // for the sysop to read
    PrintHere(kRipReset, -1, -1);
  } else {
    RipTerminal = 0;
  }

  Utf8Terminal = CharsetWord == Charset::kUtf8 || (probe && ReportsShowUtf8(answer));
  line.SetUtf8(Utf8Terminal);
  line.FlushInput();
}

}  // namespace lt::doorkit
