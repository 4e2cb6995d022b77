// Help pages: the order of the screens, the prompts between them, turning a
// page, and leaving with "A".

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "common/screen_library.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_door.h"

namespace lt::doorkit {
namespace {

using Names = std::vector<std::string>;
const std::string E = "\x1B";

std::string At(int row, int col) { return E + "P" + char(row) + char(col); }

// A library whose screens say who they are: "<18>" for the frame, and so on.
// Pages sit on rows 4 + (n - 65) so that a page left standing shows.
void WriteHelpLibrary() {
  std::vector<common::ScreenEntryData> screens = {
      {18, "FRAME", At(1, 1) + "<18>" + At(22, 1) + "frame foot"},
      {19, "NEXT", At(23, 1) + "<19>"},
      {20, "LAST", At(23, 26) + "<20>"},
  };
  for (int n = 65; n <= 73; ++n) {
    screens.push_back({n, "PAGE", At(4 + (n - 65), 2) + "<" + std::to_string(n) + ">"});
  }
  test::WriteBytes("LETRTIDE.SLB", common::BuildLibrary(screens));
}

// The screens in the order the caller received them.
Names Shown(const test::FakeLine& line) {
  const std::string sent = line.Sent();
  Names names;
  const std::regex marker("<([0-9]+)>");
  for (auto it = std::sregex_iterator(sent.begin(), sent.end(), marker); it != std::sregex_iterator(); ++it) {
    names.push_back((*it)[1]);
  }
  return names;
}

TEST(ViewHelp, NinePagesWithPromptsBetweenAndTheEndPromptAfter) {
  test::ScopedTempDir dir;
  WriteHelpLibrary();
  test::TestDoor t;
  t.door.Time.TimeDisplayOn = -1;
  // Enter, a space, digits and letters all turn the page.
  t.line.Receive("\r 1x2y3z4");

  t.door.ViewHelp(9, 65);

  EXPECT_EQ(Shown(t.line), (Names{"18", "65", "19", "66", "19", "67", "19", "68", "19", "69", "19", "70",
                                  "19", "71", "19", "72", "19", "73", "20"}));
  EXPECT_EQ(t.door.Time.TimeDisplayOn, 0);
  // Between pages rows 4-21 and 23 were cleared: only the last page stands,
  // the frame around it stays, and the end prompt is wiped from column 26.
  const platform::TextScreen& s = t.screen;
  EXPECT_EQ(s.RowText(1).substr(0, 4), "<18>");
  EXPECT_EQ(s.RowText(22).substr(0, 10), "frame foot");
  EXPECT_EQ(s.RowText(12).substr(1, 4), "<73>");
  for (int row = 4; row <= 11; ++row) EXPECT_EQ(s.RowText(row), std::string(80, ' ')) << row;
  EXPECT_EQ(s.RowText(23), std::string(80, ' '));
  EXPECT_TRUE(t.line.Sent().ends_with(E + "[23;26H" + E + "[K"));
}

TEST(ViewHelp, AAtTheThirdPromptLeavesRightAfterThePage) {
  for (const char* quit : {"A", "a"}) {
    test::ScopedTempDir dir;
    WriteHelpLibrary();
    test::TestDoor t;
    t.line.Receive(std::string("7@2") + quit);  // "@" is no key of filter 1: ignored

    t.door.ViewHelp(9, 65);

    EXPECT_EQ(Shown(t.line), (Names{"18", "65", "19", "66", "19", "67", "19"})) << quit;
    // Nothing was cleared after the "A": page 67 and its prompt stay.
    EXPECT_EQ(t.screen.RowText(6).substr(1, 4), "<67>");
    EXPECT_EQ(t.screen.RowText(23).substr(0, 4), "<19>");
  }
}

TEST(ViewHelp, NoPagesShowsTheFrameAndTheEndPrompt) {
  for (int pages : {0, -3}) {
    test::ScopedTempDir dir;
    WriteHelpLibrary();
    test::TestDoor t;
    t.line.Receive("q");
    t.door.ViewHelp(pages, 65);
    EXPECT_EQ(Shown(t.line), (Names{"18", "20"})) << pages;
  }
}

TEST(ViewHelp, OnePageHasNoPromptBetween) {
  test::ScopedTempDir dir;
  WriteHelpLibrary();
  test::TestDoor t;
  t.line.Receive("a");  // at the end prompt "A" is just a key
  t.door.ViewHelp(1, 70);
  EXPECT_EQ(Shown(t.line), (Names{"18", "70", "20"}));
}

}  // namespace
}  // namespace lt::doorkit
