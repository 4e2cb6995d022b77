#include "platform/terminal/terminal_console.h"

// The one place that talks curses. The wide-character interface is needed to
// draw the CP437 glyphs; it must be asked for before the header is read.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <fcntl.h>
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <string>
#include <vector>

#include "platform/screen/cp437.h"
#include "platform/terminal/key_codes.h"

// curses.h defines these as macros; the model's names must not collide.
#undef lines
#undef columns

namespace lt::platform {

// key_codes.h repeats the curses key numbers so that its tables need no curses
// header; they must agree with this curses.
static_assert(curses_key::kDown == KEY_DOWN && curses_key::kUp == KEY_UP);
static_assert(curses_key::kLeft == KEY_LEFT && curses_key::kRight == KEY_RIGHT);
static_assert(curses_key::kHome == KEY_HOME && curses_key::kBackspace == KEY_BACKSPACE);
static_assert(curses_key::kF0 == KEY_F0 && curses_key::F(12) == KEY_F(12));
static_assert(curses_key::kDc == KEY_DC && curses_key::kIc == KEY_IC);
static_assert(curses_key::kSf == KEY_SF && curses_key::kSr == KEY_SR);
static_assert(curses_key::kNpage == KEY_NPAGE && curses_key::kPpage == KEY_PPAGE);
static_assert(curses_key::kEnter == KEY_ENTER && curses_key::kBtab == KEY_BTAB);
static_assert(curses_key::kA1 == KEY_A1 && curses_key::kA3 == KEY_A3 && curses_key::kB2 == KEY_B2 &&
              curses_key::kC1 == KEY_C1 && curses_key::kC3 == KEY_C3);
static_assert(curses_key::kEnd == KEY_END && curses_key::kSdc == KEY_SDC);
static_assert(curses_key::kSend == KEY_SEND && curses_key::kShome == KEY_SHOME);
static_assert(curses_key::kSic == KEY_SIC && curses_key::kSleft == KEY_SLEFT);
static_assert(curses_key::kSnext == KEY_SNEXT && curses_key::kSprevious == KEY_SPREVIOUS);
static_assert(curses_key::kSright == KEY_SRIGHT && curses_key::kMax == KEY_MAX);

namespace {

// How the terminal shows the PC's colours.
enum class ColourMode { kNone, kEight, kSixteen };

// PC colour numbers (1 blue, 4 red, ...) to curses' (1 red, 4 blue, ...).
constexpr std::array<short, 8> kCursesColour = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};

// The pair of a foreground and background. Pair 0 is the terminal's fixed
// default, which is made light grey on black; the XOR gives that combination
// number 0 and keeps every other one distinct.
short PairNumber(ColourMode mode, int fg, int bg) {
  if (mode == ColourMode::kSixteen) return static_cast<short>((bg * 16 + fg) ^ 7);
  return static_cast<short>((bg * 8 + (fg & 7)) ^ 7);
}

// A plain-ASCII stand-in for a glyph, for a terminal whose character set is
// not UTF-8.
wchar_t AsciiStandIn(char32_t glyph) {
  if (glyph >= 0x20 && glyph < 0x7F) return static_cast<wchar_t>(glyph);
  if (glyph == 0x2500 || glyph == 0x2550) return L'-';
  if (glyph == 0x2502 || glyph == 0x2551) return L'|';
  if (glyph > 0x2500 && glyph < 0x2580) return L'+';
  if (glyph >= 0x2580 && glyph < 0x25A0) return L'#';
  if (glyph == 0x00A0) return L' ';
  return L'?';
}

bool CodesetIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// The glyphs need a UTF-8 character set. A locale the sysop chose is kept;
// with none chosen (the C locale, as under many service managers) C.UTF-8 is
// taken, since terminals today are UTF-8.
bool PrepareLocale() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  if (current != nullptr &&
      (std::strcmp(current, "C") == 0 || std::strcmp(current, "POSIX") == 0)) {
    const char* chosen = std::setlocale(LC_CTYPE, "");
    if (chosen == nullptr || !CodesetIsUtf8()) {
      if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C");
    }
  }
  return CodesetIsUtf8();
}

TerminalConsole::Impl* g_active = nullptr;
std::terminate_handler g_previous_terminate = nullptr;

// Where tputs_sp puts the bytes of a capability (see SendCapability).
std::string* g_capability_bytes = nullptr;
int CollectCapabilityByte(SCREEN*, int ch) {
  if (g_capability_bytes != nullptr) g_capability_bytes->push_back(static_cast<char>(ch));
  return ch;
}

}  // namespace

struct TerminalConsole::Impl {
  SCREEN* screen = nullptr;
  std::FILE* in = nullptr;
  std::FILE* out = nullptr;
  int in_fd = -1;
  int out_fd = -1;
  int ready_fd = -1;  // always readable: keys are waiting in `pending`
  bool open = false;
  bool input_gone = false;  // the terminal hung up: no key can come any more
  bool utf8 = true;
  ColourMode colours = ColourMode::kNone;
  bool full_redraw = true;
  int cursor_mode = -1;                      // what curs_set was last given
  const char* set_cursor_style = nullptr;    // terminfo Ss, when the terminal has it
  const char* reset_cursor_style = nullptr;  // terminfo Se
  int cursor_style = -1;
  unsigned bells_rung = 0;
  std::deque<std::string> pending;

  bool OpenStreams(int in_fd, int out_fd);
  void CloseStreams();
  bool StartCurses(const char* term);
  void SetUpColours();
  void FindCursorStyle();
  void Close();
  void CheckSize();
  void DrawRow(const TextScreen& model, int row, int cols);
  void ShowCursor(const TextScreen& model);
  void Drain();
  bool HungUp() const;
  void SendCapability(const char* capability) const;
};

void TerminalConsole::Impl::Close() {
  if (!open) return;
  open = false;
  set_term(screen);
  if (reset_cursor_style != nullptr && cursor_style >= 0) SendCapability(reset_cursor_style);
  curs_set(1);
  endwin();
  delscreen(screen);
  screen = nullptr;
  std::fclose(in);
  std::fclose(out);
  in = out = nullptr;
  in_fd = out_fd = -1;
  if (ready_fd >= 0) ::close(ready_fd);
  ready_fd = -1;
  pending.clear();
  if (g_active == this) g_active = nullptr;
}

// A resize seen only by the size of the terminal (while no key is being read,
// curses has not yet taken notice of it).
void TerminalConsole::Impl::CheckSize() {
  winsize size{};
  if (::ioctl(out_fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  if (size.ws_row != LINES || size.ws_col != COLS) {
    resize_term(size.ws_row, size.ws_col);
    full_redraw = true;
  }
}

void TerminalConsole::Impl::DrawRow(const TextScreen& model, int row, int cols) {
  std::array<cchar_t, TextScreen::kCols> cells{};
  for (int col = 1; col <= cols; ++col) {
    const Cell cell = model.At(row, col);
    const int fg = cell.attr & 0x0F;
    const int bg = (cell.attr >> 4) & 0x07;
    const bool blink = (cell.attr & 0x80) != 0;
    char32_t glyph = Cp437ToUnicode(cell.ch);
    attr_t attrs = blink ? A_BLINK : A_NORMAL;
    short pair = 0;
    switch (colours) {
      case ColourMode::kSixteen:
        pair = PairNumber(colours, fg, bg);
        break;
      case ColourMode::kEight:
        pair = PairNumber(colours, fg, bg);
        if (fg >= 8) attrs |= A_BOLD;
        break;
      case ColourMode::kNone:
        // As a monochrome adapter shows it: a light background is reverse
        // video, a bright foreground bold, dark grey dim, and a foreground
        // equal to the background invisible.
        if (bg != 0) attrs |= A_REVERSE;
        if (fg >= 8) attrs |= fg == 8 ? A_DIM : A_BOLD;
        if (fg == bg) glyph = U' ';
        break;
    }
    wchar_t text[2] = {utf8 ? static_cast<wchar_t>(glyph) : AsciiStandIn(glyph), L'\0'};
    setcchar(&cells[static_cast<std::size_t>(col - 1)], text, attrs, pair, nullptr);
  }
  mvwadd_wchnstr(stdscr, row - 1, 0, cells.data(), cols);
}

void TerminalConsole::Impl::ShowCursor(const TextScreen& model) {
  const int row = model.CursorRow();
  const int col = model.CursorCol();
  const bool inside = row >= 1 && row <= LINES && col >= 1 && col <= COLS;
  const bool tall = model.Shape().Height() >= 4;
  const int mode = model.CursorVisible() && inside ? (tall ? 2 : 1) : 0;
  if (mode != cursor_mode) {
    if (curs_set(mode) == ERR && mode == 2) curs_set(1);
    cursor_mode = mode;
  }
  // Where the terminal can change the cursor's shape, a tall cursor is a
  // block and the usual one an underline (both blinking, as on the PC).
  if (mode != 0 && set_cursor_style != nullptr) {
    const int style = tall ? 1 : 3;
    if (style != cursor_style) {
      SendCapability(tiparm(set_cursor_style, style));
      cursor_style = style;
    }
  }
  if (inside) wmove(stdscr, row - 1, col - 1);
}

// A terminfo string curses has no call for (the cursor style), written to
// this terminal at once. Not putp: that writes to the process's stdout
// through stdio, which need not be this terminal and holds the bytes back in
// its buffer. Curses has flushed its own output by now (curs_set flushes, and
// the screen itself goes out only with the refresh that follows).
void TerminalConsole::Impl::SendCapability(const char* capability) const {
  if (capability == nullptr) return;
  std::string bytes;
  g_capability_bytes = &bytes;
  tputs_sp(screen, capability, 1, CollectCapabilityByte);
  g_capability_bytes = nullptr;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(out_fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // a terminal that has gone: nothing to show it on
    done += static_cast<std::size_t>(n);
  }
}

void TerminalConsole::Impl::Drain() {
  // Everything the terminal has ready, read back to back, so that Esc and the
  // key after it are decoded together. Bounded, so that a flood of input
  // cannot hold the program here.
  std::vector<TermInput> inputs;
  for (int n = 0; n < 4096; ++n) {
    wint_t ch = 0;
    const int rc = wget_wch(stdscr, &ch);
    if (rc == ERR) break;
    if (rc == KEY_CODE_YES) {
      const int key = static_cast<int>(ch);
      if (key == KEY_RESIZE) {
        full_redraw = true;
        continue;
      }
      std::string name;
      if (key > KEY_MAX) {
        const char* key_name = keyname(key);
        if (key_name != nullptr) name = key_name;
      }
      inputs.push_back(TermInput::Key(key, std::move(name)));
    } else {
      inputs.push_back(TermInput::Char(static_cast<char32_t>(ch)));
    }
  }
  for (std::string& key : DecodeKeys(inputs)) pending.push_back(std::move(key));
  // A terminal that has hung up stays readable for poll() but never yields a
  // key: it must not be watched any more, or every wait would return at once.
  if (inputs.empty() && HungUp()) input_gone = true;
}

bool TerminalConsole::Impl::HungUp() const {
  pollfd p{in_fd, POLLIN, 0};
  int rc;
  do {
    rc = ::poll(&p, 1, 0);
  } while (rc < 0 && errno == EINTR);
  return rc > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// The door's own descriptors for the terminal (its streams for curses) and
// the always-readable eventfd; false, with nothing left open, when one is
// refused.
bool TerminalConsole::Impl::OpenStreams(int given_in, int given_out) {
  in_fd = ::fcntl(given_in, F_DUPFD_CLOEXEC, 3);
  out_fd = ::fcntl(given_out, F_DUPFD_CLOEXEC, 3);
  if (in_fd >= 0) in = ::fdopen(in_fd, "r");
  if (out_fd >= 0) out = ::fdopen(out_fd, "w");
  ready_fd = ::eventfd(1, EFD_CLOEXEC | EFD_NONBLOCK);
  if (in != nullptr && out != nullptr && ready_fd >= 0) return true;
  CloseStreams();
  return false;
}

void TerminalConsole::Impl::CloseStreams() {
  if (in != nullptr) {
    std::fclose(in);
  } else if (in_fd >= 0) {
    ::close(in_fd);
  }
  if (out != nullptr) {
    std::fclose(out);
  } else if (out_fd >= 0) {
    ::close(out_fd);
  }
  if (ready_fd >= 0) ::close(ready_fd);
  in = out = nullptr;
  in_fd = out_fd = ready_fd = -1;
}

// Curses on the streams, keys raw and unechoed, reads never waiting.
bool TerminalConsole::Impl::StartCurses(const char* term) {
  screen = newterm(term, out, in);
  if (screen == nullptr) return false;
  set_term(screen);
  open = true;
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  set_escdelay(100);
  return true;
}

// Sixteen or eight colours when the terminal has pairs enough for every
// foreground on every background; a pair for each.
void TerminalConsole::Impl::SetUpColours() {
  if (has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS >= 128) {
      colours = ColourMode::kSixteen;
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
      colours = ColourMode::kEight;
    }
  }
  if (colours == ColourMode::kNone) return;
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  const int fgs = colours == ColourMode::kSixteen ? 16 : 8;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < fgs; ++fg) {
      const short pair = PairNumber(colours, fg, bg);
      if (pair == 0) continue;
      const short fore = static_cast<short>(kCursesColour[fg & 7] + (fg >= 8 ? 8 : 0));
      init_pair(pair, fore, kCursesColour[static_cast<std::size_t>(bg)]);
    }
  }
}

// The terminal's cursor-shape capabilities (terminfo Ss and Se), when it has them.
void TerminalConsole::Impl::FindCursorStyle() {
  char ss[] = "Ss";
  char se[] = "Se";
  const char* style = tigetstr(ss);
  if (style == nullptr || style == reinterpret_cast<char*>(-1)) return;
  set_cursor_style = style;
  const char* reset = tigetstr(se);
  if (reset != nullptr && reset != reinterpret_cast<char*>(-1)) reset_cursor_style = reset;
}

namespace {

// Puts the terminal back also when the program leaves without unwinding.
void InstallEndHooks() {
  static bool hooks_installed = false;
  if (hooks_installed) return;
  hooks_installed = true;
  std::atexit([] {
    if (g_active != nullptr) g_active->Close();
  });
  g_previous_terminate = std::set_terminate([] {
    if (g_active != nullptr) g_active->Close();
    if (g_previous_terminate != nullptr) g_previous_terminate();
    std::abort();
  });
}

}  // namespace

std::unique_ptr<TerminalConsole> TerminalConsole::Open(int in_fd, int out_fd) {
  if (g_active != nullptr) return nullptr;
  if (::isatty(in_fd) != 1 || ::isatty(out_fd) != 1) return nullptr;
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return nullptr;

  auto impl = std::make_unique<Impl>();
  impl->utf8 = PrepareLocale();
  if (!impl->OpenStreams(in_fd, out_fd)) return nullptr;
  if (!impl->StartCurses(term)) {
    impl->CloseStreams();
    return nullptr;
  }
  impl->SetUpColours();
  impl->FindCursorStyle();

  g_active = impl.get();
  InstallEndHooks();
  return std::unique_ptr<TerminalConsole>(new TerminalConsole(std::move(impl)));
}

TerminalConsole::TerminalConsole(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TerminalConsole::~TerminalConsole() { Close(); }

void TerminalConsole::Close() { impl_->Close(); }

bool TerminalConsole::HasColour() const { return impl_->colours != ColourMode::kNone; }

int TerminalConsole::PollFd() const {
  if (!impl_->open) return -1;
  if (!impl_->pending.empty()) return impl_->ready_fd;
  return impl_->input_gone ? -1 : impl_->in_fd;
}

void TerminalConsole::Present(TextScreen& screen) {
  Impl& im = *impl_;
  if (!im.open) {
    screen.ClearDirty();
    return;
  }
  set_term(im.screen);
  im.CheckSize();
  const int rows = std::min(TextScreen::kRows, LINES);
  const int cols = std::min(TextScreen::kCols, COLS);
  if (im.full_redraw) {
    werase(stdscr);
    clearok(stdscr, TRUE);
  }
  for (int row = 1; row <= rows; ++row) {
    if (im.full_redraw || screen.RowDirty(row)) im.DrawRow(screen, row, cols);
  }
  im.full_redraw = false;
  screen.ClearDirty();
  im.ShowCursor(screen);
  wrefresh(stdscr);

  // One ring for every bell not rung yet; a burst is capped so that a flood
  // of bells cannot keep the terminal busy.
  const unsigned count = screen.BellCount();
  const unsigned unrung = std::min(count - im.bells_rung, 16u);
  im.bells_rung = count;
  for (unsigned i = 0; i < unrung; ++i) beep();
}

std::string TerminalConsole::ReadKey() {
  Impl& im = *impl_;
  if (!im.open) return {};
  if (im.pending.empty() && !im.input_gone) {
    set_term(im.screen);
    im.Drain();
  }
  if (im.pending.empty()) return {};
  std::string key = std::move(im.pending.front());
  im.pending.pop_front();
  return key;
}

}  // namespace lt::platform
