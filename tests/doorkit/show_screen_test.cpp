// Drawing screens of the screen library: commands, tokens and bad texts.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/screen_library.h"
#include "platform/files/basic_error.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_door.h"

namespace lt::doorkit {
namespace {

const std::string E = "\x1B";

class ShowScreenTest : public ::testing::Test {
 protected:
  ShowScreenTest() {
    t.door.GameTitle = "Lettertide";
    t.door.GameVersion = "v4.2\xAB A";
    t.door.NoticeText = "(c) the makers";
    t.door.Config.BbsType = "Wildcat";
    t.door.Config.Comment = "Have fun";
    t.door.Config.SysopName = "Jane Smit";  // nine letters
    t.door.Config.BbsName = "The Board";
    t.door.Time.MinutesToMidnight = 30;
  }
  // Shows `text` as screen 5 and returns what the local screen shows of row 1.
  std::string Show(const std::string& text, int clear = 0) {
    test::WriteBytes("LETRTIDE.SLB", common::BuildLibrary({{5, "test", text}}));
    t.door.ShowScreen(5, clear);
    return t.screen.RowText(1);
  }
  test::ScopedTempDir dir;
  test::TestDoor t;
};

TEST_F(ShowScreenTest, TokensAreFieldsOfTheirOwnWidth) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"@FN@", "LETR"},
      {"@BBSTYPE@", "Wildcat  "},
      {"@BBSTYPE-X@|", "Wildcat    |"},
      {"@ADJ@|", "30|"},                       // as wide as the number
      {"@ADJ        @|", "30|"},
      {"@~SYSOP               @|", "      Jane Smit        |"},  // 23 wide: starts at 7
      {"@GAMENAME~          @|", "     Lettertide      |"},
      {"@VERSION  @|", "Version v4.|"},         // cut at the field's end
      {"@COPYRIGHT@", "(c) the ma"},
      {"@COMMENT@", "Have fun "},
      {"@CONFIGSYSOP@", "Jane Smit    "},
      {"@CONFIGBBS@", "The Board  "},
      {"@BBS@", "The B"},
      {"@SYSOP@", "Jane Sm"},
      {"@BBSTYPESYSOP@", "Wildcat       "},  // the table's order decides
      {"@gamename@|", "          |"},          // case-sensitive: unknown, blanks
      {"@NOTHING@|", "         |"},
      {"@~GAMENAME@|", "Lettertide |"},        // (11 - 10 + 1) / 2 = 1: from the start
      {"@~FN@|", "LETRT|"},                     // a centred value that fills its field
  };
  for (const Case& c : cases) {
    test::TestDoor fresh;
    std::swap(t.door.OutText, fresh.door.OutText);
    t.screen = platform::TextScreen();
    t.screen.MoveCursor(1, 1);
    const std::string row = Show(c.text);
    EXPECT_EQ(row.substr(0, c.shown.size()), c.shown) << c.text;
  }
}

TEST_F(ShowScreenTest, CommandsAndRunsGoOutAsDesigned) {
  // F "0" black, F 0Eh yellow, B 01h blue, J 03h three blanks, P 05h 0Ah to
  // row 5, column 10; ESC X draws X.
  Show("ab" + E + "F0" + "c" + E + "F\x0E" + E + "B\x01" + "d" + E + "J\x03" + "e" + E + "P\x05\x0A" +
       "f" + E + "Xg");
  EXPECT_EQ(t.line.sends,
            (std::vector<std::string>{"", "ab", E + "[0;30m", "", "c", E + "[1;33m", E + "[44m", "", "d",
                                      "", E + "[3C", "", "e", "", E + "[5;10H", "", "fXg"}));
  EXPECT_EQ(t.screen.RowText(1).substr(0, 8), "abcd   e");
  EXPECT_EQ(t.screen.At(1, 3).attr, 0x00);
  EXPECT_EQ(t.screen.At(1, 4).attr, 0x1E);
  EXPECT_EQ(t.screen.RowText(5).substr(9, 3), "fXg");
  EXPECT_EQ(t.door.CurrentForeground, 14);
  EXPECT_EQ(t.door.CurrentBackground, 1);
}

TEST_F(ShowScreenTest, ClearFirstAndTheClearCommand) {
  t.screen.Put(10, 10, {'Z', 0x07});
  Show("hi", 1);
  EXPECT_EQ(t.line.sends[0], E + "[40m" + E + "[2J");
  EXPECT_EQ(t.line.sends[1], E + "[1;1H");
  EXPECT_EQ(t.screen.At(10, 10).ch, ' ');
  EXPECT_EQ(t.screen.RowText(1).substr(0, 2), "hi");

  t.screen.Put(10, 10, {'Z', 0x07});
  t.line.ClearSends();
  Show(E + "F\x10" + "x");  // code 16 clears both screens
  EXPECT_EQ(t.line.sends[0], E + "[2J");
  EXPECT_EQ(t.screen.At(10, 10).ch, ' ');
}

TEST_F(ShowScreenTest, TextsEndingInsideACommandOrTokenAndEmptyRuns) {
  struct Case {
    std::string text;
    std::string shown;
    std::size_t sends;
  };
  const Case cases[] = {
      {"ab" + E, "ab  ", 2},
      {"ab" + E + "F", "ab  ", 2},
      {"ab" + E + "P\x05", "ab  ", 2},
      {"ab@FN", "ab@FN", 2},    // no closing "@": ordinary text
      {"a" + E + std::string("J\0", 2) + "b", "ab", 4},  // a run of no blanks moves nothing
      {"", "    ", 0},
  };
  for (const Case& c : cases) {
    t.screen = platform::TextScreen();
    t.line.ClearSends();
    EXPECT_EQ(Show(c.text).substr(0, c.shown.size()), c.shown) << c.text.size();
    EXPECT_EQ(t.line.sends.size(), c.sends) << c.text.size();
  }
}

TEST_F(ShowScreenTest, MissingLibraryOrEntryIsAnError) {
  try {
    t.door.ShowScreen(1, 0);
    FAIL() << "no library";
  } catch (const platform::BasicError& e) {
    EXPECT_EQ(e.code(), platform::error_code::kFileNotFound);
  }
  test::WriteBytes("LETRTIDE.SLB", common::BuildLibrary({{1, "one", "1"}}));
  EXPECT_THROW(t.door.ShowScreen(40, 0), platform::BasicError);
}

// Random screen texts never crash or leave the model.
TEST_F(ShowScreenTest, RandomTextsAreSafe) {
  std::mt19937 rng(77);
  std::uniform_int_distribution<int> byte(0, 255);
  const char specials[] = {'\x1B', 'F', 'B', 'J', 'P', '@', '~', '\0', '\x10'};
  for (int round = 0; round < 300; ++round) {
    std::string text;
    for (int i = 0; i < 200; ++i) {
      const int b = byte(rng);
      text += b < 100 ? specials[b % sizeof specials] : static_cast<char>(b);
    }
    EXPECT_NO_THROW(Show(text, round % 2)) << round;
    ASSERT_TRUE(t.door.OutText.empty());
  }
}

}  // namespace
}  // namespace lt::doorkit
