#include "common/quote_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/quote_marks.h"
#include "common/quote_shuffle.h"
#include "platform/files/basic_error.h"
#include "tests/support/temp_dir.h"

namespace lt::common {
namespace {

namespace fs = std::filesystem;
using platform::BasicError;
using platform::Share;

using test::ReadBytes;
using test::WriteBytes;

class QuoteFileTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return dir_.path() + "/" + name; }


  // A playable record told apart by its text field: "record 7".
  static QuoteRecord Numbered(int n) {
    // The same word at the start of grid and pool makes each pool column match its grid column, so
    // these records also pass CheckQuoteFile.
    QuoteRecord record;
    record.text = "record " + std::to_string(n);
    // Filled to the width of the text field, since a decoded record carries the padding and would
    // otherwise not compare equal.
    record.text.resize(30, ' ');
    record.solution.replace(0, 4, "WORD");
    record.pool.replace(0, 4, "WORD");
    return record;
  }
  static std::string Library(int n) {
    std::string bytes;
    for (int i = 1; i <= n; ++i) bytes += EncodeQuoteRecord(Numbered(i));
    return bytes;
  }
  // The record numbers of a library written by Library(), in file order.
  static std::vector<int> Order(const std::string& bytes) {
    std::vector<int> order;
    // Steps in whole records of 222 bytes and leaves out a partial one at the end.
    for (std::size_t at = 0; at + 222 <= bytes.size(); at += 222) {
      // Skips the seven characters of "record " and reads the rest of the 30-byte text; stoi stops
      // at the padding, and throws if foreign bytes stand there.
      order.push_back(std::stoi(bytes.substr(at + 7, 23)));
    }
    return order;
  }

  test::ScopedTempDir dir_;
};

// Takes a std::function so that the calls can capture paths and generators by reference; 0 means
// no error was thrown.
int CodeOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const BasicError& error) {
    return error.code();
  }
  return 0;
}

TEST_F(QuoteFileTest, ReadsTheRecordOfTheDay) {
  const std::string qts = PathOf("LETRTIDE.QTS");
  WriteBytes(qts, Library(3));
  EXPECT_EQ(ReadQuoteRecord(qts, 1, Share::kRead), Numbered(1));
  EXPECT_EQ(ReadQuoteRecord(qts, 3, Share::kNone), Numbered(3));
  EXPECT_EQ(CountQuoteRecords(qts), 3);
}

TEST_F(QuoteFileTest, ARecordBeyondTheEndIsAFileError) {
  const std::string qts = PathOf("LETRTIDE.QTS");
  WriteBytes(qts, Library(3) + std::string(100, 'A'));  // and a partial fourth
  // A fourth record of only 100 bytes gives the same error as record 31, which is missing
  // altogether; record 0 and an absent file have codes of their own.
  EXPECT_EQ(CodeOf([&] { ReadQuoteRecord(qts, 4, Share::kRead); }), 62);
  EXPECT_EQ(CodeOf([&] { ReadQuoteRecord(qts, 31, Share::kRead); }), 62);
  EXPECT_EQ(CodeOf([&] { ReadQuoteRecord(qts, 0, Share::kRead); }), 63);
  EXPECT_EQ(CodeOf([&] { ReadQuoteRecord(PathOf("NONE.QTS"), 1, Share::kRead); }), 53);
}

TEST_F(QuoteFileTest, ShuffleKeepsEveryRecordExactlyOnce) {
  // 31 records just fill a month, while 100 leave some that can be played only after a shuffle has
  // brought them forward.
  for (const int n : {31, 100}) {
    SCOPED_TRACE(n);
    const std::string qts = PathOf("LETRTIDE.QTS");
    const std::string xxx = PathOf("LETRTIDE.XXX");
    WriteBytes(qts, Library(n));
    // A fixed seed gives the same sequence on each run, which matters because a shuffle could by
    // chance return the original order.
    std::mt19937 rng(20240301);
    std::vector<int> identity(static_cast<std::size_t>(n));
    std::iota(identity.begin(), identity.end(), 1);

    std::set<int> seen_in_month;  // records that fell on days 1..31
    for (int month = 0; month < 3; ++month) {
      ShuffleQuoteFile(qts, xxx, rng);
      const std::string bytes = ReadBytes(qts);
      ASSERT_EQ(bytes.size(), static_cast<std::size_t>(n) * 222);
      std::vector<int> order = Order(bytes);
      EXPECT_NE(order, identity);
      // Positions 1 to 31 are the days of the month. They must be noted before the sort below,
      // which destroys the shuffled order.
      for (int day = 0; day < 31; ++day) seen_in_month.insert(order[static_cast<std::size_t>(day)]);
      std::sort(order.begin(), order.end());
      EXPECT_EQ(order, identity);
      EXPECT_EQ(ReadBytes(qts).size() % 222, 0u);
      EXPECT_FALSE(fs::exists(xxx));
    }
    // Records beyond 31 come into play as days of the month.
    if (n > 31) {
      // The set is ordered, so its last element is the highest record number that fell on a day.
      EXPECT_GT(*seen_in_month.rbegin(), 31);
    }
    // Every record still reads back whole.
    EXPECT_TRUE(CheckQuoteFile(qts).empty());
  }
}

// A month plays records 1..31: the shuffle gives no author more than three
// of those days while the records after the month have room for the rest. A
// library whose records are all one author's, or have no author, keeps the
// exchanges' order as drawn.
TEST_F(QuoteFileTest, ShuffleGivesNoAuthorMoreThanThreeDaysOfTheMonth) {
  // Record i by author(i), told apart by the letters after WORD.
  const auto library = [](int n, const std::function<std::string(int)>& author) {
    std::string bytes;
    for (int i = 0; i < n; ++i) {
      QuoteRecord record;
      record.text = author(i);
      record.text.resize(30, ' ');
      const std::string word = std::string("WORD") + char('A' + i / 26) + char('A' + i % 26);
      record.solution.replace(0, word.size(), word);
      record.pool.replace(0, word.size(), word);
      bytes += EncodeQuoteRecord(record);
    }
    return bytes;
  };
  const auto sorted_records = [](const std::string& bytes) {
    std::vector<std::string> records;
    for (std::size_t at = 0; at + 222 <= bytes.size(); at += 222) records.push_back(bytes.substr(at, 222));
    std::sort(records.begin(), records.end());
    return records;
  };
  const auto most_days = [](const std::string& bytes) {
    std::map<std::string, int> days;
    int most = 0;
    for (std::size_t day = 0; day < 31; ++day) {
      std::string author = bytes.substr(day * 222, 30);
      author.erase(author.find_last_not_of(' ') + 1);
      if (!author.empty()) most = std::max(most, ++days[author]);
    }
    return most;
  };
  const std::string qts = PathOf("LETRTIDE.QTS");
  const std::string xxx = PathOf("LETRTIDE.XXX");

  // 100 records, 15 of them writer A's and 15 writer B's, the rest one each.
  const std::string crowded = library(100, [](int i) {
    return i < 15 ? std::string("Writer A") : i < 30 ? std::string("Writer B") : "Writer " + std::to_string(i);
  });
  for (std::uint32_t seed = 0; seed < 50; ++seed) {
    SCOPED_TRACE(seed);
    WriteBytes(qts, crowded);
    std::mt19937 rng(seed);
    ShuffleQuoteFile(qts, xxx, rng);
    const std::string month = ReadBytes(qts);
    EXPECT_EQ(sorted_records(month), sorted_records(crowded));
    EXPECT_LE(most_days(month), 3);
  }

  // Nobody to move: the order is the exchanges' own.
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"one author", library(40, [](int) { return std::string("Writer A"); })},
      {"no author", library(40, [](int) { return std::string(); })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(qts, c.bytes);
    std::mt19937 rng(11);
    ShuffleQuoteFile(qts, xxx, rng);
    std::mt19937 same(11);
    std::string expected;
    for (const std::size_t e : ShuffledRecordOrder(40, same)) expected += c.bytes.substr(e * 222, 222);
    EXPECT_EQ(ReadBytes(qts), expected);
  }
}

TEST_F(QuoteFileTest, ShuffleReplacesAStaleShuffleFile) {
  const std::string qts = PathOf("LETRTIDE.QTS");
  const std::string xxx = PathOf("LETRTIDE.XXX");
  WriteBytes(qts, Library(40));
  // Left by an interrupted shuffle: longer than the new one and foreign.
  WriteBytes(xxx, std::string(222 * 50, 'Z'));
  std::mt19937 rng(7);
  ShuffleQuoteFile(qts, xxx, rng);
  const std::string bytes = ReadBytes(qts);
  ASSERT_EQ(bytes.size(), 40u * 222);
  std::vector<int> order = Order(bytes);
  std::sort(order.begin(), order.end());
  std::vector<int> identity(40);
  std::iota(identity.begin(), identity.end(), 1);
  EXPECT_EQ(order, identity);
  // No numbered record contains a Z, so one found here could only come from the stale file.
  EXPECT_EQ(bytes.find('Z'), std::string::npos);
  EXPECT_FALSE(fs::exists(xxx));
}

TEST_F(QuoteFileTest, ShuffleLeavesFilesOfFewerThanTwoRecordsAsTheyAre) {
  const std::string qts = PathOf("LETRTIDE.QTS");
  const std::string xxx = PathOf("LETRTIDE.XXX");
  // No record, one record, and one record with a partial second. Here the tail is kept, because
  // the quote file is not rewritten.
  for (const std::string& bytes : {std::string(), Library(1), Library(1) + "tail"}) {
    WriteBytes(qts, bytes);
    // The stale shuffle file must be removed even though there is nothing to shuffle.
    WriteBytes(xxx, "stale");
    std::mt19937 rng(1);
    ShuffleQuoteFile(qts, xxx, rng);  // must return: there is no second position
    EXPECT_EQ(ReadBytes(qts), bytes);
    EXPECT_FALSE(fs::exists(xxx));
  }
}

TEST_F(QuoteFileTest, ShuffleCarriesWholeRecordsOnly) {
  const std::string qts = PathOf("LETRTIDE.QTS");
  // 1210 bytes go in and 1110 come out: with two or more records the file is rebuilt from whole
  // records and the partial one is dropped.
  WriteBytes(qts, Library(5) + std::string(100, 'Q'));
  std::mt19937 rng(3);
  ShuffleQuoteFile(qts, PathOf("LETRTIDE.XXX"), rng);
  const std::string bytes = ReadBytes(qts);
  EXPECT_EQ(bytes.size(), 5u * 222);
  EXPECT_EQ(bytes.find('Q'), std::string::npos);
}

TEST_F(QuoteFileTest, ShuffleReplacesAQuoteFileWhoseNameDiffersInCase) {
  WriteBytes(PathOf("letrtide.qts"), Library(10));
  std::mt19937 rng(5);
  ShuffleQuoteFile(PathOf("LETRTIDE.QTS"), PathOf("LETRTIDE.XXX"), rng);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_.path())) names.push_back(entry.path().filename());
  // A single entry also proves that the shuffle file is gone.
  ASSERT_EQ(names.size(), 1u);  // no second quote file beside the first
  EXPECT_EQ(ReadBytes(PathOf(names[0])).size(), 10u * 222);
}

TEST_F(QuoteFileTest, ShuffleOfAMissingFileIsError53) {
  std::mt19937 rng(5);
  EXPECT_EQ(CodeOf([&] { ShuffleQuoteFile(PathOf("LETRTIDE.QTS"), PathOf("LETRTIDE.XXX"), rng); }),
            53);
  EXPECT_FALSE(fs::exists(PathOf("LETRTIDE.XXX")));
}

TEST_F(QuoteFileTest, CheckReportsRecordsPartialRecordsAndShortFiles) {
  const std::string qts = PathOf("LETRTIDE.QTS");
  QuoteRecord broken = Numbered(2);
  // Replaces the O in column 2 of the pool, so that column alone no longer matches the grid.
  broken.pool[1] = 'X';
  // Two records and three bytes make 447. Problems of single records are expected first, then
  // those of the file as a whole, which carry record number 0.
  WriteBytes(qts, EncodeQuoteRecord(Numbered(1)) + EncodeQuoteRecord(broken) + "abc");
  const std::vector<QuoteProblem> expected = {
      {2, 2, "pool letters X do not match grid letters O"},
      {0, 0, "the file ends in a partial record of 3 bytes (length 447 is not a multiple of 222)"},
      {0, 0, "the file holds 2 records; at least 31 are needed, one for every day of a month"},
  };
  EXPECT_EQ(CheckQuoteFile(qts), expected);

  // 31 is the smallest count that passes.
  WriteBytes(qts, Library(31));
  EXPECT_TRUE(CheckQuoteFile(qts).empty());
  EXPECT_EQ(CodeOf([&] { CheckQuoteFile(PathOf("NONE.QTS")); }), 53);
}

TEST(ShippedQuoteFile, PassesTheCheck) {
  const std::string qts = std::string(LT_DATA_DIR) + "/LETRTIDE.QTS";
  const std::vector<QuoteProblem> problems = CheckQuoteFile(qts);
  for (const QuoteProblem& problem : problems) ADD_FAILURE() << FormatQuoteProblem(problem);
  // A year of different puzzles, each reaching the marks, no quotation twice
  // and no author over a tenth of them.
  EXPECT_GE(CountQuoteRecords(qts), 366);
  std::vector<QuoteRecord> records;
  for (int n = 1; n <= CountQuoteRecords(qts); ++n) {
    records.push_back(ReadQuoteRecord(qts, n, Share::kRead));
  }
  for (const QuoteProblem& problem : CheckQuoteLibrary(records)) {
    ADD_FAILURE() << FormatQuoteProblem(problem);
  }
  // Puzzles that fill the board: the letter figures against their marks.
  const QuoteLibraryFigures figures = MeasureQuoteLibrary(records);
  for (const std::string& shortfall : QuoteLetterShortfalls(figures)) ADD_FAILURE() << shortfall;
  EXPECT_GE(figures.shortest_letters, 40);
  EXPECT_GE(figures.median_letters, 60);
  EXPECT_GE(figures.long_records * 4, figures.records);
}

}  // namespace
}  // namespace lt::common
