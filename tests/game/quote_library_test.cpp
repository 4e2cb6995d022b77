// The game's use of the quote file: the puzzle of a day and the monthly
// shuffle, with the door's sharing rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/quote_file.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"
#include "tests/game/board_harness.h"

namespace lt::test {
namespace {

using common::QuoteRecord;
using platform::BasicError;

// A playable record told apart by its text field and its top-row letter.
QuoteRecord Numbered(int n) {
  QuoteRecord r = MakePuzzle({std::string("WORD") + static_cast<char>('A' + n % 26)});
  r.text = "record " + std::to_string(n);
  r.text.resize(common::kQuoteTextSize, ' ');
  return r;
}

void WriteNumbered(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += common::EncodeQuoteRecord(Numbered(i));
  WriteBytes("LETRTIDE.QTS", bytes);
}

// The record numbers of the file, in file order, read from their texts.
std::vector<int> Order() {
  std::vector<int> order;
  const std::string bytes = ReadBytes("LETRTIDE.QTS");
  for (std::size_t at = 0; at + common::kQuoteRecordSize <= bytes.size();
       at += common::kQuoteRecordSize) {
    order.push_back(std::stoi(bytes.substr(at + 7, 23)));
  }
  return order;
}

class QuoteLibraryTest : public BoardHarness {};

TEST_F(QuoteLibraryTest, LoadsTheRecordOfTheDayBeingPlayed) {
  WriteNumbered(31);
  g.PlayDay = 7;
  g.LetterPool.assign(common::kGridCells, ' ');
  g.LoadDayPuzzle();
  EXPECT_EQ(g.RecordBuffer, Numbered(7));
  EXPECT_EQ(g.SolutionGrid, Numbered(7).solution);
  EXPECT_EQ(g.LetterPool, Numbered(7).pool);
  EXPECT_EQ(t.door.LastProcedure, "LoadDayPuzzle");
}

TEST_F(QuoteLibraryTest, ADayBeyondTheLastRecordIsAFileError) {
  WriteNumbered(20);
  g.PlayDay = 21;
  try {
    g.LoadDayPuzzle();
    FAIL() << "no error";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.code(), platform::error_code::kInputPastEnd);
  }
  // An empty library is shuffled into an empty one, without an error.
  WriteBytes("LETRTIDE.QTS", "");
  EXPECT_NO_THROW(g.ShuffleQuotes());
  EXPECT_TRUE(platform::FileExists("LETRTIDE.QTS"));
  EXPECT_EQ(ReadBytes("LETRTIDE.QTS"), "");
  // No library at all.
  platform::RemoveFile("LETRTIDE.QTS");
  try {
    g.LoadDayPuzzle();
    FAIL() << "no error";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.code(), platform::error_code::kFileNotFound);
  }
}

// A record that breaks what the board relies on ends in the error trap with
// what is wrong, before any of it reaches the board.
TEST_F(QuoteLibraryTest, ARecordTheBoardCannotPlayIsReportedNotPlayed) {
  struct Bad {
    const char* name;
    void (*spoil)(QuoteRecord&);
  };
  const std::vector<Bad> cases = {
      {"space in the pool", [](QuoteRecord& r) { r.pool[0] = ' '; }},
      {"space in the solution", [](QuoteRecord& r) { r.solution[30] = ' '; }},
      {"other character", [](QuoteRecord& r) { r.solution[1] = '7'; }},
      {"pool does not match its column", [](QuoteRecord& r) { r.pool[2] = 'Q'; }},
      {"no letter in the top row",
       [](QuoteRecord& r) {
         r = MakePuzzle({"", "WORD"});
       }},
  };
  for (const Bad& b : cases) {
    QuoteRecord r = Numbered(1);
    b.spoil(r);
    WriteQuoteFile(r);
    g.PlayDay = 15;
    const std::string before = g.LetterPool;
    try {
      g.LoadDayPuzzle();
      ADD_FAILURE() << b.name << ": no error";
    } catch (const BasicError& e) {
      EXPECT_EQ(e.code(), platform::error_code::kDoorOwn) << b.name;
      EXPECT_NE(std::string(e.what()).find("LETRTIDE.QTS: record 15"), std::string::npos)
          << b.name << ": " << e.what();
    }
    EXPECT_EQ(g.LetterPool, before) << b.name;
  }
}

TEST_F(QuoteLibraryTest, AnotherNodesLockIsWaitedForInMultiNodeOperation) {
  WriteNumbered(31);
  t.door.Config.MultiNode = true;
  std::optional<platform::File> other =
      platform::File::Open("LETRTIDE.QTS", platform::OpenMode::kReadWrite, platform::Share::kWrite);
  t.waiter.on_sleep = [&] {
    if (t.waiter.sleeps == 3) other.reset();
  };
  g.PlayDay = 3;
  g.LoadDayPuzzle();
  EXPECT_EQ(g.RecordBuffer, Numbered(3));
  EXPECT_EQ(t.waiter.sleeps, 3);
  EXPECT_EQ(t.door.ShareRetries, 0);
}

TEST_F(QuoteLibraryTest, TheShuffleKeepsEveryRecordOnceAndReplacesAStaleShuffleFile) {
  WriteNumbered(31);
  WriteBytes("LETRTIDE.XXX", "left over from a shuffle that never finished");
  g.Random.seed(1234);
  g.ShuffleQuotes();
  std::vector<int> order = Order();
  ASSERT_EQ(order.size(), 31u);
  EXPECT_FALSE(std::is_sorted(order.begin(), order.end()));
  std::sort(order.begin(), order.end());
  for (int i = 0; i < 31; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i + 1);
  EXPECT_FALSE(platform::FileExists("LETRTIDE.XXX"));
  EXPECT_EQ(t.door.LastProcedure, "ShuffleQuotes");

  // The game's own generator decides the order: the same seed, the same order.
  const std::vector<int> first = Order();
  WriteNumbered(31);
  g.Random.seed(1234);
  g.ShuffleQuotes();
  EXPECT_EQ(Order(), first);
}

TEST_F(QuoteLibraryTest, OverAFewMonthsALargeLibraryComesIntoPlay) {
  WriteNumbered(100);
  g.Random.seed(99);
  std::set<int> played;
  for (int month = 0; month < 4; ++month) {
    g.ShuffleQuotes();
    const std::vector<int> order = Order();
    ASSERT_EQ(order.size(), 100u);
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 100u);
    played.insert(order.begin(), order.begin() + 31);
  }
  EXPECT_GT(*played.rbegin(), 31);
  EXPECT_GT(played.size(), 62u);
}

TEST_F(QuoteLibraryTest, AOneRecordLibraryStaysAsItIs) {
  WriteNumbered(1);
  const std::string before = ReadBytes("LETRTIDE.QTS");
  g.ShuffleQuotes();
  EXPECT_EQ(ReadBytes("LETRTIDE.QTS"), before);
  EXPECT_FALSE(platform::FileExists("LETRTIDE.XXX"));
}

}  // namespace
}  // namespace lt::test
