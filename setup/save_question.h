#pragma once
// The question at the end of the form: write LETRTIDE.CFG ("Y"), leave without
// writing ("N"), or go back to the form (Esc). Other keys are not answers.

#include "common/config_file.h"
#include "common/screen_numbers.h"
#include "sysopkit/full_screen_console.h"

namespace lt::setup {

inline constexpr int kSaveQuestionScreen = common::screen::kSaveQuestion;
inline constexpr int kWritingScreen = common::screen::kWriting;
inline constexpr int kLastScreen = common::screen::kSetupDone;

// "Y": the 13 fields trimmed and written (field 4 as LOG / NOLOG), the written
// note, a pause of 54 ticks, screen 61 on a cleared screen, and the end of the
// program. "N": the screen cleared in 7 on 0 and the end of the program,
// nothing written. Returns only for Esc, or when the file could not be
// written (the old file is then as it was, and the sysop is told so).
void AskToSave(sysopkit::FullScreenConsole& console, const common::SetupFields& fields);

}  // namespace lt::setup
