/*
 * Builds the screen library and configuration that a door test starts from, and reads back from
 * row 2 which numbered screen was drawn.
 */
#include "tests/support/door_files.h"

#include <cstdlib>

#include "common/screen_library.h"
#include "tests/support/temp_dir.h"

namespace lt::test {

void WriteScreenLibrary(const std::string& path) {
  std::vector<common::ScreenEntryData> screens;
  for (int n = 1; n <= 23; ++n) {
    // The literals are split because F and B are hex digits and would otherwise be taken into the
    // \x1B escape.
    std::string text = "\x1B" "F\x07\x1B" "B0\x1BP\x02\x01SCREEN " + std::to_string(n);
    screens.push_back({n, "SCREEN " + std::to_string(n), text});
  }
  WriteBytes(path, common::BuildLibrary(screens));
}

int ScreenShown(const platform::TextScreen& screen) {
  const std::string row = screen.RowText(2);
  if (row.rfind("SCREEN ", 0) != 0) return 0;
  // Past the 7 characters of "SCREEN ", atoi reads up to the first non-digit.
  return std::atoi(row.c_str() + 7);
}

std::vector<std::string> DoorConfigLines() {
  return {"Harbor Light BBS", "Mara Quill", "N",    "LOG", "Wildcat", "DOOR.SYS", "", "",
          "Welcome",          "LT_TEST_NODE", "",  "3",   "20"};
}

void WriteConfig(const std::vector<std::string>& lines, const std::string& path) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  WriteBytes(path, text);
}

}  // namespace lt::test
