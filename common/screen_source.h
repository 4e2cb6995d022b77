#pragma once
// Screen sources: the readable form of one screen of the library, as sysops
// and we edit it (data/screens/README.md tells the format to its users).
//
//   NNN-words.scr      the number comes from the file name
//   # comment          header: comments, "name: ..." and "program: door|setup"
//   name: TITLE
//   program: door
//   ---                the rest is the body
//   {at 1,1}{yellow on blue}Text ...
//
// Each body line is drawn one row below the start of the line before it, at
// the same column, unless it begins with {at ROW,COL} (or {here}: no jump at
// all). A line that draws something gets a position command in front of its
// first item; an empty line only moves on a row. Markup in braces gives
// colours, positions, blank runs and raw bytes; characters are the Unicode
// glyphs of the PC character set; "@...@" are the door's tokens.

#include <stdexcept>
#include <string>
#include <string_view>

namespace lt::common {

enum class ScreenProgram { kDoor, kSetup };

struct CompiledScreen {
  int number = 0;
  std::string name;  // CP437, at most 20 bytes, without padding
  ScreenProgram program = ScreenProgram::kDoor;
  std::string text;  // the library text
};

// A refusal, with the place it was found (line and column counted from 1;
// 0 when the problem is the file as a whole).
class SourceError : public std::runtime_error {
 public:
  SourceError(int line, int column, const std::string& message)
      : std::runtime_error(message), line_(line), column_(column) {}
  int line() const { return line_; }
  int column() const { return column_; }

 private:
  int line_;
  int column_;
};

// The screen number of "NNN-words.scr" or "NNN.scr" (directories are
// ignored); throws SourceError when the name does not start that way or the
// number is outside 1..999.
int ScreenNumberFromFileName(std::string_view path);

// Compiles one source; `path` gives the number (and the default name).
CompiledScreen CompileScreenSource(std::string_view path, std::string_view source);

// The canonical name of PC colour 0..15 as the markup writes it.
std::string_view ColourName(int colour);

// How screen n of the shipped numbering is drawn: the setup program's and
// the data editor's screens (common/screen_numbers.h says whose each is) as
// setup screens, all others as the door's.
ScreenProgram ProgramOfScreen(int number);

}  // namespace lt::common
