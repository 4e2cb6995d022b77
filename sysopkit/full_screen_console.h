#pragma once
// What the sysop's full-screen programs (LT_SETUP, LT_EDIT) do with the PC
// they run on: library screens drawn with direct writes, text printed at a
// row and column in a colour, saved and restored rectangles, rectangles
// cleared by scrolling them blank, one key read at a time, and pauses counted
// in clock ticks.
//
// The program's end is an exception (ProgramEnd) thrown from here or from the
// program's screens, caught by its run (RunSetup, RunEditor): the screen
// library missing, a library that cannot be opened, or a termination signal
// while waiting for a key.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine.h"
#include "platform/screen/text_screen.h"

namespace lt::sysopkit {

inline constexpr const char* kBaseName = "LETRTIDE";
inline constexpr const char* kLibraryName = "LETRTIDE.SLB";
// The PC's clock ticks 18.2065 times a second: 54 ticks are about 3 seconds.
inline constexpr double kTicksPerSecond = 18.2065;

// Ends the program. `keep_screen`: what the screen shows is meant to stay in
// view after the program has ended (the last screen, the missing-library
// message).
struct ProgramEnd {
  bool keep_screen = false;
};

// The help area of every setup and editor screen.
inline constexpr int kHelpTop = 18, kHelpLeft = 4, kHelpBottom = 22, kHelpRight = 77;

class FullScreenConsole {
 public:
  explicit FullScreenConsole(platform::Machine& machine, std::string library_path = kLibraryName)
      : machine_(machine), library_(std::move(library_path)) {}

  platform::TextScreen& screen() { return machine_.screen; }

  // Draws screen n of the library (clearing the screen in 7 on 0 first when
  // `clear`). A missing library shows its message and ends the program; a
  // library that cannot be opened ends it without a message. A screen the
  // library does not hold (or holds damaged) draws nothing.
  void ShowScreen(int n, bool clear);
  // Clears the help area and draws screen n there.
  void ShowHelp(int n);

  void PrintAt(int row, int col, std::string_view text, std::uint8_t attr);
  // Blanks a rectangle (inclusive) by scrolling it, blanks in 7 on 0.
  void ClearArea(int top, int left, int bottom, int right);
  void ClearHelpArea() { ClearArea(kHelpTop, kHelpLeft, kHelpBottom, kHelpRight); }
  // Colours 7 on 0, the whole screen cleared, the cursor at the top left.
  void ClearScreen();

  platform::Region Save(int top, int left, int bottom, int right) const;
  void Restore(const platform::Region& region);

  // Waits for one key (never spinning) and returns its number (keys.h).
  // A termination signal ends the program.
  int ReadKey();
  // Rings the terminal's bell once.
  void Bell();
  // Waits `ticks` clock ticks; keys typed meanwhile stay unread.
  void PauseTicks(int ticks);

 private:
  platform::Machine& machine_;
  std::string library_;
};

}  // namespace lt::sysopkit
