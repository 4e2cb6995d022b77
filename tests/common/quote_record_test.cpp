/*
 * Checks the 222-byte form of a quote record, the rules a playable record must meet and the
 * wording of the problems found. The central rule is that each pool column holds the same letters
 * as the grid column it belongs to, in any order. One good record is the base: tests copy it,
 * break one thing and compare the complete list of problems.
 */
#include "common/quote_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lt::common {
namespace {

const char kB = kBlockCell;

// Four rows of 24 written with '#' for a block.
std::string Field(const std::vector<std::string>& rows) {
  std::string field;
  for (const std::string& row : rows) {
    // Rows must be exactly 24 wide, or later rows would slide into other columns. EXPECT is used
    // because ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(row.size(), 24u);
    for (const char ch : row) field += (ch == '#') ? kB : ch;
  }
  return field;
}

// WELL DONE IS BETTER / THAN WELL SAID, each pool column holding its grid
// column's letters bottom to top (a valid scramble).
QuoteRecord GoodRecord() {
  QuoteRecord record;
  record.text = "Benjamin Franklin" + std::string(13, ' ');
  // clang-format off
  record.solution = Field({"WELL#DONE#IS#BETTER#####",
                           "THAN#WELL#SAID##########",
                           "########################",
                           "########################"});
  record.pool =     Field({"THAN#WELL#SAIDETTER#####",
                           "WELL#DONE#IS#B##########",
                           "########################",
                           "########################"});
  // clang-format on
  return record;
}

TEST(QuoteRecord, DecodesFieldsAtTheirOffsetsAndEncodesBack) {
  // The text takes bytes 0 to 29, the pool 30 to 125 and the grid 126 to 221. Marks at the first
  // and last pool places and at the start of two grid rows would reveal an offset that is wrong by
  // one.
  std::string bytes(222, ' ');
  bytes.replace(0, 7, "Proverb");
  bytes.replace(30, 96, std::string(96, kB));
  bytes[30] = 'H';       // pool place 1
  bytes[30 + 95] = 'Q';  // pool place 96
  bytes.replace(126, 96, std::string(96, kB));
  bytes[126] = 'A';       // cell 1
  bytes[126 + 24] = 'Z';  // cell 25: row 2, column 1
  const QuoteRecord record = DecodeQuoteRecord(bytes);
  EXPECT_EQ(record.text, "Proverb" + std::string(23, ' '));
  EXPECT_EQ(record.pool[0], 'H');
  EXPECT_EQ(record.pool[95], 'Q');
  EXPECT_EQ(record.solution[0], 'A');
  EXPECT_EQ(record.solution[24], 'Z');
  EXPECT_EQ(record.solution[1], kB);
  EXPECT_EQ(EncodeQuoteRecord(record), bytes);
}

TEST(QuoteRecord, EncodePadsOrCutsTheTextAndRejectsShortFields) {
  QuoteRecord record = GoodRecord();
  record.text = "Seneca";
  EXPECT_EQ(EncodeQuoteRecord(record).substr(0, 30), "Seneca" + std::string(24, ' '));
  record.text = std::string(40, 'x');
  const std::string bytes = EncodeQuoteRecord(record);
  EXPECT_EQ(bytes.size(), 222u);
  EXPECT_EQ(bytes.substr(0, 30), std::string(30, 'x'));
  EXPECT_EQ(bytes[30], 'T');  // the pool is not pushed along by a long text

  // Text is padded or cut to fit, but a pool of 95 places is refused, since filling it up would
  // invent a cell.
  record.pool.pop_back();
  EXPECT_THROW(EncodeQuoteRecord(record), std::invalid_argument);
  EXPECT_THROW(DecodeQuoteRecord(std::string(221, 'A')), std::invalid_argument);
  EXPECT_THROW(DecodeQuoteRecord(std::string(223, 'A')), std::invalid_argument);
}

TEST(QuoteRecord, AGoodRecordHasNoProblems) {
  EXPECT_TRUE(CheckQuoteRecord(GoodRecord()).empty());
  // The text field is the game's business no more than the shuffle's.
  QuoteRecord record = GoodRecord();
  // None of these bytes is a letter, yet the record passes: the check looks at pool and grid
  // alone.
  record.text = std::string(30, '\xff');
  EXPECT_TRUE(CheckQuoteRecord(record).empty());
}

struct BrokenCase {
  const char* name;
  // Changes a fresh good record in place.
  std::function<void(QuoteRecord&)> breakit;
  std::vector<QuoteProblem> expected;
};

TEST(QuoteRecord, FindsEveryBrokenRequirement) {
  // Bad bytes are reported first, then columns that do not match, with their letters in
  // alphabetical order. A bad byte counts as no letter in the comparison, so one change can give
  // two problems: 'w' in the grid's first cell leaves T there against TW in the pool. A space in
  // place of a block gives one, because no letter was lost.
  const std::vector<BrokenCase> cases = {
      {"space in the pool (a letter lost)",
       [](QuoteRecord& r) { r.pool[24 + 2] = ' '; },  // pool row 2, column 3: the L of WELL
       {{0, 3, "pool row 2 holds a space, not a letter A-Z or block 254"},
        {0, 3, "pool letters A do not match grid letters AL"}}},
      {"space in the grid",
       [](QuoteRecord& r) { r.solution[23] = ' '; },  // row 1, column 24: a block before
       {{0, 24, "grid row 1 holds a space, not a letter A-Z or block 254"}}},
      {"lower-case letter in the grid",
       [](QuoteRecord& r) { r.solution[0] = 'w'; },
       {{0, 1, "grid row 1 holds 'w' (code 119), not a letter A-Z or block 254"},
        {0, 1, "pool letters TW do not match grid letters T"}}},
      {"control byte in the pool",
       [](QuoteRecord& r) { r.pool[72 + 23] = '\0'; },
       {{0, 24, "pool row 4 holds code 0, not a letter A-Z or block 254"}}},
      {"pool letter swapped with the next column's",
       [](QuoteRecord& r) { std::swap(r.pool[5], r.pool[6]); },  // columns 6 and 7: W and E
       {{0, 6, "pool letters DE do not match grid letters DW"},
        {0, 7, "pool letters OW do not match grid letters EO"}}},
      {"a pool column with a letter its grid column lacks",
       [](QuoteRecord& r) { r.pool[48 + 20] = 'X'; },  // column 21: no letter in the grid
       {{0, 21, "pool letters X do not match grid letters none"}}},
      {"a grid letter the pool does not serve",
       [](QuoteRecord& r) { r.solution[48 + 4] = 'K'; },
       {{0, 5, "pool letters none do not match grid letters K"}}},
      {"no letter in the top row",
       [](QuoteRecord& r) {
         // Move rows 1 and 2 down one row each: still a consistent puzzle.
         r.solution = std::string(24, kB) + r.solution.substr(0, 72);
       },
       {{0, 0, "the top row of the grid holds no letter cell"}}},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    QuoteRecord record = GoodRecord();
    c.breakit(record);
    // Record number 0 is passed, so the expected problems carry 0 as well.
    EXPECT_EQ(CheckQuoteRecord(record, 0), c.expected);
  }
}

TEST(QuoteRecord, ProblemsCarryTheRecordNumberAndReadWell) {
  QuoteRecord record = GoodRecord();
  // Index 16 is row 1, column 17. The test looks at the first problem, the bad byte, and leaves
  // aside the column mismatch that follows from it.
  record.pool[16] = ' ';
  const auto problems = CheckQuoteRecord(record, 12);
  ASSERT_FALSE(problems.empty());
  EXPECT_EQ(FormatQuoteProblem(problems[0]),
            "record 12, column 17: pool row 1 holds a space, not a letter A-Z or block 254");
  // A zero leaves its part out of the message: with record 0 there is no prefix at all, with
  // column 0 only the record is named.
  EXPECT_EQ(FormatQuoteProblem({0, 0, "the file holds 3 records"}), "the file holds 3 records");
  EXPECT_EQ(FormatQuoteProblem({5, 0, "x"}), "record 5: x");
}

}  // namespace
}  // namespace lt::common
