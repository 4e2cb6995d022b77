// The marks of a worthwhile puzzle and of a quote library (quote_marks.h).
#include "common/quote_marks.h"

#include <algorithm>
#include <set>


namespace lt::common {

namespace {

bool IsLetter(char ch) { return ch >= 'A' && ch <= 'Z'; }

// Whole per cent, rounded down; 100 for nothing out of nothing.
int PercentOf(int part, int whole) { return whole == 0 ? 100 : part * 100 / whole; }

// part / whole as a per cent with one decimal, rounded down ("27.5"); "100.0"
// for nothing out of nothing.
std::string TenthsPercent(long long part, long long whole) {
  const long long tenths = whole == 0 ? 1000 : part * 1000 / whole;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

// Counts rows and columns in separate passes over the same test. A cell past the end of a short
// grid counts as a block, so a grid of the wrong size is measured without reading out of bounds.
QuoteMeasure MeasureQuoteGrid(std::string_view solution) {
  QuoteMeasure measure;
  const auto cell = [&](int row, int column) {
    const std::size_t at = static_cast<std::size_t>(row * kGridColumns + column);
    return at < solution.size() && IsLetter(solution[at]);
  };
  for (int row = 0; row < kGridRows; ++row) {
    for (int column = 0; column < kGridColumns; ++column) {
      if (cell(row, column)) {
        // One letter is enough for the row; going on would count the same row once per letter.
        ++measure.rows_used;
        break;
      }
    }
  }
  for (int column = 0; column < kGridColumns; ++column) {
    int in_column = 0;
    for (int row = 0; row < kGridRows; ++row) in_column += cell(row, column) ? 1 : 0;
    measure.letters += in_column;
    // A lone letter adds to the total but not to the shared count. Columns of 3, 1 and 2 letters
    // give 6 letters, 5 of them shared.
    if (in_column >= 2) measure.shared_letters += in_column;
  }
  return measure;
}

bool MeetsQuoteMarks(const QuoteMeasure& measure) {
  return measure.letters >= kMinQuoteLetters && measure.rows_used >= kMinQuoteRowsUsed &&
         measure.shared_letters * 100 >= kMinSharedLetterPercent * measure.letters;
}

std::vector<std::string> QuoteMarkReasons(std::string_view solution) {
  const QuoteMeasure measure = MeasureQuoteGrid(solution);
  std::vector<std::string> reasons;
  if (measure.letters < kMinQuoteLetters) {
    reasons.push_back("the quotation has " + std::to_string(measure.letters) +
                      (measure.letters == 1 ? " letter" : " letters") +
                      "; a puzzle needs at least " + std::to_string(kMinQuoteLetters));
  }
  if (measure.rows_used < kMinQuoteRowsUsed) {
    reasons.push_back("the letters fill " + std::to_string(measure.rows_used) +
                      (measure.rows_used == 1 ? " row" : " rows") +
                      " of the grid; a puzzle needs at least " +
                      std::to_string(kMinQuoteRowsUsed));
  }
  if (measure.shared_letters * 100 < kMinSharedLetterPercent * measure.letters) {
    const int alone = measure.letters - measure.shared_letters;
    reasons.push_back(std::to_string(alone) + " of " + std::to_string(measure.letters) +
                      " letters stand alone in their column (" +
                      std::to_string(PercentOf(measure.shared_letters, measure.letters)) +
                      " % share one); a puzzle needs at least " +
                      std::to_string(kMinSharedLetterPercent) + " %");
  }
  return reasons;
}

std::string QuoteAuthor(const QuoteRecord& record) {
  // The view is narrowed in place over the record's own text; the return makes a copy, so the
  // result does not depend on the record's lifetime. A text of spaces alone ends up empty, which
  // the callers take as having no author.
  std::string_view text = record.text;
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return std::string(text);
}

// Makes one pass over the records for their own problems while counting authors, then judges the
// authors, because a share can be judged only once the counting is done. Author problems therefore
// follow the record problems, in the map's sorted order.
std::vector<QuoteProblem> CheckQuoteLibrary(const std::vector<QuoteRecord>& records) {
  std::vector<QuoteProblem> problems;
  std::map<std::string, int> first_with;  // quotation -> first record holding it
  std::map<std::string, int> by_author;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    for (std::string& reason : QuoteMarkReasons(records[i].solution)) {
      problems.push_back({number, 0, std::move(reason)});
    }
    // Comparing the text read back from the grid finds repeats even where the rows are cut
    // differently. A failed emplace leaves the first record's number in place, so if records 3, 7
    // and 9 match, both 7 and 9 point to record 3.
    const auto [at, fresh] = first_with.emplace(ReadBackQuotation(records[i].solution), number);
    if (!fresh) {
      problems.push_back(
          {number, 0, "the quotation of record " + std::to_string(at->second) + " again"});
    }
    const std::string author = QuoteAuthor(records[i]);
    if (!author.empty()) ++by_author[author];
  }
  for (const auto& [author, count] : by_author) {
    // Records without an author still count in the total. With 31 records an author may hold 3
    // (300 against 310) but not 4 (400). With fewer than ten records a single one already exceeds
    // the tenth.
    if (count * 100 > kMaxAuthorPercent * static_cast<int>(records.size())) {
      problems.push_back({0, 0,
                          author + " has " + std::to_string(count) + " of " +
                              std::to_string(records.size()) + " records; at most " +
                              std::to_string(kMaxAuthorPercent) + " % may share an author"});
    }
  }
  return problems;
}

QuoteLibraryFigures MeasureQuoteLibrary(const std::vector<QuoteRecord>& records) {
  QuoteLibraryFigures figures;
  figures.records = static_cast<int>(records.size());
  std::map<std::string, int> by_author;
  std::vector<int> letters;
  for (const QuoteRecord& record : records) {
    const QuoteMeasure measure = MeasureQuoteGrid(record.solution);
    letters.push_back(measure.letters);
    if (measure.letters >= kLongQuoteLetters) ++figures.long_records;
    ++figures.records_by_rows[measure.rows_used];
    figures.letters += measure.letters;
    figures.shared_letters += measure.shared_letters;
    figures.lowest_shared_percent = std::min(
        figures.lowest_shared_percent, PercentOf(measure.shared_letters, measure.letters));
    const std::string author = QuoteAuthor(record);
    if (!author.empty()) ++by_author[author];
  }
  std::sort(letters.begin(), letters.end());
  if (!letters.empty()) {
    figures.median_letters = letters[(letters.size() - 1) / 2];
    figures.shortest_letters = letters.front();
    figures.longest_letters = letters.back();
  }
  figures.authors = static_cast<int>(by_author.size());
  for (const auto& [author, count] : by_author) {
    if (count > figures.top_author_records) {
      figures.top_author = author;
      figures.top_author_records = count;
    }
  }
  return figures;
}

std::vector<std::string> QuoteLetterShortfalls(const QuoteLibraryFigures& figures) {
  std::vector<std::string> shortfalls;
  if (figures.median_letters < kMinMedianQuoteLetters) {
    shortfalls.push_back("median " + std::to_string(figures.median_letters) +
                         " letters; the mark is " + std::to_string(kMinMedianQuoteLetters));
  }
  if (figures.shortest_letters < kMinQuoteLetters) {
    shortfalls.push_back("shortest " + std::to_string(figures.shortest_letters) +
                         " letters; the mark is " + std::to_string(kMinQuoteLetters));
  }
  if (figures.long_records * 100 < kMinLongQuotePercent * figures.records ||
      figures.records == 0) {
    shortfalls.push_back(std::to_string(figures.long_records) + " of " +
                         std::to_string(figures.records) + " records (" +
                         TenthsPercent(figures.long_records, figures.records) + " %) have " +
                         std::to_string(kLongQuoteLetters) + " letters or more; the mark is " +
                         std::to_string(kMinLongQuotePercent) + " %");
  }
  return shortfalls;
}

std::string FormatQuoteLibraryFigures(const QuoteLibraryFigures& figures) {
  std::string text = "records " + std::to_string(figures.records) + "\n";
  text += "rows used:";
  bool first = true;
  for (const auto& [rows, count] : figures.records_by_rows) {
    text += std::string(first ? " " : ", ") + std::to_string(rows) +
            (rows == 1 ? " row " : " rows ") + std::to_string(count);
    first = false;
  }
  if (first) text += " none";
  text += "\n";
  text += "letters in columns of two or more: " + std::to_string(figures.shared_letters) +
          " of " + std::to_string(figures.letters) + " (" +
          TenthsPercent(figures.shared_letters, figures.letters) + " %), lowest record " +
          std::to_string(figures.lowest_shared_percent) + " %\n";
  text += "letters per record: median " + std::to_string(figures.median_letters) + " (mark " +
          std::to_string(kMinMedianQuoteLetters) + "), shortest " +
          std::to_string(figures.shortest_letters) + " (mark " + std::to_string(kMinQuoteLetters) +
          "), longest " + std::to_string(figures.longest_letters) + "\n";
  text += "records of " + std::to_string(kLongQuoteLetters) +
          " letters or more: " + std::to_string(figures.long_records) + " (" +
          TenthsPercent(figures.long_records, figures.records) + " %, mark " +
          std::to_string(kMinLongQuotePercent) + " %)\n";
  text += "authors " + std::to_string(figures.authors);
  if (figures.top_author_records > 0) {
    text += ", most records " + figures.top_author + " " +
            std::to_string(figures.top_author_records) + " (" +
            TenthsPercent(figures.top_author_records, figures.records) + " %)";
  }
  text += "\n";
  const std::vector<std::string> shortfalls = QuoteLetterShortfalls(figures);
  if (shortfalls.empty()) {
    text += "the letter marks of a library that fills the board are reached\n";
  }
  for (const std::string& shortfall : shortfalls) text += "below the letter marks: " + shortfall + "\n";
  return text;
}

}  // namespace lt::common
