// Fuzz target: the quote file LETRTIDE.QTS and its records, as the game reads
// a day's puzzle, checks the file and shuffles it at the start of a month.
// The fuzzer's bytes are the file. Invariants: every whole record reads as
// its stored bytes, and encoding it again gives those bytes back; a record
// past the whole ones is error 62; the check never fails and names only
// records and columns that exist; the shuffle keeps exactly the whole
// records, in some order, and leaves no shuffle file behind.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/quote_file.h"
#include "common/quote_record.h"
#include "fuzz/fuzz_support.h"
#include "platform/files/basic_error.h"

using lt::common::kQuoteRecordSize;

namespace {

std::vector<std::string> WholeRecords(std::string_view bytes) {
  std::vector<std::string> records;
  for (std::size_t at = 0; at + kQuoteRecordSize <= bytes.size(); at += kQuoteRecordSize) {
    records.emplace_back(bytes.substr(at, kQuoteRecordSize));
  }
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lt::fuzz::EnterWorkDir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = lt::fuzz::Bytes(data, size);
  const lt::fuzz::DescriptorWatch descriptors;
  const std::string path = "LETRTIDE.QTS";
  lt::fuzz::PutFile(path, bytes);

  std::vector<std::string> records = WholeRecords(bytes);
  const int count = static_cast<int>(records.size());
  LT_FUZZ_CHECK(lt::common::CountQuoteRecords(path) == count);
  for (int n = 1; n <= count + 1; ++n) {
    try {
      const lt::common::QuoteRecord r = lt::common::ReadQuoteRecord(path, n, lt::platform::Share::kNone);
      LT_FUZZ_CHECK(n <= count);
      const std::string& stored = records[static_cast<std::size_t>(n - 1)];
      LT_FUZZ_CHECK(r == lt::common::DecodeQuoteRecord(stored));
      LT_FUZZ_CHECK(lt::common::EncodeQuoteRecord(r) == stored);
      for (const lt::common::QuoteProblem& p : lt::common::CheckQuoteRecord(r, n)) {
        LT_FUZZ_CHECK(p.record == n && p.column >= 0 && p.column <= lt::common::kGridColumns);
        LT_FUZZ_CHECK(!lt::common::FormatQuoteProblem(p).empty());
      }
    } catch (const lt::platform::BasicError& e) {
      LT_FUZZ_CHECK(n > count && e.code() == lt::platform::error_code::kInputPastEnd);
    }
  }
  for (const lt::common::QuoteProblem& p : lt::common::CheckQuoteFile(path)) {
    LT_FUZZ_CHECK(p.record >= 0 && p.record <= count + 1);
  }

  std::mt19937 rng(size);
  lt::common::ShuffleQuoteFile(path, "LETRTIDE.XXX", rng);
  std::vector<std::string> shuffled = WholeRecords(lt::fuzz::GetFile(path));
  if (count >= 2) {
    LT_FUZZ_CHECK(lt::fuzz::GetFile(path).size() == static_cast<std::size_t>(count) * kQuoteRecordSize);
  }
  std::sort(records.begin(), records.end());
  std::sort(shuffled.begin(), shuffled.end());
  LT_FUZZ_CHECK(records == shuffled);
  LT_FUZZ_CHECK(lt::fuzz::GetFile("LETRTIDE.XXX").empty());
  descriptors.Check();
  return 0;
}
