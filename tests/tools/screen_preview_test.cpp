// The compiler's preview against the door: every shipped door screen, and
// hand-made texts at the format's edges, drawn by the door's ShowScreen and by
// DrawDoorPreview come out the same, cell for cell.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/screen_library.h"
#include "common/screen_source.h"
#include "common/screen_text.h"
#include "platform/files/files.h"
#include "platform/screen/text_screen.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_door.h"
#include "tools/slbc/screen_preview.h"

namespace lt::tools {
namespace {

const std::string E = "\x1B";

class PreviewMatchesDoor : public ::testing::Test {
 protected:
  PreviewMatchesDoor() {
    t.door.GameTitle = "Lettertide";
    t.door.GameVersion = "2.5";
    t.door.NoticeText = "(c) the makers of this fine game, all rights kept";
    t.door.Config.BbsType = "Generic";
    t.door.Config.Comment = "Have fun";
    t.door.Config.SysopName = "Jane Smit";
    t.door.Config.BbsName = "The Harbour Board";
    t.door.Time.MinutesToMidnight = 1439;
    for (const common::ScreenToken token : common::AllScreenTokens()) {
      values[token] = t.door.ScreenTokenValue(token);
    }
  }

  // Both screens start alike: blank except for a pattern the text may leave
  // alone, colours 7 on 0, the door's window, the cursor at the top left.
  static void Prepare(platform::TextScreen& s) {
    s.SetWindow(1, 25);
    s.Fill(1, 1, 25, 80, platform::Cell{'x', 0x4E});
    s.SetWindow(1, 23);
    s.SetAttr(0x07);
    s.MoveCursor(1, 1);
  }

  // Draws `text` both ways and reports the first cell that differs.
  void ExpectSame(const std::string& text, bool clear, const std::string& what) {
    platform::TextScreen preview;
    Prepare(preview);
    DrawDoorPreview(preview, text, values, clear);

    t.door.ChangeColor(7, 0);  // the door's own idea of the colours too
    Prepare(t.screen);
    test::WriteBytes("LETRTIDE.SLB", common::BuildLibrary({{5, "test", text}}));
    t.door.ShowScreen(5, clear ? 1 : 0);
    for (int row = 1; row <= platform::TextScreen::kRows; ++row) {
      for (int col = 1; col <= platform::TextScreen::kCols; ++col) {
        ASSERT_EQ(preview.At(row, col), t.screen.At(row, col))
            << what << ": row " << row << " col " << col << "\n door: " << t.screen.RowText(row)
            << "\n preview: " << preview.RowText(row);
      }
    }
  }

  test::ScopedTempDir dir;
  test::TestDoor t;
  std::map<common::ScreenToken, std::string> values;
};

TEST_F(PreviewMatchesDoor, EveryShippedDoorScreen) {
  const common::ScreenLibraryContents shipped =
      common::ReadScreenLibrary(std::string(LT_DATA_DIR) + "/LETRTIDE.SLB");
  int compared = 0;
  for (std::size_t i = 0; i < shipped.entries.size(); ++i) {
    const int n = shipped.entries[i].number;
    if (common::ProgramOfScreen(n) != common::ScreenProgram::kDoor || shipped.texts[i].empty()) continue;
    for (const bool clear : {true, false}) {
      ExpectSame(shipped.texts[i], clear, "screen " + std::to_string(n) + (clear ? " cleared" : " over"));
    }
    ++compared;
  }
  // Every door screen of the sources was in the library.
  int sources = 0;
  for (const auto& file : std::filesystem::directory_iterator(std::string(LT_SOURCE_DIR) + "/data/screens")) {
    if (file.path().extension() != ".scr") continue;
    if (common::ProgramOfScreen(common::ScreenNumberFromFileName(file.path().string())) == common::ScreenProgram::kDoor) ++sources;
  }
  EXPECT_EQ(compared, sources);
}

TEST_F(PreviewMatchesDoor, TextsAtTheFormatsEdges) {
  const std::string at = E + "P\x03\x05";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"unknown token after a known one", at + "@FN@|@NOTHING@|@gamename@|"},
      {"unclosed @ with commands after it", at + "ab@cd" + E + "F\x0E" + "ef" + E + "P\x05\x05" + "gh"},
      {"token filling its field", at + "@~FN@|@VERSION@|@~COPYRIGHT@|@~GAMENAME@|"},
      {"centred token", at + "@~SYSOP               @|@ADJ       @|"},
      {"cut position command", at + "abc" + E + "P\x05"},
      {"cut colour command", at + "abc" + E + "F"},
      {"lone ESC at the end", at + "abc" + E},
      {"stray ESC before a command", at + "a" + E + E + "F\x0C" + "b" + E + "Xc"},
      {"colours out of range", at + E + "F\x11" + "a" + E + "B\x09" + "b" + E + "F0" + E + "B\x03" + "c"},
      {"clear in the text", at + "abc" + E + "B\x01" + E + "F\x10" + "d"},
      {"blank runs", at + "a" + E + "J" + std::string(1, '\0') + "b" + E + "J\x05" + "c" + E + "J0" + "d"},
      {"text past the window", E + "P\x17\x4E" + "wxyz" + E + "P\x00\x00" + "q"},
  };
  for (const auto& [what, text] : cases) {
    for (const bool clear : {true, false}) ExpectSame(text, clear, what);
  }
}

}  // namespace
}  // namespace lt::tools
