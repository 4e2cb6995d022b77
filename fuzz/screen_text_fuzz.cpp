// Fuzz target: the screen-library text format (colour, blank-run and
// position commands, "@" tokens) as the door draws it on both screens and as
// the setup program draws it on its own. The fuzzer's bytes are one screen's
// text, stored as screen 1 of a library. Invariants: the lexer of the format
// cuts the text into pieces that follow one another without gap or overlap,
// in both dialects, and a token field is as wide as its token (ADJ aside);
// neither drawing fails;
// the setup program's drawing never moves the cursor; for a text that stays
// inside one screen row the caller's terminal shows what the sysop's screen
// shows, cell for cell.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/screen_library.h"
#include "common/screen_text.h"
#include "doorkit/program_end.h"
#include "draw/screen_draw.h"
#include "fuzz/fuzz_support.h"
#include "platform/screen/ansi_console.h"
#include "platform/screen/text_screen.h"
#include "tests/support/test_door.h"

namespace {

lt::platform::TextScreen CallerScreen(const std::string& bytes) {
  lt::platform::TextScreen screen;
  lt::platform::AnsiConsole console(screen, {lt::platform::AnsiConsole::Profile::kTerminal, false});
  console.Write(bytes);
  return screen;
}

void CheckPieces(std::string_view text, lt::common::ScreenDialect dialect) {
  using Kind = lt::common::ScreenPiece::Kind;
  lt::common::ScreenTextLexer lexer(text, dialect);
  std::size_t at = 0;
  while (const std::optional<lt::common::ScreenPiece> piece = lexer.Next()) {
    LT_FUZZ_CHECK(!piece->bytes.empty());
    LT_FUZZ_CHECK(piece->bytes.data() == text.data() + at);
    at += piece->bytes.size();
    LT_FUZZ_CHECK(at <= text.size());
    if (piece->kind == Kind::kToken) {
      LT_FUZZ_CHECK(dialect == lt::common::ScreenDialect::kDoor);
      const auto which = lt::common::FindScreenToken(piece->bytes);
      if (which != lt::common::ScreenToken::kAdj) {
        LT_FUZZ_CHECK(lt::common::ScreenTokenField(piece->bytes, which, "Fuzz Board").size() ==
                      piece->bytes.size());
      }
    }
    if (piece->kind == Kind::kCut) LT_FUZZ_CHECK(at == text.size());
  }
  LT_FUZZ_CHECK(at == text.size());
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
  CheckPieces(text, lt::common::ScreenDialect::kDoor);
  CheckPieces(text, lt::common::ScreenDialect::kDirect);
  lt::fuzz::PutFile("LETRTIDE.SLB", lt::common::BuildLibrary({{1, "FUZZ", std::string(text)}}));

  lt::test::TestDoor t;
  t.door.Config.BbsName = "Fuzz Board";
  t.door.Config.SysopName = "Sys Op";
  t.door.Config.BbsType = "Generic";
  t.door.Config.Comment = "A comment";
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
