#pragma once
// The new order of a quote library's records at the start of a month: the
// list of record numbers 1..n gets 3 * n exchanges of two different
// positions a and b, each drawn at random. The game's roll-over applies it to
// the quote file (ShuffleQuoteFile, quote_file.h); the quotes tool applies it
// to the file it ships, so that a new board's first month is as mixed as any
// later one. A list of fewer than two records stays as it is.
//
// The draws are those of random_draw.h, so a seed gives the same order with
// every standard library.
//
// The month plays records 1..31 (record = day of the month). After the
// exchanges, SpreadAuthorsOverMonth sees that no author falls on more than
// kMostDaysOfOneAuthor of those days where the library allows it: a record
// whose author already has that many earlier days of the month changes
// places with the first record after the month whose author has fewer (or
// none: a blank author is nobody's day). A library that has no such record
// keeps its order.

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace lt::common {

// order[e] is the 0-based record that goes to position e (0-based).
std::vector<std::size_t> ShuffledRecordOrder(std::size_t n, std::mt19937& rng);

inline constexpr std::size_t kMonthDays = 31;
inline constexpr int kMostDaysOfOneAuthor = 3;

// authors[r] is the author of record r (0-based); `order` is changed in place.
void SpreadAuthorsOverMonth(std::vector<std::size_t>& order, const std::vector<std::string>& authors);

}  // namespace lt::common
