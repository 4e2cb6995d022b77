#pragma once
// The data files a door's start-up reads, written for a test into the
// current directory (a ScopedTempDir):
//
//   WriteScreenLibrary()   LETRTIDE.SLB whose screen n (1..23) draws
//                          "SCREEN n" at row 2, column 1 in 7 on 0, so that a
//                          test sees which screen was shown (ScreenShown).
//   WriteConfig(...)       LETRTIDE.CFG, lines joined with CR LF.
//   DoorConfigLines()      the 13 lines of a plain single-node configuration
//                          with DOOR.SYS, node variable LT_TEST_NODE and the
//                          node table in the current directory.

#include <string>
#include <vector>

#include "platform/screen/text_screen.h"

namespace lt::test {

void WriteScreenLibrary(const std::string& path = "LETRTIDE.SLB");
// The number n when row 2 of the screen reads "SCREEN n", else 0.
int ScreenShown(const platform::TextScreen& screen);

std::vector<std::string> DoorConfigLines();
void WriteConfig(const std::vector<std::string>& lines, const std::string& path = "LETRTIDE.CFG");

}  // namespace lt::test
