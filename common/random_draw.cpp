// A portable bounded draw from mt19937 (random_draw.h).
#include "common/random_draw.h"

namespace lt::common {

std::uint32_t DrawBelow(std::mt19937& rng, std::uint32_t n) {
  const std::uint32_t limit = UINT32_MAX - UINT32_MAX % n;  // a multiple of n
  std::uint32_t value = 0;
  do {
    value = static_cast<std::uint32_t>(rng());
  } while (value >= limit);
  return value % n;
}

}  // namespace lt::common
