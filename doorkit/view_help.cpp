// Help texts: a run of library screens shown one after another inside the
// help frame (screen 18), with a prompt between pages (19) and after the
// last (20).

#include "common/screen_numbers.h"
#include "doorkit/door_kit.h"

namespace lt::doorkit {

namespace {

constexpr int kHelpFrame = common::screen::kHelpFrame;
constexpr int kNextPagePrompt = common::screen::kHelpMore;
constexpr int kLastPagePrompt = common::screen::kHelpEnd;

}  // namespace

void DoorKit::ViewHelp(int pages, int first) {
  LastProcedure = "ViewHelp";
  // The game's time figures are not on this screen; the game turns them on
  // again when it redraws its board.
  Time.TimeDisplayOn = 0;
  ShowScreen(kHelpFrame, 1);
  for (int k = 1; k <= pages; ++k) {
    ShowScreen(first + k - 1, 0);
    if (k == pages) break;
    ShowScreen(kNextPagePrompt, 0);
    GetKey(kFilterLettersDigits);
    if (InText == "A" || InText == "a") return;
    // The page area and the prompt row; the frame stays.
    ClearLine(4, 1, 21);
    ClearLine(23, 1, 23);
  }
  ShowScreen(kLastPagePrompt, 0);
  GetKey(kFilterLettersDigits);
  ClearLine(23, 26, 23);
}

}  // namespace lt::doorkit
