// quotes: builds, checks and shows quote files (LETRTIDE.QTS).
//
//   quotes build OUT.QTS LIST.txt --seed N [--shuffle]
//                                            lay out and scramble a quotation list;
//                                            with --shuffle the records are put in
//                                            the order a monthly roll-over draws
//                                            (quote_shuffle.h), else in list order
//   quotes check FILE.QTS                    report every problem of a quote file:
//                                            what the game relies on and the marks
//                                            of a worthwhile library (quote_marks.h)
//   quotes figures FILE.QTS                  print the library's figures against the
//                                            marks (rows used, shared letters, letters
//                                            per record, authors)
//   quotes show FILE.QTS N                   print record N readably
//
// Exit status: 0 done and clean, 1 problems found (nothing written by build),
// 2 wrong arguments or a file that cannot be read or written.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/quote_file.h"
#include "common/quote_layout.h"
#include "common/quote_marks.h"
#include "common/quote_record.h"
#include "common/quote_shuffle.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"

namespace {

using lt::common::QuoteProblem;
using lt::common::QuoteRecord;
using lt::platform::BasicError;

constexpr int kClean = 0;
constexpr int kProblems = 1;
constexpr int kFailure = 2;

int Usage() {
  std::cerr << "usage: quotes build OUT.QTS LIST.txt --seed N [--shuffle]\n"
               "       quotes check FILE.QTS\n"
               "       quotes figures FILE.QTS\n"
               "       quotes show FILE.QTS N\n";
  return kFailure;
}

// Needed only for errors whose message is no more than their number; main decides which those are.
// An unlisted code keeps its own message with the number added.
std::string DescribeError(const BasicError& error) {
  switch (error.code()) {
    case lt::platform::error_code::kFileNotFound:
      return "file not found (error 53)";
    case lt::platform::error_code::kInputPastEnd:
      return "input past end of file (error 62)";
    case lt::platform::error_code::kBadFileName:
      return "bad file name (error 64)";
    case lt::platform::error_code::kPermissionDenied:
      return "permission denied (error 70)";
    case lt::platform::error_code::kPathNotFound:
      return "path not found (error 76)";
    default:
      return std::string(error.what()) + " (error " + std::to_string(error.code()) + ")";
  }
}

// Accepts the text only if all of it is a number that fits the type. from_chars takes no leading
// blank or plus sign, and no minus for an unsigned type; 4294967296 overflows a 32-bit seed and is
// refused. For 12x it stops early and has already stored 12, so value must not be used after a
// false return.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// Every whole record of a quote file.
std::vector<QuoteRecord> ReadAllRecords(const std::string& path) {
  std::vector<QuoteRecord> records;
  const int count = lt::common::CountQuoteRecords(path);
  // Record numbers start at 1, so record n ends up at index n - 1.
  for (int n = 1; n <= count; ++n) {
    records.push_back(lt::common::ReadQuoteRecord(path, n, lt::platform::Share::kNone));
  }
  return records;
}

int Build(const std::string& out_path, const std::string& list_path, std::uint32_t seed,
          bool shuffle) {
  const std::vector<std::string> lines = lt::platform::ReadLines(list_path);
  std::mt19937 rng(seed);
  std::vector<QuoteRecord> records;
  std::vector<std::string> where_of;  // "LIST:LINE: " of each record
  int refused = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lt::common::IsSkippedListLine(lines[i])) continue;
    const std::string where = list_path + ":" + std::to_string(i + 1) + ": ";
    try {
      const lt::common::QuoteSource source = lt::common::ParseQuoteLine(lines[i]);
      QuoteRecord record;
      record.text = source.author;
      record.solution = lt::common::LayOutGrid(source.words);
      record.pool = lt::common::ScramblePool(record.solution, rng);
      record.text.resize(lt::common::kQuoteTextSize, ' ');
      // The layout should never make a record the game cannot play; make sure.
      for (const QuoteProblem& problem : lt::common::CheckQuoteRecord(record)) {
        std::cerr << where << lt::common::FormatQuoteProblem(problem) << "\n";
        ++refused;
      }
      records.push_back(std::move(record));
      where_of.push_back(where);
    } catch (const lt::common::QuoteSourceError& error) {
      std::cerr << where << error.what() << "\n";
      ++refused;
    }
  }
  // The marks of a worthwhile puzzle, the repeats and the authors' spread.
  for (const QuoteProblem& problem : lt::common::CheckQuoteLibrary(records)) {
    if (problem.record > 0) {
      std::cerr << where_of[static_cast<std::size_t>(problem.record - 1)] << problem.text << "\n";
    } else {
      std::cerr << list_path << ": " << problem.text << "\n";
    }
    ++refused;
  }
  if (refused > 0) {
    std::cerr << "quotes: " << refused << " quotation(s) refused; " << out_path << " not written\n";
    return kProblems;
  }
  const int count = static_cast<int>(records.size());
  if (count < lt::common::kMinQuoteRecords) {
    std::cerr << list_path << ": " << count << " quotations; a quote file needs at least "
              << lt::common::kMinQuoteRecords << ", one for every day of a month; " << out_path
              << " not written\n";
    return kProblems;
  }
  // Drawn after every scramble, so the layout and pools are those of the
  // list order whatever the order.
  if (shuffle) {
    std::vector<std::size_t> order = lt::common::ShuffledRecordOrder(records.size(), rng);
    std::vector<std::string> authors;
    for (const QuoteRecord& record : records) authors.push_back(lt::common::QuoteAuthor(record));
    lt::common::SpreadAuthorsOverMonth(order, authors);
    std::vector<QuoteRecord> shuffled;
    for (const std::size_t e : order) shuffled.push_back(records[e]);
    records = std::move(shuffled);
  }
  std::string bytes;
  for (const QuoteRecord& record : records) bytes += lt::common::EncodeQuoteRecord(record);
  lt::platform::WriteFileAtomic(out_path, bytes);
  std::cout << out_path << ": " << count << " records written\n";
  return kClean;
}

// Joins two sets of findings, those of the file itself first and then the marks of the library.
// They go to standard output because they are the result asked for, while build reports refusals
// as errors. A file error is not caught here and reaches main, which exits with 2.
int Check(const std::string& path) {
  std::vector<QuoteProblem> problems = lt::common::CheckQuoteFile(path);
  for (QuoteProblem& problem : lt::common::CheckQuoteLibrary(ReadAllRecords(path))) {
    problems.push_back(std::move(problem));
  }
  for (const QuoteProblem& problem : problems) {
    std::cout << path << ": " << lt::common::FormatQuoteProblem(problem) << "\n";
  }
  const int records = lt::common::CountQuoteRecords(path);
  std::cout << path << ": " << records << " records, ";
  if (problems.empty()) {
    std::cout << "no problems\n";
    return kClean;
  }
  std::cout << problems.size() << " problem(s)\n";
  return kProblems;
}

// Only reports: figures short of the marks still give status 0. Use check for a verdict.
int Figures(const std::string& path) {
  std::cout << lt::common::FormatQuoteLibraryFigures(
      lt::common::MeasureQuoteLibrary(ReadAllRecords(path)));
  return kClean;
}

// A pool or grid byte as the listing shows it.
char ShowCell(char ch) {
  if (ch >= 'A' && ch <= 'Z') return ch;
  if (ch == lt::common::kBlockCell) return '#';
  if (ch == ' ') return '_';
  return '?';
}

// The field is stored row by row, so the cell below the first one is at index kGridColumns. It
// must hold at least rows times columns bytes. Column headings show the last digit only, 10
// appearing as 0.
void ShowField(const std::string& title, const std::string& field) {
  std::cout << title << "\n      ";
  for (int c = 1; c <= lt::common::kGridColumns; ++c) std::cout << ' ' << (c % 10);
  std::cout << "\n";
  for (int r = 0; r < lt::common::kGridRows; ++r) {
    std::cout << "  row " << (r + 1);
    for (int c = 0; c < lt::common::kGridColumns; ++c) {
      std::cout << ' ' << ShowCell(field[static_cast<std::size_t>(r * lt::common::kGridColumns + c)]);
    }
    std::cout << "\n";
  }
}

int Show(const std::string& path, int n) {
  const int count = lt::common::CountQuoteRecords(path);
  // An empty file has a count of 0, so every number is refused. This is a wrong argument, not a
  // problem of the file, hence status 2.
  if (n < 1 || n > count) {
    std::cerr << "quotes: " << path << " holds records 1 to " << count << "; there is no record "
              << n << "\n";
    return kFailure;
  }
  const QuoteRecord record = lt::common::ReadQuoteRecord(path, n, lt::platform::Share::kNone);
  std::string text = record.text;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  for (char& ch : text) {
    const auto code = static_cast<unsigned char>(ch);
    // Only codes 32 to 126 are printed as they are. A control byte in a damaged record could
    // otherwise move the cursor or change the terminal's colours.
    if (code < 32 || code > 126) ch = '?';
  }
  std::cout << "record " << n << " of " << count << "\n"
            << "text       \"" << text << "\"\n"
            << "quotation  " << lt::common::ReadBackQuotation(record.solution) << "\n"
            << "(# block 254, _ space, ? any other byte)\n";
  ShowField("pool", record.pool);
  ShowField("grid", record.solution);
  std::vector<QuoteProblem> problems = lt::common::CheckQuoteRecord(record);
  // Only checks that need a single record are made here; repeats and the spread of authors take
  // the whole library. The record number is left at 0 because the heading has already named it.
  for (std::string& reason : lt::common::QuoteMarkReasons(record.solution)) {
    problems.push_back({0, 0, std::move(reason)});
  }
  if (problems.empty()) {
    std::cout << "no problems\n";
    return kClean;
  }
  for (const QuoteProblem& problem : problems) {
    std::cout << "problem: " << lt::common::FormatQuoteProblem(problem) << "\n";
  }
  return kProblems;
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) return Usage();
  const std::string& command = args[0];
  if (command == "build") {
    std::vector<std::string> paths;
    std::uint32_t seed = 0;
    bool have_seed = false;
    bool shuffle = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
      if (args[i] == "--shuffle") {
        shuffle = true;
      } else if (args[i] == "--seed") {
        if (i + 1 >= args.size() || !ParseNumber(args[i + 1], seed)) {
          std::cerr << "quotes: --seed takes a number from 0 to 4294967295\n";
          return kFailure;
        }
        have_seed = true;
        ++i;
      } else {
        paths.push_back(args[i]);
      }
    }
    if (paths.size() != 2 || !have_seed) return Usage();
    return Build(paths[0], paths[1], seed, shuffle);
  }
  if (command == "check" && args.size() == 2) return Check(args[1]);
  if (command == "figures" && args.size() == 2) return Figures(args[1]);
  if (command == "show" && args.size() == 3) {
    int n = 0;
    if (!ParseNumber(args[2], n)) {
      std::cerr << "quotes: the record number must be a whole number, not " << args[2] << "\n";
      return kFailure;
    }
    return Show(args[1], n);
  }
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  // The program name is dropped, so args[0] is the command and quotes show FILE.QTS 3 gives three
  // entries.
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    return Run(args);
  } catch (const BasicError& error) {
    // The file layer's message names the file; a bare code gets a name here.
    const std::string what = error.what();
    std::cerr << "quotes: "
              << (what == "error " + std::to_string(error.code()) ? DescribeError(error) : what)
              << "\n";
    return kFailure;
  } catch (const std::exception& error) {
    std::cerr << "quotes: " << error.what() << "\n";
    return kFailure;
  }
}
