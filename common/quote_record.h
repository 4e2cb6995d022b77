#pragma once
// One puzzle of the quote file LETRTIDE.QTS. The file is a run of 222-byte
// records without a header; record n (from 1) starts at byte (n - 1) * 222.
// Every byte is one character of the PC character set; there are no numbers.
//
//   offset  width  field
//        0     30  text: the quotation's author, blank-padded. The game never
//                  reads it; the monthly shuffle carries it along unchanged.
//       30     96  letter pool: 4 rows of 24, row by row. Pool place k (1..96)
//                  is the byte at 30 + k - 1: a letter 'A'..'Z', or 254 where
//                  that place never holds a letter.
//      126     96  solution grid: 4 rows of 24, row by row. Cell k (1..96) is
//                  the byte at 126 + k - 1: a letter 'A'..'Z' (a letter cell)
//                  or 254 (a block cell, never filled by the caller).
//
// Grid column c (1..24) is served by the pool places c, c + 24, c + 48, c + 72.
//
// The board relies on
//   1. pool and solution holding only 'A'..'Z' and 254 (no spaces: a space in
//      the pool means a letter out on the board, a space in the grid a cell
//      that could never be filled; nothing else: callers type only letters);
//   2. every pool column holding exactly the letters of its grid column, as a
//      multiset, padded with 254 to four places;
//   3. the top row of the grid holding at least one letter cell (the cursor
//      starts on the first letter cell of the top row);
// and on the file holding at least 31 records (one for every day of a month).
// CheckQuoteRecord tests the first three (LoadDayPuzzle refuses a record that
// breaks one); CheckQuoteFile (quote_file.h) all four.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lt::common {

inline constexpr std::size_t kQuoteRecordSize = 222;
inline constexpr std::size_t kQuoteTextSize = 30;
inline constexpr std::size_t kQuotePoolOffset = 30;
inline constexpr std::size_t kQuoteSolutionOffset = 126;
inline constexpr int kGridRows = 4;
inline constexpr int kGridColumns = 24;
inline constexpr std::size_t kGridCells = 96;
inline constexpr char kBlockCell = static_cast<char>(254);
inline constexpr int kMinQuoteRecords = 31;

struct QuoteRecord {
  std::string text = std::string(kQuoteTextSize, ' ');         // 30 bytes
  std::string pool = std::string(kGridCells, kBlockCell);      // 96 bytes
  std::string solution = std::string(kGridCells, kBlockCell);  // 96 bytes

  bool operator==(const QuoteRecord&) const = default;
};

// Splits exactly 222 bytes into the three fields; any other length is
// std::invalid_argument (the file layer never hands over a partial record).
QuoteRecord DecodeQuoteRecord(std::string_view bytes);

// The 222 bytes of a record. The text is blank-padded or cut to 30 bytes;
// a pool or solution that is not 96 bytes long is std::invalid_argument.
std::string EncodeQuoteRecord(const QuoteRecord& record);

// One way in which a record or a file breaks what the game relies on.
struct QuoteProblem {
  int record = 0;  // record number from 1; 0 when it concerns the whole file
  int column = 0;  // grid column 1..24; 0 when it concerns the whole record
  std::string text;

  bool operator==(const QuoteProblem&) const = default;
};

// "record 4, column 17: ..." (the parts that are 0 are left out).
std::string FormatQuoteProblem(const QuoteProblem& problem);

// The quotation read back from a grid: the runs of letters of each row, in
// order, joined by single spaces (cells that are neither letter nor block show
// as '?').
std::string ReadBackQuotation(std::string_view solution);

// Every problem of one record with requirements 1 to 3, in column order, the
// top-row problem last. `record` is only copied into the problems.
std::vector<QuoteProblem> CheckQuoteRecord(const QuoteRecord& record, int record_number = 0);

}  // namespace lt::common
