// The marks of a worthwhile puzzle and library, measured on grids and records.
#include "common/quote_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lt::common {
namespace {

// Four rows of 24 written with '#' for a block; short rows are padded.
std::string Grid(const std::vector<std::string>& rows) {
  std::string grid;
  for (std::string row : rows) {
    row.resize(24, '#');
    for (const char ch : row) grid += (ch == '#') ? kBlockCell : ch;
  }
  grid.resize(kGridCells, kBlockCell);
  return grid;
}

TEST(QuoteMarks, MeasureAndReasons) {
  struct Case {
    std::vector<std::string> rows;
    QuoteMeasure measure;
    std::vector<std::string> reasons;
  };
  const std::vector<Case> cases = {
      // 9 of 10 letters share a column: exactly the mark.
      {{"ABCDE", "FGHI", "J"}, {3, 10, 9}, {}},
      // Rows 1 and 4 in use are two rows, however far apart.
      {{"ABCDEFGHI", "", "", "JKLMNOPQRS"},
       {2, 19, 18},
       {"the letters fill 2 rows of the grid; a puzzle needs at least 3"}},
      // 17 of 19 (89 %) falls short.
      {{"ABCDEFGHIJ", "KLMNOPQR", "S"}, {3, 19, 17},
       {"2 of 19 letters stand alone in their column (89 % share one); a puzzle needs at "
        "least 90 %"}},
      {{"KNOW#THYSELF"}, {1, 11, 0},
       {"the letters fill 1 row of the grid; a puzzle needs at least 3",
        "11 of 11 letters stand alone in their column (0 % share one); a puzzle needs at least "
        "90 %"}},
      // Any byte but 'A'..'Z' is a block here.
      {{"AB ", "ABq", "AB"}, {3, 6, 6}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows[0]);
    const std::string grid = Grid(c.rows);
    EXPECT_EQ(MeasureQuoteGrid(grid), c.measure);
    EXPECT_EQ(QuoteMarkReasons(grid), c.reasons);
    EXPECT_EQ(MeetsQuoteMarks(c.measure), c.reasons.empty());
  }
}

TEST(QuoteMarks, LibraryRepeatsAndAuthors) {
  const auto record = [](const std::string& author, const std::vector<std::string>& rows) {
    QuoteRecord r;
    r.text = author;
    r.text.resize(kQuoteTextSize, ' ');
    r.solution = Grid(rows);
    r.pool = r.solution;
    return r;
  };
  std::vector<QuoteRecord> records;
  for (int i = 0; i < 20; ++i) {
    const std::string word(1, static_cast<char>('A' + i));
    records.push_back(record("Writer " + word, {word + word, word + word, word + word}));
  }
  // Two of twenty is a tenth: allowed. A blank text is nobody's.
  records[1].text = records[0].text;
  records[2].text = std::string(kQuoteTextSize, ' ');
  records[3].text = records[2].text;
  records[4].text = records[2].text;
  EXPECT_TRUE(CheckQuoteLibrary(records).empty());

  // The same words on other rows are the same quotation.
  records.push_back(record("  Writer A", {"", "AA", "AA", "AA"}));
  const std::vector<QuoteProblem> expected = {
      {21, 0, "the quotation of record 1 again"},
      {0, 0, "Writer A has 3 of 21 records; at most 10 % may share an author"},
  };
  EXPECT_EQ(CheckQuoteLibrary(records), expected);
}

}  // namespace
}  // namespace lt::common
