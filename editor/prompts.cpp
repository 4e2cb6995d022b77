// Questions and messages in the help area.

#include "editor/prompts.h"

#include "editor/edit_screens.h"

namespace lt::editor {

namespace {

constexpr std::uint8_t kQuestion = 0x0E;  // yellow on black
constexpr std::uint8_t kMessage = 0x0F;
constexpr std::size_t kWidth = sysopkit::kHelpRight - sysopkit::kHelpLeft + 1;

// Only cuts: a shorter line comes back as it is, unpadded, so the area has to be drawn or cleared
// before the lines are printed.
std::string Cut(const std::string& s) { return s.substr(0, kWidth); }

}  // namespace

bool Confirm(sysopkit::FullScreenConsole& console, const std::string& line1, const std::string& line2) {
  console.ShowHelp(screen::kEditConfirm);
  console.PrintAt(sysopkit::kHelpTop, sysopkit::kHelpLeft, Cut(line1), kQuestion);
  if (!line2.empty()) console.PrintAt(sysopkit::kHelpTop + 1, sysopkit::kHelpLeft, Cut(line2), kQuestion);
  const int k = console.ReadKey();
  return k == 'Y' || k == 'y';
}

void Tell(sysopkit::FullScreenConsole& console, const std::string& line1, const std::string& line2) {
  console.ClearHelpArea();
  console.PrintAt(sysopkit::kHelpTop, sysopkit::kHelpLeft, Cut(line1), kMessage);
  if (!line2.empty()) console.PrintAt(sysopkit::kHelpTop + 1, sysopkit::kHelpLeft, Cut(line2), kMessage);
  console.PrintAt(sysopkit::kHelpBottom, sysopkit::kHelpLeft, "Press a key.", 0x07);
  console.ReadKey();
}

}  // namespace lt::editor
