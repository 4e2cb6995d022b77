// The monthly order of a quote library (quote_shuffle.h).
#include "common/quote_shuffle.h"

#include <cstdint>
#include <map>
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

void SpreadAuthorsOverMonth(std::vector<std::size_t>& order, const std::vector<std::string>& authors) {
  const std::size_t month = order.size() < kMonthDays ? order.size() : kMonthDays;
  std::map<std::string, int> days;  // the month's days so far, by author
  for (std::size_t day = 0; day < month; ++day) {
    const std::string& author = authors[order[day]];
    if (author.empty()) continue;  // no author: nobody's days to count
    if (days[author] >= kMostDaysOfOneAuthor) {
      for (std::size_t later = month; later < order.size(); ++later) {
        const std::string& other = authors[order[later]];
        const auto seen = days.find(other);
        if (other.empty() || seen == days.end() || seen->second < kMostDaysOfOneAuthor) {
          std::swap(order[day], order[later]);
          break;
        }
      }
    }
    if (const std::string& now = authors[order[day]]; !now.empty()) ++days[now];
  }
}

}  // namespace lt::common
