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

#include <cstddef>
#include <random>
#include <vector>

namespace lt::common {

// order[e] is the 0-based record that goes to position e (0-based).
std::vector<std::size_t> ShuffledRecordOrder(std::size_t n, std::mt19937& rng);

// `items` in the order ShuffledRecordOrder draws for their count.
template <typename Item>
std::vector<Item> ShuffledRecords(const std::vector<Item>& items, std::mt19937& rng) {
  std::vector<Item> shuffled;
  shuffled.reserve(items.size());
  for (const std::size_t e : ShuffledRecordOrder(items.size(), rng)) shuffled.push_back(items[e]);
  return shuffled;
}

}  // namespace lt::common
