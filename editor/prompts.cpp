// Questions and messages in the help area.

#include "editor/prompts.h"

#include "editor/edit_screens.h"

namespace lt::editor {

namespace {

// Prints one or two lines in the help area and waits for a single key. Neither function puts back
// what the area held, so the caller has to draw its own help again afterwards.
constexpr std::uint8_t kQuestion = 0x0E;  // yellow on black
constexpr std::uint8_t kMessage = 0x0F;
constexpr std::size_t kWidth = setup::kHelpRight - setup::kHelpLeft + 1;

// Only cuts: a shorter line comes back as it is, unpadded, so the area has to be drawn or cleared
// before the lines are printed.
std::string Cut(const std::string& s) { return s.substr(0, kWidth); }

}  // namespace

bool Confirm(setup::SetupConsole& console, const std::string& line1, const std::string& line2) {
  // Drawn before the question, which is then printed on top of it; the other way round the help
  // screen could cover the lines.
  console.ShowHelp(screen::kEditConfirm);
  console.PrintAt(setup::kHelpTop, setup::kHelpLeft, Cut(line1), kQuestion);
  if (!line2.empty()) console.PrintAt(setup::kHelpTop + 1, setup::kHelpLeft, Cut(line2), kQuestion);
  const int k = console.ReadKey();
  return k == 'Y' || k == 'y';
}

void Tell(setup::SetupConsole& console, const std::string& line1, const std::string& line2) {
  console.ClearHelpArea();
  console.PrintAt(setup::kHelpTop, setup::kHelpLeft, Cut(line1), kMessage);
  if (!line2.empty()) console.PrintAt(setup::kHelpTop + 1, setup::kHelpLeft, Cut(line2), kMessage);
  console.PrintAt(setup::kHelpBottom, setup::kHelpLeft, "Press a key.", 0x07);
  console.ReadKey();
}

}  // namespace lt::editor
