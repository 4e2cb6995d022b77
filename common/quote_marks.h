#pragma once
// The marks a quotation must reach to make a puzzle worth playing, and those
// a whole quote library must reach. The game plays any record that meets the
// requirements of quote_record.h; these marks are for whoever makes the
// library (the quotes tool refuses a quotation below them, `quotes check`
// reports them for any file, the data editor shows them before it saves).
//
// A record: it has at least 40 letters (a shorter quotation leaves most of
// the board to blocks and is solved in a minute), its letters fill at least 3
// rows of the grid, and at least 90 % of its letters stand in a column with
// at least one other letter (a letter alone in its column drops into its
// only cell without a thought).
// A library: no two records read the same quotation, and no author (the
// trimmed text field; records with a blank text are not counted) holds more
// than a tenth of the records.
// The figures of a library's letter counts are set beside three more marks,
// those of a library that fills the board (the shipped one reaches them; a
// sysop's own list is only measured): the median record has at least 60
// letters, and at least a quarter of the records have 70 or more (the
// shortest is set beside the record mark of 40).

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/quote_record.h"

namespace lt::common {

inline constexpr int kMinQuoteLetters = 40;
inline constexpr int kMinQuoteRowsUsed = 3;
inline constexpr int kMinSharedLetterPercent = 90;
inline constexpr int kMaxAuthorPercent = 10;
inline constexpr int kMinMedianQuoteLetters = 60;
inline constexpr int kLongQuoteLetters = 70;
inline constexpr int kMinLongQuotePercent = 25;

// What a solution grid measures against the marks.
struct QuoteMeasure {
  int rows_used = 0;       // rows holding at least one letter
  int letters = 0;         // letter cells
  int shared_letters = 0;  // letters in a column of two or more letters

  bool operator==(const QuoteMeasure&) const = default;
};

// Cells that are not 'A'..'Z' count as blocks.
QuoteMeasure MeasureQuoteGrid(std::string_view solution);

// True when the measure reaches both marks.
bool MeetsQuoteMarks(const QuoteMeasure& measure);

// The reasons a solution grid falls below the marks, empty when it reaches
// them: "the quotation has 25 letters; a puzzle needs at least 40",
// "the letters fill 2 rows of the grid; a puzzle needs at least 3" and
// "4 of 30 letters stand alone in their column (86 % share one); a puzzle
// needs at least 90 %" (the share rounded down).
std::vector<std::string> QuoteMarkReasons(std::string_view solution);

// The trimmed author of a record's text field.
std::string QuoteAuthor(const QuoteRecord& record);

// Every way a library falls below the marks, in record order: each record's
// reasons (as problems of that record), each record that repeats an earlier
// one's quotation ("the quotation of record 3 again"), and each author over a
// tenth of the records (a problem of the whole file).
std::vector<QuoteProblem> CheckQuoteLibrary(const std::vector<QuoteRecord>& records);

// The library's figures against the marks.
struct QuoteLibraryFigures {
  int records = 0;
  std::map<int, int> records_by_rows;  // rows used -> records
  int letters = 0;
  int shared_letters = 0;
  int lowest_shared_percent = 100;  // the record with the lowest share, rounded down
  int median_letters = 0;    // the middle record's letters (of an even count, the lower middle)
  int shortest_letters = 0;  // 0 for no records
  int longest_letters = 0;
  int long_records = 0;      // records of kLongQuoteLetters letters or more
  int authors = 0;                  // distinct non-blank authors
  std::string top_author;
  int top_author_records = 0;
};

QuoteLibraryFigures MeasureQuoteLibrary(const std::vector<QuoteRecord>& records);

// The letter marks of a library that fills the board that the figures fall
// short of, empty when they reach them: "median 52 letters; the mark is 60",
// "shortest 18 letters; the mark is 40", "88 of 400 records (22.0 %) have 70
// letters or more; the mark is 25 %".
std::vector<std::string> QuoteLetterShortfalls(const QuoteLibraryFigures& figures);

// The figures as printed lines ("records 454", "rows used: 3 rows 180, 4 rows
// 274", "letters per record: median 63 (mark 60), ...", ...), each ending in a
// newline; a last line says whether the letter marks are reached.
std::string FormatQuoteLibraryFigures(const QuoteLibraryFigures& figures);

}  // namespace lt::common
