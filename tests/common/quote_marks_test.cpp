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
  const std::string a20 = "ABCDEFGHIJKLMNOPQRST";
  const std::string floor10 = "the quotation has 10 letters; a puzzle needs at least 40";
  const std::vector<Case> cases = {
      // 40 letters is the floor; 36 of 40 share a column: exactly the mark.
      {{a20, a20.substr(0, 16), "ABCD"}, {3, 40, 36}, {}},
      {{a20.substr(0, 19), a20.substr(0, 17), "ABC"},
       {3, 39, 37},
       {"the quotation has 39 letters; a puzzle needs at least 40"}},
      // 9 of 10 letters share a column, but ten letters are no puzzle.
      {{"ABCDE", "FGHI", "J"}, {3, 10, 9}, {floor10}},
      // Rows 1 and 4 in use are two rows, however far apart.
      {{"ABCDEFGHIJKLMNOPQRSTUVWX", "", "", "ABCDEFGHIJKLMNOPQRSTUVWX"},
       {2, 48, 48},
       {"the letters fill 2 rows of the grid; a puzzle needs at least 3"}},
      // 35 of 40 (87 %) falls short.
      {{a20, a20.substr(0, 15), "ABCDE"}, {3, 40, 35},
       {"5 of 40 letters stand alone in their column (87 % share one); a puzzle needs at "
        "least 90 %"}},
      {{"KNOW#THYSELF"}, {1, 11, 0},
       {"the quotation has 11 letters; a puzzle needs at least 40",
        "the letters fill 1 row of the grid; a puzzle needs at least 3",
        "11 of 11 letters stand alone in their column (0 % share one); a puzzle needs at least "
        "90 %"}},
      // Any byte but 'A'..'Z' is a block here.
      {{a20 + " ", a20 + "q", "AB"}, {3, 42, 42}, {}},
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
    const std::string word(14, static_cast<char>('A' + i));
    records.push_back(record("Writer " + word.substr(0, 1), {word, word, word}));
  }
  // Two of twenty is a tenth: allowed. A blank text is nobody's.
  records[1].text = records[0].text;
  records[2].text = std::string(kQuoteTextSize, ' ');
  records[3].text = records[2].text;
  records[4].text = records[2].text;
  EXPECT_TRUE(CheckQuoteLibrary(records).empty());

  // The same words on other rows are the same quotation.
  records.push_back(record("  Writer A", {"", std::string(14, 'A'), std::string(14, 'A'), std::string(14, 'A')}));
  const std::vector<QuoteProblem> expected = {
      {21, 0, "the quotation of record 1 again"},
      {0, 0, "Writer A has 3 of 21 records; at most 10 % may share an author"},
  };
  EXPECT_EQ(CheckQuoteLibrary(records), expected);
}

}  // namespace
}  // namespace lt::common
