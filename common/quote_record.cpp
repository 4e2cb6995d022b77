#include "common/quote_record.h"

#include <algorithm>
#include <stdexcept>

namespace lt::common {

namespace {

bool IsLetter(char ch) { return ch >= 'A' && ch <= 'Z'; }

// How a byte that does not belong in pool or grid is named in a problem.
std::string DescribeByte(char ch) {
  // Plain char may be signed, in which case 254 would print as -2; the cast gives the code as 0 to
  // 255.
  const auto code = static_cast<unsigned char>(ch);
  if (ch == ' ') return "a space";
  if (code > 32 && code < 127) {
    return std::string("'") + ch + "' (code " + std::to_string(code) + ")";
  }
  return "code " + std::to_string(code);
}

// The letters of one column of a 96-byte field, sorted, so that two columns
// compare as multisets.
std::string ColumnLetters(const std::string& field, int column) {
  // Columns count from 1 but rows from 0 here. The field must hold 96 bytes, which
  // CheckQuoteRecord makes sure of first. Blocks are skipped, so T, E, A and A, T, E both become
  // AET wherever the blocks stand.
  std::string letters;
  for (int row = 0; row < kGridRows; ++row) {
    const char ch = field[static_cast<std::size_t>(row * kGridColumns + column - 1)];
    if (IsLetter(ch)) letters += ch;
  }
  std::sort(letters.begin(), letters.end());
  return letters;
}

std::string LettersOrNone(const std::string& letters) {
  return letters.empty() ? std::string("none") : letters;
}

}  // namespace

QuoteRecord DecodeQuoteRecord(std::string_view bytes) {
  if (bytes.size() != kQuoteRecordSize) {
    throw std::invalid_argument("a quote record is 222 bytes, not " + std::to_string(bytes.size()));
  }
  QuoteRecord record;
  // The fields are copies, so the record outlives the buffer it was decoded from.
  record.text = std::string(bytes.substr(0, kQuoteTextSize));
  record.pool = std::string(bytes.substr(kQuotePoolOffset, kGridCells));
  record.solution = std::string(bytes.substr(kQuoteSolutionOffset, kGridCells));
  return record;
}

std::string EncodeQuoteRecord(const QuoteRecord& record) {
  if (record.pool.size() != kGridCells || record.solution.size() != kGridCells) {
    throw std::invalid_argument("pool and solution of a quote record are 96 bytes each");
  }
  // Cutting comes first, so the resize that follows can only lengthen the text with blanks. The
  // grid fields are refused instead of padded, since a shift there would move letters into other
  // columns.
  std::string bytes = record.text.substr(0, kQuoteTextSize);
  bytes.resize(kQuoteTextSize, ' ');
  bytes += record.pool;
  bytes += record.solution;
  return bytes;
}

std::string FormatQuoteProblem(const QuoteProblem& problem) {
  std::string out;
  if (problem.record > 0) out += "record " + std::to_string(problem.record);
  if (problem.column > 0) {
    if (!out.empty()) out += ", ";
    out += "column " + std::to_string(problem.column);
  }
  // A problem of the whole file has neither number, so its text stands without a colon.
  if (!out.empty()) out += ": ";
  return out + problem.text;
}

std::vector<QuoteProblem> CheckQuoteRecord(const QuoteRecord& record, int record_number) {
  std::vector<QuoteProblem> problems;
  if (record.pool.size() != kGridCells || record.solution.size() != kGridCells) {
    problems.push_back({record_number, 0, "pool or grid is not 96 bytes long"});
    // The checks below index 96 bytes in both fields, so a wrong length has to end the check here.
    return problems;
  }
  for (int column = 1; column <= kGridColumns; ++column) {
    // Requirement 1: nothing but letters and blocks.
    for (const auto& [name, field] :
         {std::pair<const char*, const std::string*>{"pool", &record.pool},
          {"grid", &record.solution}}) {
      for (int row = 1; row <= kGridRows; ++row) {
        // Row 2, column 3 is byte 24 + 3 - 1 = 26 of the field.
        const char ch = (*field)[static_cast<std::size_t>((row - 1) * kGridColumns + column - 1)];
        if (!IsLetter(ch) && ch != kBlockCell) {
          problems.push_back({record_number, column,
                              std::string(name) + " row " + std::to_string(row) + " holds " +
                                  DescribeByte(ch) + ", not a letter A-Z or block 254"});
        }
      }
    }
    // Requirement 2: the pool column serves exactly the grid column's letters.
    const std::string pool_letters = ColumnLetters(record.pool, column);
    // ColumnLetters leaves out foreign bytes too, so one standing in for a letter is reported both
    // as a bad byte and as a mismatch.
    const std::string grid_letters = ColumnLetters(record.solution, column);
    if (pool_letters != grid_letters) {
      problems.push_back({record_number, column,
                          "pool letters " + LettersOrNone(pool_letters) +
                              " do not match grid letters " + LettersOrNone(grid_letters)});
    }
  }
  // Requirement 3: somewhere for the cursor to start.
  const auto top_row = std::string_view(record.solution).substr(0, kGridColumns);
  if (std::none_of(top_row.begin(), top_row.end(), IsLetter)) {
    problems.push_back({record_number, 0, "the top row of the grid holds no letter cell"});
  }
  return problems;
}

std::string ReadBackQuotation(std::string_view solution) {
  std::string text;
  std::string word;
  auto end_word = [&] {
    if (word.empty()) return;
    if (!text.empty()) text += ' ';
    text += word;
    word.clear();
  };
  for (std::size_t i = 0; i < solution.size(); ++i) {
    if (i % kGridColumns == 0) end_word();
    const char ch = solution[i];
    if (ch == kBlockCell) {
      end_word();
    } else {
      word += (ch >= 'A' && ch <= 'Z') ? ch : '?';
    }
  }
  end_word();
  return text;
}

}  // namespace lt::common
