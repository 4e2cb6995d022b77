#include "common/screen_library.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/basic_error.h"
#include "tests/support/temp_dir.h"

namespace lt::common {
namespace {

using platform::BasicError;
using platform::Share;

std::string U32(std::uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

std::string Entry(std::uint32_t pos, std::uint32_t len, std::string name) {
  name.resize(20, ' ');
  return U32(pos) + U32(len) + name;
}

int CodeOf(const std::string& library, int n) {
  try {
    ScreenTextFromBytes(library, n);
  } catch (const BasicError& e) {
    return e.code();
  }
  return 0;
}

TEST(ScreenLibrary, BuildLaysOutIndexThenTextsWithUnusedEntriesEmpty) {
  const std::string lib = BuildLibrary({{3, "THIRD", "ccc"}, {1, "FIRST", "\x1b" "F\x0e" "Hi"}});
  // Three entries (84 bytes), then screen 1's 5 bytes at 85, then screen 3's
  // at 90; screen 2 points where the next text begins, length 0.
  const std::string expected = Entry(85, 5, "FIRST") + Entry(90, 0, "") + Entry(90, 3, "THIRD") +
                               "\x1b" "F\x0e" "Hi" + "ccc";
  EXPECT_EQ(lib, expected);
  EXPECT_EQ(ScreenTextFromBytes(lib, 1), "\x1b" "F\x0e" "Hi");
  EXPECT_EQ(ScreenTextFromBytes(lib, 2), "");
  EXPECT_EQ(ScreenTextFromBytes(lib, 3), "ccc");
  EXPECT_EQ(CodeOf(lib, 4), 62);  // would read the texts as an entry
  EXPECT_EQ(BuildLibrary({}), "");
}

TEST(ScreenLibrary, BuildRefusesBadInput) {
  EXPECT_THROW(BuildLibrary({{0, "", ""}}), std::invalid_argument);
  EXPECT_THROW(BuildLibrary({{kMaxScreenNumber + 1, "", ""}}), std::invalid_argument);
  EXPECT_THROW(BuildLibrary({{2, "", "a"}, {2, "", "b"}}), std::invalid_argument);
  EXPECT_THROW(BuildLibrary({{1, std::string(21, 'N'), ""}}), std::invalid_argument);
  EXPECT_THROW(BuildLibrary({{1, "", std::string(kMaxScreenTextLength + 1, 'x')}}), std::invalid_argument);
}

TEST(ScreenLibrary, ReadsFromFileAndReportsMissingLibrary) {
  test::ScopedTempDir dir;
  test::WriteBytes("LETRTIDE.SLB", BuildLibrary({{2, "TWO", "second"}}));
  EXPECT_EQ(ReadScreenText("LETRTIDE.SLB", 2, Share::kRead), "second");
  EXPECT_EQ(ReadScreenText("LETRTIDE.SLB", 1, Share::kNone), "");
  try {
    ReadScreenText("MISSING.SLB", 1, Share::kNone);
    FAIL() << "no error for a missing library";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.code(), 53);
  }
}

// Damaged libraries: every bound is error 62, from memory and from a file
// alike, and nothing is read outside the file (the sanitizers would tell).
TEST(ScreenLibrary, DamagedLibrariesAreInputPastEnd) {
  const std::string text = "hello";
  struct Case {
    const char* what;
    std::string library;
    int n;
  };
  const std::vector<Case> cases = {
      {"empty file", "", 1},
      {"index cut inside entry 1", Entry(29, 5, "A").substr(0, 27), 1},
      {"entry 2 cut off", Entry(57, 5, "A") + Entry(62, 0, "B").substr(0, 10), 2},
      {"position 0", Entry(0, 5, "A") + text, 1},
      {"position past the end", Entry(200, 5, "A") + text, 1},
      {"length past the end", Entry(29, 6, "A") + text, 1},
      {"huge length", Entry(29, 0xFFFFFFFFu, "A") + text, 1},
      {"huge position", Entry(0xFFFFFFFFu, 1, "A") + text, 1},
      {"text inside its own entry", Entry(1, 5, "A") + text, 1},
      {"entry beyond the index", Entry(29, 5, "A") + text + std::string(30, 'x'), 2},
      {"screen number 0", Entry(29, 5, "A") + text, 0},
      {"negative screen number", Entry(29, 5, "A") + text, -3},
  };
  test::ScopedTempDir dir;
  for (const Case& c : cases) {
    EXPECT_EQ(CodeOf(c.library, c.n), 62) << c.what;
    test::WriteBytes("DAMAGED.SLB", c.library);
    try {
      ReadScreenText("DAMAGED.SLB", c.n, Share::kNone);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const BasicError& e) {
      EXPECT_EQ(e.code(), 62) << c.what;
    }
  }
  // The same shapes that are sound read fine: a text ending exactly at the
  // end of the file, and an empty text positioned just past it.
  EXPECT_EQ(ScreenTextFromBytes(Entry(29, 5, "A") + text, 1), text);
  EXPECT_EQ(ScreenTextFromBytes(Entry(34, 0, "A") + text, 1), "");
}

TEST(ScreenLibrary, WholeIndexStopsAtTheFirstText) {
  const std::string lib = BuildLibrary({{1, "ONE", "first"}, {4, "FOUR", "x"}});
  const ScreenLibraryContents c = ScreenLibraryFromBytes(lib);
  ASSERT_EQ(c.entries.size(), 4u);
  EXPECT_EQ(c.texts[0], "first");
  EXPECT_EQ(TrimScreenName(c.entries[3].name), "FOUR");
  EXPECT_EQ(c.texts[3], "x");
  EXPECT_TRUE(c.entries[1].readable);
  EXPECT_EQ(c.entries[1].length, 0u);

  // A damaged entry is listed as unreadable; its neighbours still read.
  std::string damaged = Entry(57, 2, "A") + Entry(0, 9, "B") + "ok";
  const ScreenLibraryContents d = ScreenLibraryFromBytes(damaged);
  ASSERT_EQ(d.entries.size(), 2u);
  EXPECT_EQ(d.texts[0], "ok");
  EXPECT_FALSE(d.entries[1].readable);
}

}  // namespace
}  // namespace lt::common
