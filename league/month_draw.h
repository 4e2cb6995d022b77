#pragma once
// The hub's draw of a month's puzzles from its quote library: the library's
// records shuffled as the monthly roll-over shuffles the quote file, then the
// first playable ones, one a day.

#include <random>
#include <string>
#include <vector>

#include "common/quote_record.h"

namespace lt::league {

// `days` records from the library at `library`; fewer when the library holds
// fewer playable ones (the caller says so). Works on a copy beside it
// (`scratch`, `scratch_xxx`), removed afterwards; platform::BasicError when
// the library cannot be read.
std::vector<common::QuoteRecord> DrawMonthPuzzles(const std::string& library, int days,
                                                  std::mt19937& random, const std::string& scratch,
                                                  const std::string& scratch_xxx);

}  // namespace lt::league
