#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/screen_library.h"
#include "common/screen_source.h"
#include "platform/screen/text_screen.h"
#include "tests/support/temp_dir.h"
#include "tools/slbc/screen_decompiler.h"
#include "tools/slbc/screen_preview.h"

namespace lt::tools {
namespace {

// Row and column go in as raw bytes, not digits: P(3, 10) is ESC, P, 03h, 0Ah. Appending single
// chars to a std::string keeps a zero byte, which P(0, 0) relies on.
std::string P(int row, int col) {
  return std::string("\x1bP") + static_cast<char>(row) + static_cast<char>(col);
}

std::string Src(const std::string& body, const char* program = "door") {
  return std::string("# test\nname: T\nprogram: ") + program + "\n---\n" + body;
}

TEST(SlbcCompile, LinesMarkupAndTokensGiveExactBytes) {
  const std::string body =
      "{at 3,10}{yellow on blue}Hi{{}\n"  // {at} starts the line; {{ is a {
      "{white}  @BBS~   @{blank 2}x\n"   // implied start: row 4, column 10
      "\n"                               // empty line: row 5 untouched
      "{on black}{skip 3}é{spaces 2}   \n"  // row 6; trailing blanks dropped
      "{at 23,1}{bright white}{fg 0}{bg 0}end{# a comment}\n";
  const common::CompiledScreen s = common::CompileScreenSource("data/screens/007-test-screen.scr", Src(body));
  EXPECT_EQ(s.number, 7);
  EXPECT_EQ(s.name, "T");
  const std::string expected = P(3, 10) + "\x1b" "F\x0e\x1b" "B\x01" "Hi{}" +             //
                               P(4, 10) + "\x1b" "F\x07" "  @BBS~   @\x1bJ\x02" "x" +    //
                               P(6, 10) + "\x1b" "B0" + P(6, 13) + "\x82  " +             //
                               P(23, 1) + "\x1b" "F\x0f\x1b" "F" + std::string(1, '\0') + "\x1b" "B" +
                               std::string(1, '\0') + "end";
  EXPECT_EQ(s.text, expected);

  // The name defaults to the file name's words; {here} draws without a
  // position, and the next line starts a row below where it began.
  const common::CompiledScreen h = common::CompileScreenSource("012-two-words.scr", "---\n{here}{red}A\nB\n");
  EXPECT_EQ(h.name, "TWO WORDS");
  EXPECT_EQ(h.text, "\x1b" "F\x04" "A" + P(2, 1) + "B");
  const common::CompiledScreen blink = common::CompileScreenSource("012-x.scr", "program: setup\n---\n{blink red on blue}A\n");
  EXPECT_EQ(blink.text, P(1, 1) + "\x1b" "F\x14\x1b" "B\x01" "A");
}

TEST(SlbcCompile, Refusals) {
  struct Case {
    const char* program;
    std::string body;
    const char* message;  // a part of the message
  };
  const std::vector<Case> cases = {
      {"door", "{white}a\u00a0b\n", "FFh"},
      {"setup", "{byte FF}\n", "FFh"},
      {"setup", "{raw 1B FF}\n", "FFh"},
      {"setup", "{at 26,1}x\n", "outside the screen"},
      {"setup", "{at 1,81}x\n", "outside the screen"},
      {"setup", "{at 1,0}x\n", "outside the screen"},
      {"setup", "{at 5,75}1234567\n", "past column 80"},
      {"setup", "{at 5,70}{blank 12}\n", "past column 80"},
      {"door", "{at 5,70}@SYSOP        @\n", "past column 80"},
      {"door", "{at 24,1}x\n", "rows 24-25"},
      {"door", "{at 23,1}x\ny\n", "row 24"},
      {"door", "{at 23,79}ab\n", "row 23, column 80"},
      {"door", "{white}mail me @ home\n", "no closing @"},
      {"door", "{white}@NOSUCH@\n", "none of the words"},
      {"door", "{white}@BBS{red}@\n", "markup"},
      {"door", "{blink red}x\n", "door cannot make text blink"},
      {"setup", "{clear}\n", "{clear} is for door screens"},
      {"door", "{white on bright blue}x\n", "backgrounds"},
      {"door", "{purple}x\n", "unknown"},
      {"door", "{at 1,1\n", "no closing }"},
      {"door", "{white}\u20ac\n", "not in the PC character set"},
      {"door", "{white}\u2665\n", "control-code"},
      {"door", "{white}a\tb\n", "tab"},
      {"door", "{raw 41}{skip 2}\n", "position is unknown"},
      {"door", "{fg 17}\n", "{fg N}"},
  };
  for (const Case& c : cases) {
    try {
      common::CompileScreenSource("005-x.scr", Src(c.body, c.program));
      ADD_FAILURE() << "accepted: " << c.body;
    } catch (const common::SourceError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.body << " -> " << e.what();
      EXPECT_GT(e.line(), 0) << c.body;
    }
  }
  // What the door refuses, the setup program may draw.
  EXPECT_NO_THROW(common::CompileScreenSource("040-x.scr", Src("{at 25,78}@x\u2665\n", "setup")));
  // File names and headers.
  EXPECT_THROW(common::CompileScreenSource("title.scr", "---\n"), common::SourceError);
  EXPECT_THROW(common::CompileScreenSource("000-x.scr", "---\n"), common::SourceError);
  EXPECT_THROW(common::CompileScreenSource("001-x.scr", "name: no separator\n"), common::SourceError);
  EXPECT_THROW(common::CompileScreenSource("001-x.scr", "colour: red\n---\n"), common::SourceError);
  EXPECT_THROW(common::CompileScreenSource("001-x.scr", "name: " + std::string(21, 'N') + "\n---\n"), common::SourceError);
}

// Any text, however odd, comes back from its dump byte for byte.
TEST(SlbcDump, AwkwardTextsRoundTrip) {
  std::string every_byte = P(1, 1);
  for (int b = 0; b < 255; ++b) {
    if (b != 0x1B) every_byte += static_cast<char>(b);
  }
  const std::vector<std::pair<common::ScreenProgram, std::string>> texts = {
      {common::ScreenProgram::kSetup, every_byte},
      {common::ScreenProgram::kDoor, every_byte},
      {common::ScreenProgram::kDoor, ""},
      {common::ScreenProgram::kDoor, "no position at all"},
      {common::ScreenProgram::kDoor, P(3, 1) + "a" + P(7, 1) + "b" + P(7, 1) + P(2, 40) + "  "},
      {common::ScreenProgram::kDoor, P(24, 1) + "status" + P(0, 0) + "zero" + P(23, 79) + "ab"},
      {common::ScreenProgram::kDoor, "\x1b" "F\x10\x1b" "F\x11\x1b" "B\x09\x1b" "B0\x1b" "F0\x1bX\x1bJ\x50" "@ADJ@ @x@ {"},
      {common::ScreenProgram::kSetup, "\x1b" "F\x1f\x1b" "B\x07" "tail\x1bP\x05"},
      {common::ScreenProgram::kDoor, "cut\x1b"},
      {common::ScreenProgram::kDoor, P(5, 70) + "@SYSOP         @" + "after"},
  };
  for (const auto& [program, text] : texts) {
    const DecompiledScreen d = DecompileScreen(12, "A NAME {x}", text, program, "TEST.SLB");
    EXPECT_EQ(d.problem, "") << d.source;
    EXPECT_FALSE(d.raw_fallback) << d.source;
    const common::CompiledScreen back = common::CompileScreenSource(d.file_name, d.source);
    EXPECT_EQ(back.text, text) << d.source;
    EXPECT_EQ(back.name, "A NAME {x}");
    EXPECT_EQ(d.file_name, "012-a-name-x.scr");
  }
}

std::string Tool() { return std::string(LT_TOOLS_DIR) + "/slbc/slbc"; }

// Returns the raw status of std::system, so callers compare it with zero and nothing else. The
// shell inherits the working directory, which lets tool and test share relative names. Error
// output is dropped because some runs are meant to fail.
int RunTool(const std::string& command) {
  return std::system((command + " 2>/dev/null").c_str());
}

TEST(SlbcProgram, ShippedLibraryDumpsAndRebuildsIdentically) {
  const std::string shipped = std::string(LT_DATA_DIR) + "/LETRTIDE.SLB";
  const std::string original = test::ReadBytes(shipped);
  ASSERT_FALSE(original.empty()) << "build the screen_library target first";
  test::ScopedTempDir dir;
  ASSERT_EQ(RunTool(Tool() + " dump " + shipped + " dumped"), 0);
  ASSERT_EQ(RunTool(Tool() + " build again.slb dumped/*.scr"), 0);
  EXPECT_EQ(test::ReadBytes("again.slb"), original);
  // Each dumped screen names the program its source names.
  const auto program_of = [](const std::string& source) {
    const std::size_t at = source.find("\nprogram: ");
    return at == std::string::npos ? std::string("door") : source.substr(at + 10, source.find('\n', at + 1) - at - 10);
  };
  int compared = 0;
  for (const auto& file : std::filesystem::directory_iterator(std::string(LT_SOURCE_DIR) + "/data/screens")) {
    if (file.path().extension() != ".scr") continue;
    const int n = common::ScreenNumberFromFileName(file.path().string());
    for (const auto& dumped : std::filesystem::directory_iterator("dumped")) {
      if (common::ScreenNumberFromFileName(dumped.path().string()) != n) continue;
      EXPECT_EQ(program_of(test::ReadBytes(dumped.path().string())), program_of(test::ReadBytes(file.path().string())))
          << "screen " << n;
      ++compared;
    }
  }
  EXPECT_GT(compared, 60);
}

TEST(SlbcProgram, RefusedBuildLeavesNoLibraryAndRenderWrites) {
  test::ScopedTempDir dir;
  test::WriteBytes("001-bad.scr", "---\n{at 24,1}x\n");
  test::WriteBytes("002-good.scr", "---\n{at 2,3}{yellow on blue}Ok @FN@\n");
  // One bad screen must stop the whole build, even with a good one beside it. Row 24 is refused
  // here because a source without a program line is taken as a door screen.
  EXPECT_NE(RunTool(Tool() + " build out.slb 001-bad.scr 002-good.scr"), 0);
  EXPECT_FALSE(test::Exists("out.slb"));
  ASSERT_EQ(RunTool(Tool() + " build out.slb 002-good.scr"), 0);
  ASSERT_EQ(RunTool(Tool() + " render out.slb 2 out.ans --door"), 0);
  const std::string ans = test::ReadBytes("out.ans");
  // This is the ANSI cursor command for row 2, column 1, although the text itself starts at column
  // 3.
  EXPECT_NE(ans.find("\x1b[2;1H"), std::string::npos);
  EXPECT_NE(ans.find("Ok LETR"), std::string::npos);  // the 4-column field cuts LETRTIDE
  EXPECT_EQ(ans.find("Ok LETRT"), std::string::npos);
  EXPECT_NE(RunTool(Tool() + " render out.slb 9 out.ans"), 0);  // beyond the index
}

// The shipped screens drawn over others touch only their own cells, and the
// chat frame's typing areas come out blank.
TEST(SlbcShipped, OverlayScreensStayInTheirAreas) {
  const std::string shipped = std::string(LT_DATA_DIR) + "/LETRTIDE.SLB";
  struct Area {
    // All four bounds are inclusive: {23, 26, 23, 79} is row 23 from column 26 to 79, and column
    // 80 must stay untouched.
    int top, left, bottom, right;
  };
  struct Case {
    int screen;
    std::vector<Area> areas;
  };
  const std::vector<Case> cases = {
      {1, {{1, 1, 17, 80}}},  {3, {{18, 1, 22, 80}}},           {9, {{18, 1, 22, 80}}},
      {18, {{1, 1, 3, 80}, {22, 1, 22, 80}}},                   {19, {{23, 1, 23, 79}}},
      {20, {{23, 26, 23, 79}}}, {22, {{6, 17, 16, 64}}},
  };
  for (const Case& c : cases) {
    platform::TextScreen s;
    // The fill marks untouched cells. The draw below must not clear, or the pattern would be gone
    // everywhere.
    s.Fill(1, 1, 25, 80, platform::Cell{'x', 0x4E});
    DrawDoorPreview(s, common::ReadScreenText(shipped, c.screen, platform::Share::kNone), SampleTokenValues(),
                    false);
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        bool inside = false;
        // A screen may own separate bands, such as rows 1 to 3 and row 22 of screen 18, so one
        // matching area is enough.
        for (const Area& a : c.areas) {
          inside = inside || (row >= a.top && row <= a.bottom && col >= a.left && col <= a.right);
        }
        if (!inside) {
          // The cell stands in parentheses because the macro would otherwise split it at its
          // comma. ASSERT stops at the first stray cell instead of reporting hundreds.
          ASSERT_EQ(s.At(row, col), (platform::Cell{'x', 0x4E})) << "screen " << c.screen << " row " << row
                                                                 << " col " << col;
        }
      }
    }
    if (c.screen == 22) {
      for (int row : {7, 8, 9, 10, 12, 13, 14, 15}) {
        // Offset 19 is column 20, so this covers columns 20 to 61. The fill was x, so the screen
        // has to write these blanks itself.
        EXPECT_EQ(s.RowText(row).substr(19, 42), std::string(42, ' ')) << row;
      }
    }
  }
}

}  // namespace
}  // namespace lt::tools
