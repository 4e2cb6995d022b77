// The monthly order of a quote library (quote_shuffle.h).
#include "common/quote_shuffle.h"

#include <cstdint>
#include <numeric>
#include <utility>

#include "common/random_draw.h"

namespace lt::common {

std::vector<std::size_t> ShuffledRecordOrder(std::size_t n, std::mt19937& rng) {
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Two different positions do not exist in a list of one: nothing to do.
  if (n < 2) return order;
  const auto count = static_cast<std::uint32_t>(n);
  for (std::size_t round = 0; round < 3 * n; ++round) {
    // b is drawn from the n - 1 positions other than a, so it never repeats a
    // and no draw is ever thrown away.
    const std::size_t a = DrawBelow(rng, count);
    std::size_t b = DrawBelow(rng, count - 1);
    if (b >= a) ++b;
    std::swap(order[a], order[b]);
  }
  return order;
}

}  // namespace lt::common
