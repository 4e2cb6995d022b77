// A UTF-8 caller on a DOOR32.SYS socket against the door's own screen: while
// the visit runs, the test attaches to the door's sysop's console
// (LTNODE1.SOCK) with the platform's viewer and keeps a copy of the door's
// local screen model. At the title, the menu, the board key by key, the
// score and game over, every byte the caller got so far is valid UTF-8 of
// characters the PC has, and the caller's screen decoded from them is the
// door's rows 1-23, character and attribute, with the cursor on the same
// cell. Rows 24-25 are the door's status lines, on the local screen only.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "platform/console/console_socket.h"
#include "platform/console/console_viewer.h"
#include "platform/screen/cp437.h"
#include "tests/e2e/door_directory.h"
#include "tests/e2e/perfect_play.h"
#include "tests/e2e/socket_run.h"
#include "tests/e2e/visit_harness.h"

namespace lt::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// "" when `bytes` is whole, valid UTF-8 whose every character is a glyph of
// code page 437; else where and what is wrong.
std::string Utf8Fault(const std::string& bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    int need = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      need = 1, cp = b & 0x1F, least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2, cp = b & 0x0F, least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3, cp = b & 0x07, least = 0x10000;
    } else {
      return "byte " + std::to_string(i) + ": no UTF-8 lead byte";
    }
    if (i + static_cast<std::size_t>(need) >= bytes.size()) {
      return "byte " + std::to_string(i) + ": a character cut short at the end";
    }
    for (int k = 1; k <= need; ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
      if ((c & 0xC0) != 0x80) return "byte " + std::to_string(i) + ": a broken sequence";
      cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < least) return "byte " + std::to_string(i) + ": an overlong form";
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
      return "byte " + std::to_string(i) + ": no character";
    }
    if (platform::UnicodeToCp437(cp) < 0) {
      return "byte " + std::to_string(i) + ": U+" + std::to_string(static_cast<unsigned>(cp)) +
             " has no CP437 form";
    }
    i += static_cast<std::size_t>(need) + 1;
  }
  return "";
}

// The door's local screen as its sysop's console shows it, read with the
// platform's viewer without a terminal: each Pump hands the viewer what has
// arrived (its keyboard is always "ready" and detaches at the second look,
// so Run takes one pass and returns).
class LocalScreen {
 public:
  bool Attach(const std::string& socket_path) {
    fd_ = platform::ConnectSocket(socket_path);
    if (fd_ < 0) return false;
    viewer_.emplace(fd_);
    platform::Frame greeting;
    return viewer_->Hello("e2e") && viewer_->Greeting(10, greeting) &&
           greeting.type == platform::frame_type::kWelcome;
  }
  // Takes in every frame waiting now. False once the console has gone.
  bool Pump() {
    if (!viewer_ || gone_) return false;
    for (int pass = 0; pass < 64; ++pass) {
      pollfd p{fd_, POLLIN, 0};
      const bool waiting = ::poll(&p, 1, 0) > 0;
      OnePass keyboard;
      platform::HeadlessPresenter presenter;
      const auto outcome = viewer_->Run(presenter, keyboard, kDetach);
      if (outcome.end != platform::ConsoleViewer::End::kDetached) {
        gone_ = true;
        return false;
      }
      if (!waiting) break;
    }
    return true;
  }
  const platform::TextScreen& Screen() const { return viewer_->Screen(); }

 private:
  static constexpr const char* kDetach = "\x1D";
  class OnePass final : public platform::Keyboard {
   public:
    OnePass() : fd_(::eventfd(1, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~OnePass() override { ::close(fd_); }
    std::string ReadKey() override { return looks_++ == 0 ? "" : kDetach; }
    int PollFd() const override { return fd_; }

   private:
    int fd_;
    int looks_ = 0;
  };

  int fd_ = -1;
  bool gone_ = false;
  std::optional<platform::ConsoleViewer> viewer_;
};

// The caller's rows 1-23 against the door's, cells and cursor; "" when alike.
std::string Differences(const platform::TextScreen& caller, const platform::TextScreen& local) {
  std::string out = ScreenDifferences(caller, local, 1, 23);
  if (caller.CursorRow() != local.CursorRow() || caller.CursorCol() != local.CursorCol()) {
    out += "cursor: caller " + std::to_string(caller.CursorRow()) + "," +
           std::to_string(caller.CursorCol()) + ", door " + std::to_string(local.CursorRow()) +
           "," + std::to_string(local.CursorCol()) + "\n";
  }
  return out;
}

class Utf8Visit {
 public:
  explicit Utf8Visit(const DoorDirectory& dir) : dir_(dir), run_(dir, Options()) {}

  SocketRun& Run() { return run_; }
  LocalScreen& Local() { return local_; }

  // Reads the caller's line and the door's console until `done`.
  bool Until(const std::function<bool()>& done, double seconds = 30) {
    const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    for (;;) {
      local_.Pump();
      if (done()) return true;
      if (Clock::now() >= end) return false;
      run_.ReadUntil(done, 0.05);
    }
  }
  bool Attach() {
    const std::string socket = dir_.File("LTNODE1.SOCK");
    return Until([&] { return dir_.Has("LTNODE1.SOCK"); }) && local_.Attach(socket);
  }
  bool Caller(const std::string& text, int row = 0) {
    return Until([&] { return DoorRun::Shows(run_.Screen(), text, row); });
  }
  // Both screens stand alike (the door's copy may come later than the
  // caller's bytes): "" then, else the differences as they last stood.
  std::string Compare(const std::string& where) {
    const bool same = Until([&] { return Differences(run_.Screen(), local_.Screen()).empty(); });
    std::string fault = Utf8Fault(run_.Bytes());
    if (!fault.empty()) fault = where + ": the caller's bytes: " + fault + "\n";
    if (!same) {
      fault += where + ": the caller's screen is not the door's\n" +
               Differences(run_.Screen(), local_.Screen()) + "caller:\n" + run_.Screen().DumpText() +
               "door:\n" + local_.Screen().DumpText();
    }
    return fault;
  }

 private:
  static SocketRunOptions Options() {
    SocketRunOptions o;
    o.utf8_terminal = true;
    return o;
  }
  const DoorDirectory& dir_;
  SocketRun run_;
  LocalScreen local_;
};

// The first difference ends the visit: one report, not one for each screen.
#define ASSERT_NO_DIFFERENCE(visit, where)      \
  do {                                          \
    const std::string fault = (visit).Compare(where); \
    ASSERT_TRUE(fault.empty()) << fault;        \
  } while (0)

TEST(Utf8Screen, AUtf8CallersScreenIsTheDoorsLocalScreenThroughoutAVisit) {
  DoorDirectory dir;
  dir.config.drop_file = "DOOR32.SYS";
  dir.WriteConfig();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  Utf8Visit visit(dir);
  SocketRun& run = visit.Run();
  ASSERT_TRUE(visit.Attach()) << run.Screen().DumpText();

  ASSERT_TRUE(visit.Caller("Press Any Key", 23)) << run.Screen().DumpText();
  // Nothing of the start-up detection (its probe character reached the
  // caller's screen only) is left on it.
  ASSERT_NO_DIFFERENCE(visit, "title");

  const auto shows = [&](const char* text, int row) {
    return [&run, text, row] { return DoorRun::Shows(run.Screen(), text, row); };
  };
  ASSERT_TRUE(run.SendUntil("\r", [&] { return !DoorRun::Shows(run.Screen(), "Press Any Key", 23); }));
  ASSERT_TRUE(run.SendUntil(" ", shows("to choose", 0))) << run.Screen().DumpText();
  ASSERT_NO_DIFFERENCE(visit, "menu");

  run.Send("1");
  ASSERT_TRUE(visit.Caller("]edraw", 19)) << run.Screen().DumpText();
  ASSERT_NO_DIFFERENCE(visit, "board");
  // Key by key on the board: a move of the highlight or a letter typed,
  // each seen alike on both sides with the cursor on the cell.
  const std::string keys = PerfectKeys(dir.Puzzle(local.tm_mday));
  std::size_t k = 0;
  for (; k < keys.size() && k < 16; ++k) {
    const platform::TextScreen before = run.Screen();
    run.Send(std::string(1, keys[k]));
    ASSERT_TRUE(visit.Until([&] { return !ScreenDifferences(before, run.Screen(), 1, 23).empty() ||
                                         before.CursorRow() != run.Screen().CursorRow() ||
                                         before.CursorCol() != run.Screen().CursorCol(); }))
        << "key " << k << " '" << keys[k] << "' changed nothing\n" << run.Screen().DumpText();
    ASSERT_NO_DIFFERENCE(visit, "board key " + std::to_string(k));
  }
  run.Send(keys.substr(k));
  ASSERT_TRUE(visit.Caller("You Score ", 19)) << run.Screen().DumpText();
  // Row 22 holds the minutes used: one figure, written to both sides.
  ASSERT_NO_DIFFERENCE(visit, "score");

  ASSERT_TRUE(run.SendUntil(" ", shows("[Y]es / [N]o", 19))) << run.Screen().DumpText();
  if (DoorRun::Shows(run.Screen(), "Check For", 19)) {
    run.Send("n");
    ASSERT_TRUE(visit.Caller("Game Over", 19)) << run.Screen().DumpText();
  }
  ASSERT_NO_DIFFERENCE(visit, "game over");
  run.Send("y");
  ASSERT_TRUE(visit.Caller("Press any key to continue...", 21)) << run.Screen().DumpText();
  ASSERT_NO_DIFFERENCE(visit, "score board");
  run.Send(" ");
  EXPECT_EQ(run.Wait(20), 0);
  EXPECT_EQ(Utf8Fault(run.Bytes()), "");
}

}  // namespace
}  // namespace lt::e2e
