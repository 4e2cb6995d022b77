// The opening picture: which file, how it is cut into parts for the caller,
// what the local console draws, and how "S", a lost carrier and the status
// lines are handled.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/screen_library.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_door.h"

namespace lt::doorkit {
namespace {

using Sends = std::vector<std::string>;
const std::string E = "\x1B";

// Printable bytes that never form a sequence, different at every offset.
std::string Pattern(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('A' + (i * 7) % 26);
  return s;
}

// What the caller received after the opening clear (a background send and a
// cursor-home send).
Sends PictureSends(const test::FakeLine& line) {
  EXPECT_GE(line.sends.size(), 2u);
  EXPECT_EQ(line.sends[0], E + "[40m" + E + "[2J");
  EXPECT_EQ(line.sends[1], E + "[1;1H");
  Sends parts;
  for (std::size_t i = 2; i < line.sends.size(); ++i) {
    if (!line.sends[i].empty()) parts.push_back(line.sends[i]);
  }
  return parts;
}

std::string Joined(const Sends& s) {
  std::string all;
  for (const std::string& p : s) all += p;
  return all;
}

// Runs the picture and keeps the local screen as the sysop sees it during the
// closing pause (before the wipe).
std::optional<platform::TextScreen> ShowAndCatchPause(test::TestDoor& t) {
  std::optional<platform::TextScreen> during_pause;
  t.waiter.on_wait = [&] {
    if (!during_pause) during_pause = t.screen;
  };
  t.door.DisplayAnsAsc();
  return during_pause;
}

TEST(DisplayAnsAsc, SendsTwentyThreePartsAndTheRemainderWithoutTheLastByte) {
  test::ScopedTempDir dir;
  test::TestDoor t;
  const std::string file = Pattern(2300);
  test::WriteBytes("LETRTIDE.ANS", file);

  const double start = t.clock.Timeline();
  t.door.DisplayAnsAsc();

  const Sends parts = PictureSends(t.line);
  ASSERT_EQ(parts.size(), 24u);
  for (std::size_t k = 0; k < 23; ++k) EXPECT_EQ(parts[k], file.substr(k * 99, 99)) << k;
  EXPECT_EQ(parts[23], file.substr(23 * 99, 22));
  EXPECT_EQ(Joined(parts), file.substr(0, 2299));
  // The 5-second pause and the wipe's twelve clock ticks followed.
  EXPECT_GE(t.clock.Timeline() - start, 5.0 + 12 / 18.2 - 1e-6);
  EXPECT_EQ(t.door.ShareRetries, 0);
  EXPECT_EQ(t.door.LastProcedure, "ScrollTen");
}

TEST(DisplayAnsAsc, CutsOnlyTheFirstClearScreen) {
  test::ScopedTempDir dir;
  test::TestDoor t;
  test::WriteBytes("LETRTIDE.ANS", "AB" + E + "[2J" + E + "[1;33mCD" + E + "[2JEF\n");

  const auto pause = ShowAndCatchPause(t);

  EXPECT_EQ(Joined(PictureSends(t.line)), "AB" + E + "[1;33mCD" + E + "[2JEF");
  ASSERT_TRUE(pause.has_value());
  // Locally the second clear wiped "ABCD"; the text after it is drawn in the
  // picture's colour from the top left.
  EXPECT_EQ(pause->At(1, 1), (platform::Cell{'E', 0x0E}));
  EXPECT_EQ(pause->At(1, 2), (platform::Cell{'F', 0x0E}));
  EXPECT_EQ(pause->At(1, 3).ch, ' ');
}

TEST(DisplayAnsAsc, FileFollowsTheDisplayMode) {
  struct Case {
    int mode;
    const char* present;  // the one file that exists
    bool shown;
  };
  const Case cases[] = {
      {1, "LETRTIDE.ANS", true},  {2, "LETRTIDE.ASC", true}, {1, "letrtide.ans", true},
      {1, "LETRTIDE.ASC", false}, {2, "LETRTIDE.ANS", false}, {0, "LETRTIDE.ANS", false},
      {3, "LETRTIDE.ANS", false},
  };
  for (const Case& c : cases) {
    test::ScopedTempDir dir;
    test::TestDoor t;
    t.screen.Put(5, 5, {'Q', 0x1E});
    t.door.DisplayMode = c.mode;
    test::WriteBytes(c.present, "PIC!\n");
    t.door.DisplayAnsAsc();
    if (c.shown) {
      EXPECT_EQ(Joined(PictureSends(t.line)), "PIC!") << c.mode << " " << c.present;
    } else {
      // Not even the screen is cleared.
      EXPECT_TRUE(t.line.sends.empty()) << c.mode << " " << c.present;
      EXPECT_EQ(t.screen.At(5, 5), (platform::Cell{'Q', 0x1E})) << c.mode << " " << c.present;
    }
  }
}

TEST(DisplayAnsAsc, CallersStopEndsAfterTheCurrentPartWithoutPauseOrWipe) {
  for (const char* stop : {"S", "s"}) {
    test::ScopedTempDir dir;
    test::TestDoor t;
    const std::string file = "TOP" + Pattern(2297);  // parts of 99
    test::WriteBytes("LETRTIDE.ANS", file);
    t.line.Receive(stop);

    t.door.DisplayAnsAsc();

    EXPECT_EQ(PictureSends(t.line), Sends{file.substr(0, 99)}) << stop;
    EXPECT_EQ(t.waiter.waits + t.waiter.sleeps, 0) << stop;  // no pause, no wipe
    EXPECT_EQ(t.screen.RowText(1).substr(0, 3), "TOP") << stop;
    EXPECT_EQ(t.door.ShareRetries, 0);
  }
}

TEST(DisplayAnsAsc, LocalKeysStopOnlyALocalRun) {
  const std::string file = Pattern(2300);
  {
    // A caller on line: the sysop's "S" is read and dropped.
    test::ScopedTempDir dir;
    test::TestDoor t;
    test::WriteBytes("LETRTIDE.ANS", file);
    t.keyboard.Press("S");
    t.door.DisplayAnsAsc();
    EXPECT_EQ(Joined(PictureSends(t.line)), file.substr(0, 2299));
    EXPECT_EQ(t.keyboard.Unread(), 0u);
  }
  {
    // LOCAL: nothing is sent, and the sysop's "s" stops the picture after
    // the second part.
    test::ScopedTempDir dir;
    test::TestDoor t;
    t.LocalRun();
    test::WriteBytes("LETRTIDE.ANS", file);
    t.keyboard.Press("x");
    t.keyboard.Press("s");
    t.door.DisplayAnsAsc();
    EXPECT_TRUE(t.line.sends.empty());
    EXPECT_EQ(t.waiter.waits + t.waiter.sleeps, 0);
    // Two parts of 99 bytes: rows 1 and 2 and 38 columns of row 3.
    EXPECT_EQ(t.screen.RowText(1), file.substr(0, 80));
    EXPECT_EQ(t.screen.RowText(2), file.substr(80, 80));
    EXPECT_EQ(t.screen.RowText(3).substr(0, 38), file.substr(160, 38));
    EXPECT_EQ(t.screen.At(3, 39).ch, ' ');  // the third part was not drawn
  }
}

TEST(DisplayAnsAsc, LostCarrierEndsTheVisitBeforeTheNextPart) {
  test::ScopedTempDir dir;
  test::TestDoor t;
  // The carrier-lost screen the door shows on its way out.
  test::WriteBytes("LETRTIDE.SLB", common::BuildLibrary({{21, "CARRIER LOST", "gone"}}));
  test::WriteBytes("LETRTIDE.ANS", Pattern(2300));
  t.line.DropCarrier(0);

  EXPECT_TRUE(t.Ends([&] { t.door.DisplayAnsAsc(); }));
  EXPECT_EQ(t.game.exit_reasons, std::vector<int>{8});
  EXPECT_TRUE(t.line.sends.empty());  // not a byte of the picture reached the line
}

TEST(DisplayAnsAsc, PictureCannotDisturbTheStatusLines) {
  test::ScopedTempDir dir;
  test::TestDoor t;
  for (int c = 1; c <= 80; ++c) {
    t.screen.Put(24, c, {'=', 0x70});
    t.screen.Put(25, c, {'#', 0x70});
  }
  const platform::Region status = t.screen.Save(24, 1, 25, 80);
  // A picture that draws on row 23, runs off its end, and then writes
  // straight onto rows 24 and 25.
  test::WriteBytes("LETRTIDE.ANS",
                   "first" + E + "[23;1HBOTTOM\r\nNEXT" + E + "[24;1Hdrawn on 24" + E + "[25;70Hand on 25!\n");

  const auto pause = ShowAndCatchPause(t);

  ASSERT_TRUE(pause.has_value());
  EXPECT_EQ(pause->Save(24, 1, 25, 80), status);
  EXPECT_EQ(t.screen.Save(24, 1, 25, 80), status);
  // The window scrolled, not the whole screen: "first" went up and out,
  // BOTTOM moved up to row 22, NEXT is on row 23.
  EXPECT_EQ(pause->RowText(22).substr(0, 6), "BOTTOM");
  EXPECT_EQ(pause->RowText(23).substr(0, 4), "NEXT");
  EXPECT_NE(pause->RowText(1).substr(0, 5), "first");
}

TEST(DisplayAnsAsc, EmptyOrOneByteFileIsAClearAndThePause) {
  for (const std::string& bytes : {std::string(), std::string("\n")}) {
    test::ScopedTempDir dir;
    test::TestDoor t;
    test::WriteBytes("LETRTIDE.ANS", bytes);
    const double start = t.clock.Timeline();
    t.door.DisplayAnsAsc();
    EXPECT_TRUE(PictureSends(t.line).empty());
    EXPECT_GE(t.clock.Timeline() - start, 5.0);
  }
}

}  // namespace
}  // namespace lt::doorkit
