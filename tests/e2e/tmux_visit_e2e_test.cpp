// A whole visit decoded by an independent terminal: the real LETRTIDE runs in
// FOSSIL mode inside a tmux pane of 80 x 25 (the pane's terminal is the
// caller's line), the caller's keys go in with send-keys, and the bytes the
// door sends the pane are copied to the test by tmux (pipe-pane). At every
// step of the visit the pane as tmux shows it must be the screen our own ANSI
// interpreter makes of the same bytes, cell for cell: characters, colours and
// the cursor. A fault in our interpreter can then no longer hide in both
// screens of a test.
//
// tmux answers the door's start-up queries itself (position reports, the
// UTF-8 probe), so the door talks UTF-8 to the pane; our side turns the bytes
// back into CP437 before interpreting them, as a BBS terminal's font would.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/screen/ansi_console.h"
#include "platform/screen/text_screen.h"
#include "tests/e2e/door_directory.h"
#include "tests/e2e/perfect_play.h"
#include "tests/e2e/visit_harness.h"
#include "tests/e2e/visit_steps.h"
#include "tests/support/tmux_session.h"

namespace lt::e2e {
namespace {

using platform::TextScreen;

// One cell as a terminal shows it: the CP437 character and the PC attribute
// (background << 4 | foreground, bright foreground 8, blink 80h).
struct PaneCell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
};
using PaneGrid = std::vector<std::vector<PaneCell>>;  // [row - 1][col - 1]

// ANSI colour number to the PC's.
constexpr std::uint8_t kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The pane as `capture-pane -p -e` prints it: text in UTF-8 with SGR
// sequences where the rendition changes. The rendition runs on from line to
// line as tmux writes it.
PaneGrid ParseCapture(const std::string& text) {
  PaneGrid grid(TextScreen::kRows, std::vector<PaneCell>(TextScreen::kCols));
  int fg = 7, bg = 0;
  bool bold = false, blink = false, reverse = false;
  const auto attr = [&] {
    int f = fg, b = bg;
    if (reverse) std::swap(f, b);
    return static_cast<std::uint8_t>((blink ? 0x80 : 0) | (b << 4) | f | (bold ? 0x08 : 0));
  };
  Utf8ToCp437 decode;
  int row = 0, col = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++row, col = 0;
      continue;
    }
    if (c == '\x1B' && i + 1 < text.size() && text[i + 1] == '[') {
      const std::size_t end = text.find('m', i);
      if (end == std::string::npos) break;
      std::istringstream params(text.substr(i + 2, end - i - 2));
      std::vector<int> codes;
      for (std::string p; std::getline(params, p, ';');) codes.push_back(p.empty() ? 0 : std::atoi(p.c_str()));
      if (codes.empty()) codes.push_back(0);
      for (std::size_t k = 0; k < codes.size(); ++k) {
        const int n = codes[k];
        if (n == 0) fg = 7, bg = 0, bold = blink = reverse = false;
        else if (n == 1) bold = true;
        else if (n == 5) blink = true;
        else if (n == 7) reverse = true;
        else if (n == 22) bold = false;
        else if (n == 25) blink = false;
        else if (n == 27) reverse = false;
        else if (n >= 30 && n <= 37) fg = kPcColour[n - 30];
        else if (n == 39) fg = 7;
        else if (n >= 40 && n <= 47) bg = kPcColour[n - 40];
        else if (n == 49) bg = 0;
        else if (n >= 90 && n <= 97) fg = kPcColour[n - 90] | 8;
        else if ((n == 38 || n == 48) && k + 2 < codes.size()) k += 2;  // 256 colours: none sent
      }
      i = end;
      continue;
    }
    const std::string ch = decode.Feed(std::string_view(&c, 1));
    for (const char d : ch) {
      if (row < TextScreen::kRows && col < TextScreen::kCols) {
        grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = {static_cast<std::uint8_t>(d), attr()};
      }
      ++col;
    }
  }
  return grid;
}

// The test's tmux server with one session, "visit": the door directory's
// script waits for the go, runs the door on the pane's terminal and writes
// its exit status to door.status.
class PaneVisit {
 public:
  PaneVisit(test::Tmux& tmux, const DoorDirectory& dir, const std::string& faketime)
      : tmux_(tmux), dir_(dir) {
    const std::string fifo = dir.File("caller.fifo");
    if (::mkfifo(fifo.c_str(), 0600) != 0) return;
    // Read and write: the pipe never reports an end while the test holds it.
    fifo_ = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fifo_ < 0) return;
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asan_options = std::string(asan != nullptr && *asan != 0 ? std::string(asan) + ":" : "") +
                                     "verify_asan_link_order=0";
    WriteFileBytes(dir.File("visit.sh"),
                   tmux.Command("wait-for go") + "\n" +
                       "env LD_PRELOAD='" + FaketimeLibrary() + "' FAKETIME='" + faketime + "' ASAN_OPTIONS='" +
                       asan_options + "' LC_ALL=C.UTF-8 TERM=dumb '" + DoorProgram() + "' FOSSIL\n" +
                       "echo $? > door.status\n" + "exec " + tmux.Command("wait-for never") + "\n");
    started_ = tmux.Run("new-session -d -s visit -x 80 -y 25 -c " + dir.path() + " 'sh visit.sh'") == 0 &&
               tmux.Run("pipe-pane -t visit 'cat > " + fifo + "'") == 0 &&
               tmux.Run("wait-for -S go") == 0;
  }
  ~PaneVisit() {
    if (fifo_ >= 0) ::close(fifo_);
  }
  PaneVisit(const PaneVisit&) = delete;
  PaneVisit& operator=(const PaneVisit&) = delete;

  bool Started() const { return started_; }

  // The caller's keys: literal bytes, or a tmux key name (Enter).
  void Type(const std::string& keys) const { tmux_.Run("send-keys -t visit -l '" + keys + "'"); }

  // Reads the pane's bytes until `done` holds (true) or `seconds` passed.
  bool WaitFor(const std::function<bool()>& done, double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      Pump(20);
      if (done()) return true;
      if (std::chrono::steady_clock::now() >= end) return false;
    }
  }
  bool Shows(const std::string& text, int row = 0) const { return DoorRun::Shows(screen_, text, row); }
  bool WaitForText(const std::string& text, int row = 0) {
    return WaitFor([&] { return Shows(text, row); });
  }
  // Types `key` now and then until `done`: cuts a pause short.
  bool TypeUntil(const std::string& key, const std::function<bool()>& done) {
    for (int i = 0; i < 60; ++i) {
      if (done()) return true;
      Type(key);
      if (WaitFor(done, 0.4)) return true;
    }
    return done();
  }

  // Where the pane and our screen of the same bytes differ ("" when they
  // agree); blanks are compared by their background only.
  std::string Differences() const {
    const PaneGrid pane = ParseCapture(tmux_.Output("capture-pane -p -e -t visit"));
    std::string out;
    int shown = 0;
    const auto blank = [](std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; };
    for (int r = 1; r <= TextScreen::kRows; ++r) {
      for (int c = 1; c <= TextScreen::kCols; ++c) {
        const platform::Cell ours = screen_.At(r, c);
        const PaneCell theirs = pane[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
        const bool same = blank(ours.ch) && blank(theirs.ch) ? (ours.attr & 0xF0) == (theirs.attr & 0xF0)
                                                           : ours.ch == theirs.ch && ours.attr == theirs.attr;
        if (same) continue;
        if (++shown > 12) return out + "...\n";
        char line[96];
        std::snprintf(line, sizeof line, "row %d col %d: ours %02X/%02X, tmux %02X/%02X\n", r, c, ours.ch,
                      ours.attr, theirs.ch, theirs.attr);
        out += line;
      }
    }
    std::istringstream cursor(tmux_.Output("display-message -p -t visit '#{cursor_y} #{cursor_x}'"));
    int y = -1, x = -1;
    cursor >> y >> x;
    if (y + 1 != screen_.CursorRow() || x + 1 != screen_.CursorCol()) {
      out += "cursor: ours " + std::to_string(screen_.CursorRow()) + ";" + std::to_string(screen_.CursorCol()) +
             ", tmux " + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "\n";
    }
    return out;
  }
  // The door waits for a key: the two screens come to agree once both have
  // taken every byte sent so far.
  ::testing::AssertionResult Agree(const char* step) {
    std::string last;
    if (WaitFor([&] { return (last = Differences()).empty(); }, 10)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << step << ": tmux and our screen differ\n"
                                         << last << "ours:\n"
                                         << screen_.DumpText() << "tmux:\n"
                                         << tmux_.Output("capture-pane -p -t visit");
  }

  // The door's exit status once it has ended, -1 before.
  int ExitStatus() const {
    const std::string text = ReadFileBytes(dir_.File("door.status"));
    return text.empty() ? -1 : std::atoi(text.c_str());
  }

  const TextScreen& Screen() const { return screen_; }
  const std::string& Bytes() const { return bytes_; }

 private:
  void Pump(int timeout_ms) {
    if (fifo_ < 0) return;
    pollfd fd{fifo_, POLLIN, 0};
    if (::poll(&fd, 1, timeout_ms) <= 0) return;
    char buf[8192];
    for (ssize_t n; (n = ::read(fifo_, buf, sizeof buf)) > 0;) {
      bytes_.append(buf, static_cast<std::size_t>(n));
      console_.Write(utf8_.Feed(std::string_view(buf, static_cast<std::size_t>(n))));
    }
  }

  test::Tmux& tmux_;
  const DoorDirectory& dir_;
  int fifo_ = -1;
  bool started_ = false;
  std::string bytes_;
  Utf8ToCp437 utf8_;
  TextScreen screen_;
  platform::AnsiConsole console_{screen_, {platform::AnsiConsole::Profile::kTerminal, false}};
};

TEST(TmuxVisitTest, AWholeVisitLooksTheSameInTmuxAsInOurInterpreter) {
  ASSERT_TRUE(HaveFaketime()) << "the end-to-end tests need faketime (scripts/install-deps.sh)";
  if (!test::Tmux::Available()) GTEST_SKIP() << "tmux not installed";
  DoorDirectory dir;
  ASSERT_TRUE(dir.Has("LETRTIDE.SLB") && dir.Has("LETRTIDE.QTS") && dir.Has("LETRTIDE.ANS"))
      << "build the shipped data first (targets screen_library, quote_library, pictures)";
  dir.WriteDoorSys("Kim Tallow");
  test::Tmux tmux("lt-visit");
  PaneVisit visit(tmux, dir, kMidMonth);
  ASSERT_TRUE(visit.Started());

  ASSERT_TRUE(visit.WaitForText(kTitlePrompt, 23)) << visit.Screen().DumpText();
  ASSERT_TRUE(visit.Agree("title"));
  // tmux answered the probe as a UTF-8 terminal: the door's box characters
  // come as UTF-8.
  EXPECT_NE(visit.Bytes().find("\xE2\x96"), std::string::npos);

  // The opening picture, then the menu.
  visit.Type(" ");
  ASSERT_TRUE(visit.WaitFor([&] { return !visit.Shows(kTitlePrompt, 23); })) << visit.Screen().DumpText();
  ASSERT_TRUE(visit.Agree("opening picture"));
  ASSERT_TRUE(visit.TypeUntil(" ", [&] { return visit.Shows(kMenuMarker); })) << visit.Screen().DumpText();
  ASSERT_TRUE(visit.Agree("menu"));

  visit.Type("1");
  ASSERT_TRUE(visit.WaitForText(kBoardMarker, 19)) << visit.Screen().DumpText();
  ASSERT_TRUE(visit.Agree("board"));

  // Half the puzzle, then the rest.
  const std::string keys = PerfectKeys(dir.Puzzle(15));
  ASSERT_FALSE(keys.empty());
  const std::size_t half = keys.size() / 2;
  visit.Type(keys.substr(0, half));
  ASSERT_TRUE(visit.Agree("half the board"));
  visit.Type(keys.substr(half));
  ASSERT_TRUE(visit.WaitForText(kScoreLine, 19)) << visit.Screen().DumpText();
  ASSERT_TRUE(visit.Agree("score"));
  EXPECT_TRUE(visit.Shows(PerfectScoreLine(LetterCellCount(dir.Puzzle(15))), 19)) << visit.Screen().DumpText();

  ASSERT_TRUE(visit.TypeUntil(" ", [&] { return visit.Shows(kCheckQuestion, 19); })) << visit.Screen().DumpText();
  ASSERT_TRUE(visit.Agree("solved board"));
  visit.Type("n");
  ASSERT_TRUE(visit.WaitForText(kGameOver, 19)) << visit.Screen().DumpText();
  ASSERT_TRUE(visit.Agree("game over"));
  visit.Type("y");
  ASSERT_TRUE(visit.WaitForText(kScoreBoardEnd, 21)) << visit.Screen().DumpText();
  ASSERT_TRUE(visit.Agree("score board"));
  visit.Type(" ");
  ASSERT_TRUE(visit.WaitFor([&] { return visit.ExitStatus() >= 0; })) << visit.Screen().DumpText();
  EXPECT_EQ(visit.ExitStatus(), 0);
  ASSERT_TRUE(visit.WaitForText(kClosing, 3)) << visit.Screen().DumpText();
  ASSERT_TRUE(visit.Agree("closing"));
  EXPECT_EQ(LastLogEntry(dir).at(2).substr(11), "Normal Exit");
}

}  // namespace
}  // namespace lt::e2e
