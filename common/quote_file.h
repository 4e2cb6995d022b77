#pragma once
// The quote file as a whole (record format in quote_record.h): read the
// puzzle of a day, shuffle the records at the start of a month, and
// check a whole file against what the game relies on. Failures are
// platform::BasicError with BASIC codes (53 missing file, 62 past the end, ...).

#include <random>
#include <string_view>
#include <vector>

#include "common/quote_record.h"
#include "platform/files/files.h"

namespace lt::common {

// Number of whole records in the quote file (its length divided by 222).
int CountQuoteRecords(std::string_view path, platform::Share share = platform::Share::kNone);

// Reads record n (from 1). A record beyond the end of the file, or a partial
// record at its end, is error 62; n below 1 is error 63 (bad record number).
QuoteRecord ReadQuoteRecord(std::string_view path, int n, platform::Share share);

// Puts the records of the quote file in a new random order, the order of
// ShuffledRecordOrder (quote_shuffle.h); a file of fewer than two whole
// records is left as it is. A stale shuffle file at
// xxx_path is deleted first; the new order is written to xxx_path, synced to
// disk and then renamed over the quote file, so that a crash at any point
// leaves a complete quote file in place. Only whole records are carried over.
void ShuffleQuoteFile(std::string_view qts_path, std::string_view xxx_path, std::mt19937& rng);

// Every problem of the file: each record's (CheckQuoteRecord), a partial
// record at the end, and fewer than 31 records. A missing or unreadable file
// is a BasicError, not a problem.
std::vector<QuoteProblem> CheckQuoteFile(std::string_view path,
                                         platform::Share share = platform::Share::kNone);

}  // namespace lt::common
