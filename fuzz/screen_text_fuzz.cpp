// Fuzz target: the screen-library text format (colour, blank-run and
// position commands, "@" tokens) as the door draws it on both screens and as
// the setup program draws it on its own. The fuzzer's bytes are one screen's
// text, stored as screen 1 of a library. Invariants: neither drawing fails;
// the setup program's drawing never moves the cursor; for a text that stays
// inside one screen row the caller's terminal shows what the sysop's screen
// shows, cell for cell.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/screen_library.h"
#include "doorkit/program_end.h"
#include "fuzz/fuzz_support.h"
#include "platform/ansi_console.h"
#include "platform/text_screen.h"
#include "draw/screen_draw.h"
#include "tests/support/test_door.h"

namespace {

lt::platform::TextScreen CallerScreen(const std::string& bytes) {
  lt::platform::TextScreen screen;
  lt::platform::AnsiConsole console(screen, {lt::platform::AnsiConsole::Profile::kTerminal, false});
  console.Write(bytes);
  return screen;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lt::fuzz::EnterWorkDir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = lt::fuzz::Bytes(data, size);
  if (text.size() > lt::common::kMaxScreenTextLength) return 0;
  const lt::fuzz::DescriptorWatch descriptors;
  lt::fuzz::PutFile("LETRTIDE.SLB", lt::common::BuildLibrary({{1, "FUZZ", std::string(text)}}));

  lt::test::TestDoor t;
  t.door.BbsName = "Fuzz Board";
  t.door.SysopName = "Sys Op";
  t.door.BbsType = "Generic";
  t.door.Comment = "A comment";
  t.door.GameVersion = "1.0";
  try {
    t.door.ShowScreen(1, 1);
  } catch (const lt::doorkit::ProgramEnd&) {
    LT_FUZZ_CHECK(!"drawing a screen ended the visit");
  }

  // Plain text and tokens on the first row only: no commands, no control
  // bytes, short enough that no token's value can reach the row's end.
  bool one_row = text.size() <= 40;
  for (const char c : text) one_row = one_row && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
  if (one_row) {
    const lt::platform::TextScreen caller = CallerScreen(t.line.Sent());
    for (int col = 1; col <= lt::platform::TextScreen::kCols; ++col) {
      LT_FUZZ_CHECK(caller.At(1, col) == t.screen.At(1, col));
    }
  }

  lt::platform::TextScreen setup_screen;
  setup_screen.MoveCursor(12, 40);
  lt::draw::ShowSetupScreen(setup_screen, "LETRTIDE.SLB", 1, false);
  LT_FUZZ_CHECK(setup_screen.CursorRow() == 12 && setup_screen.CursorCol() == 40);
  descriptors.Check();
  return 0;
}
