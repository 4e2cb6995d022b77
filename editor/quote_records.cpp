// Quote file changes in memory, and typed quotations laid out as records.

#include "editor/quote_records.h"

#include <algorithm>

#include "common/quote_layout.h"

namespace lt::editor {

namespace {

using common::kQuoteRecordSize;

// Turns typed text into a checked record, and works out deletes, moves, re-scrambles and additions
// as new copies of the file's bytes. Nothing here reads or writes a file: the caller supplies the
// bytes and saves the result. The three changes to an existing record first call LocateQuote and
// return nothing when the record the sysop saw is gone, so a stale record number cannot hit
// another record.
constexpr int kScrambleTries = 20;

// Numbers start at 1: record 1 is at byte 0 and record 3 at 444. Callers check the range first, as
// 0 would wrap to a huge offset.
std::size_t Offset(int number) { return static_cast<std::size_t>(number - 1) * kQuoteRecordSize; }

int WholeRecords(std::string_view file_bytes) {
  return static_cast<int>(file_bytes.size() / kQuoteRecordSize);
}

}  // namespace

QuoteBuild BuildQuotation(std::string_view text, std::string_view author, std::mt19937& rng) {
  QuoteBuild build;
  // The two parts are joined with '|' below for ParseQuoteLine, so one typed by the sysop would be
  // taken for the separator.
  if (text.find('|') != std::string_view::npos || author.find('|') != std::string_view::npos) {
    build.refusal = "the character '|' is not allowed";
    return build;
  }
  common::QuoteRecord record;
  try {
    const common::QuoteSource source =
        common::ParseQuoteLine(std::string(text) + " | " + std::string(author));
    if (source.words.empty()) {
      build.refusal = "the quotation holds no letters";
      return build;
    }
    // The record's text field holds the author, padded with blanks to its fixed size; the
    // quotation itself is kept only as the solution grid.
    record.text = source.author;
    record.text.resize(common::kQuoteTextSize, ' ');
    record.solution = common::LayOutGrid(source.words);
    record.pool = common::ScramblePool(record.solution, rng);
  } catch (const common::QuoteSourceError& e) {
    build.refusal = e.what();
    return build;
  }
  // Measured before the checks, so a build refused by them still carries the marks of its layout.
  build.marks = common::MeasureQuoteGrid(record.solution);
  const std::vector<common::QuoteProblem> problems = common::CheckQuoteRecord(record);
  if (!problems.empty()) {
    build.refusal = common::FormatQuoteProblem(problems.front());
    return build;
  }
  const std::vector<std::string> below = common::QuoteMarkReasons(record.solution);
  if (!below.empty()) {
    build.refusal = below.front();
    return build;
  }
  build.record = record;
  return build;
}

int LocateQuote(std::string_view file_bytes, int number, std::string_view seen) {
  const int count = WholeRecords(file_bytes);
  if (seen.size() != kQuoteRecordSize) return 0;
  // The expected place is tried before the search: if two records hold the same bytes, the one the
  // sysop chose is taken and not the first in the file.
  if (number >= 1 && number <= count && file_bytes.substr(Offset(number), kQuoteRecordSize) == seen) {
    return number;
  }
  for (int r = 1; r <= count; ++r) {
    if (file_bytes.substr(Offset(r), kQuoteRecordSize) == seen) return r;
  }
  return 0;
}

std::optional<std::string> DeleteQuote(std::string_view file_bytes, int number,
                                       std::string_view seen) {
  const int at = LocateQuote(file_bytes, number, seen);
  if (at == 0) return std::nullopt;
  std::string out(file_bytes);
  out.erase(Offset(at), kQuoteRecordSize);
  return out;
}

std::optional<std::string> MoveQuote(std::string_view file_bytes, int number,
                                     std::string_view seen, int to) {
  const int at = LocateQuote(file_bytes, number, seen);
  const int count = WholeRecords(file_bytes);
  if (at == 0 || to < 1 || to > count) return std::nullopt;
  std::string out(file_bytes);
  const std::string record(seen);
  out.erase(Offset(at), kQuoteRecordSize);
  // Offset(to) is right in both directions because the record has already been taken out. Moving 2
  // to 4 of five leaves 1 3 4 5, and inserting before the fourth place gives 1 3 4 2 5.
  out.insert(Offset(to), record);
  return out;
}

std::optional<std::string> ScrambleQuoteAgain(std::string_view file_bytes, int number,
                                              std::string_view seen, std::mt19937& rng) {
  const int at = LocateQuote(file_bytes, number, seen);
  if (at == 0) return std::nullopt;
  common::QuoteRecord record = common::DecodeQuoteRecord(seen);
  const std::string old_pool = record.pool;
  // The pools are equal at the start, so at least one scramble is made; the limit ends the loop
  // for a pool whose letters have only one order.
  for (int i = 0; i < kScrambleTries && record.pool == old_pool; ++i) {
    record.pool = common::ScramblePool(record.solution, rng);
  }
  std::string out(file_bytes);
  out.replace(Offset(at), kQuoteRecordSize, common::EncodeQuoteRecord(record));
  return out;
}

std::string AppendQuote(std::string_view file_bytes, const common::QuoteRecord& record) {
  // Keeps whole records only: of 500 bytes the first 444 stay, and the new record replaces the
  // other 56.
  std::string out(file_bytes.substr(0, static_cast<std::size_t>(WholeRecords(file_bytes)) * kQuoteRecordSize));
  out += common::EncodeQuoteRecord(record);
  return out;
}

}  // namespace lt::editor
