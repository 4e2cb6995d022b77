#pragma once
// A random whole number below a bound, drawn from mt19937 without
// std::uniform_int_distribution, so that a seed gives the same numbers with
// every standard library (the quote builder promises the same file for the
// same seed wherever it is built).

#include <cstdint>
#include <random>

namespace lt::common {

// A number from 0 to n - 1 (n >= 1). The top of each 32-bit draw is cut off
// by rejection, so every value is equally likely.
std::uint32_t DrawBelow(std::mt19937& rng, std::uint32_t n);

}  // namespace lt::common
