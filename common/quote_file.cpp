#include "common/quote_file.h"

#include <string>
#include <utility>

#include "common/quote_marks.h"
#include "common/quote_shuffle.h"

namespace lt::common {

using platform::BasicError;
using platform::File;
using platform::OpenMode;
using platform::Share;

int CountQuoteRecords(std::string_view path, Share share) {
  const File file = File::Open(path, OpenMode::kRead, share);
  return static_cast<int>(file.Size() / kQuoteRecordSize);
}

QuoteRecord ReadQuoteRecord(std::string_view path, int n, Share share) {
  if (n < 1) throw BasicError(63, "bad record number " + std::to_string(n));
  File file = File::Open(path, OpenMode::kRead, share);
  const std::uint64_t offset = static_cast<std::uint64_t>(n - 1) * kQuoteRecordSize;
  // ReadExact throws 62 for a record that lies wholly or partly past the end.
  const std::string bytes = file.ReadExact(offset, kQuoteRecordSize);
  file.Close();
  return DecodeQuoteRecord(bytes);
}

void ShuffleQuoteFile(std::string_view qts_path, std::string_view xxx_path, std::mt19937& rng) {
  // The name the quote file really has on disk, so that the rename replaces
  // it rather than placing a second file beside one that differs in case.
  const std::string qts = platform::ResolvePath(qts_path);
  std::string records;
  std::size_t n = 0;
  {
    const File source = File::Open(qts, OpenMode::kRead);
    n = static_cast<std::size_t>(source.Size() / kQuoteRecordSize);
    records = source.ReadExact(0, n * kQuoteRecordSize);
  }

  // A shuffle file left by an interrupted shuffle is never taken for new.
  const std::string xxx = platform::ResolvePath(xxx_path);
  if (platform::FileExists(xxx)) platform::RemoveFile(xxx);

  // Two different positions do not exist in a list of one: nothing to do.
  if (n < 2) return;

  std::vector<std::size_t> order = ShuffledRecordOrder(n, rng);
  std::vector<std::string> authors(n);
  for (std::size_t e = 0; e < n; ++e) {
    authors[e] = QuoteAuthor(DecodeQuoteRecord(std::string_view(records).substr(e * kQuoteRecordSize, kQuoteRecordSize)));
  }
  SpreadAuthorsOverMonth(order, authors);
  std::string shuffled;
  shuffled.reserve(records.size());
  for (const std::size_t e : order) {
    shuffled.append(records, e * kQuoteRecordSize, kQuoteRecordSize);
  }
  {
    File target = File::Open(xxx_path, OpenMode::kCreate);
    target.WriteAt(0, shuffled);
    target.Sync();
    target.Close();
  }
  platform::RenameFile(xxx_path, qts);
}

std::vector<QuoteProblem> CheckQuoteFile(std::string_view path, Share share) {
  const File file = File::Open(path, OpenMode::kRead, share);
  const std::string bytes = file.ReadAll();
  const std::size_t n = bytes.size() / kQuoteRecordSize;
  std::vector<QuoteProblem> problems;
  for (std::size_t i = 0; i < n; ++i) {
    const QuoteRecord record =
        DecodeQuoteRecord(std::string_view(bytes).substr(i * kQuoteRecordSize, kQuoteRecordSize));
    for (QuoteProblem& problem : CheckQuoteRecord(record, static_cast<int>(i + 1))) {
      problems.push_back(std::move(problem));
    }
  }
  if (const std::size_t rest = bytes.size() % kQuoteRecordSize; rest != 0) {
    problems.push_back({0, 0,
                        "the file ends in a partial record of " + std::to_string(rest) +
                            " bytes (length " + std::to_string(bytes.size()) +
                            " is not a multiple of 222)"});
  }
  if (n < static_cast<std::size_t>(kMinQuoteRecords)) {
    problems.push_back({0, 0,
                        "the file holds " + std::to_string(n) + " records; at least " +
                            std::to_string(kMinQuoteRecords) +
                            " are needed, one for every day of a month"});
  }
  return problems;
}

}  // namespace lt::common
