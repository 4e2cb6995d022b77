#include "setup/save_question.h"

#include "platform/files/basic_error.h"
#include "platform/files/files.h"
#include "sysopkit/keys.h"

namespace lt::setup {

void AskToSave(sysopkit::FullScreenConsole& console, const common::SetupFields& fields) {
  console.ShowHelp(kSaveQuestionScreen);
  for (;;) {
    const int k = console.ReadKey();
    if (k == 'Y' || k == 'y') break;
    if (k == 'N' || k == 'n') {
      console.ClearScreen();
      throw sysopkit::ProgramEnd{false};
    }
    if (k == sysopkit::key::kEsc) return;
  }

  console.ShowHelp(kWritingScreen);
  try {
    // Written whole beside the old file and renamed into its place: a door
    // starting meanwhile reads either the old file or the new one.
    platform::WriteFileAtomic(common::kConfigFileName, common::WriteConfigText(fields));
  } catch (const platform::BasicError&) {
    console.PrintAt(21, 19, "LETRTIDE.CFG could not be written. Press a key.", 0x0F);
    console.ReadKey();
    return;
  }
  console.PrintAt(21, 27, "Configuration file written.", 0x07);
  console.PauseTicks(54);
  console.ShowScreen(kLastScreen, true);
  throw sysopkit::ProgramEnd{true};
}

}  // namespace lt::setup
