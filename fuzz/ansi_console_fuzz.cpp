// Fuzz target: the ANSI interpreter that draws pictures on the local screen
// and decodes the caller's screen in the tests. Any bytes, in both profiles,
// with and without the text window. Invariants: the cursor stays on the
// screen, the window is never changed, and the same bytes written in small
// pieces draw the same screen as in one write (a sequence cut between writes
// is carried over).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/screen/ansi_console.h"
#include "platform/screen/text_screen.h"

using lt::platform::AnsiConsole;
using lt::platform::TextScreen;

namespace {

// Draws `bytes` in pieces of `piece` bytes (0: in one write).
TextScreen Draw(std::string_view bytes, std::size_t piece, AnsiConsole::Options options) {
  TextScreen screen;
  screen.SetWindow(1, 23);
  AnsiConsole console(screen, options);
  if (piece == 0) piece = bytes.size() + 1;
  for (std::size_t at = 0; at < bytes.size(); at += piece) console.Write(bytes.substr(at, piece));
  LT_FUZZ_CHECK(screen.CursorRow() >= 1 && screen.CursorRow() <= TextScreen::kRows);
  LT_FUZZ_CHECK(screen.CursorCol() >= 1 && screen.CursorCol() <= TextScreen::kCols);
  LT_FUZZ_CHECK(screen.WindowTop() == 1 && screen.WindowBottom() == 23);
  return screen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte picks the profile, the window and the size of the pieces.
  const std::uint8_t choice = data[0];
  const std::string_view bytes = lt::fuzz::Bytes(data + 1, size - 1);
  const AnsiConsole::Options options{
      (choice & 1) != 0 ? AnsiConsole::Profile::kTerminal : AnsiConsole::Profile::kPcConsole,
      (choice & 2) != 0};
  const std::size_t piece = (choice >> 2) + 1u;

  const TextScreen whole = Draw(bytes, 0, options);
  const TextScreen parts = Draw(bytes, piece, options);
  LT_FUZZ_CHECK(whole == parts);
  return 0;
}
