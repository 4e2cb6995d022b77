#pragma once
// Turns a library text back into a screen source that compiles to the same
// bytes: commands become markup, position commands start new source lines
// (left implied where the next line would start there anyway), and whatever
// the markup cannot say (unknown commands, positions off the screen, text
// past column 80, a cut-off command at the end) is kept as {raw ...}.

#include <string>
#include <string_view>

#include "common/screen_source.h"

namespace lt::tools {

struct DecompiledScreen {
  std::string file_name;  // "NNN-words.scr"
  std::string source;
  // Empty when the source compiles back to the identical text; otherwise why
  // not (for instance a byte FFh, which the compiler refuses).
  std::string problem;
  // The readable form did not compile back, so the whole text was written as
  // one {raw ...} (a fault of the dumper; kept so that no screen is lost).
  bool raw_fallback = false;
};

// `name` is the stored name (padding may be included); `origin` is named in
// the source's first comment line.
DecompiledScreen DecompileScreen(int number, std::string_view name, std::string_view text,
                                 common::ScreenProgram program, std::string_view origin);

}  // namespace lt::tools
