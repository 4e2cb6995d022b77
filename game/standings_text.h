#pragma once
// Text pieces shared by the two views of the month's standings: the score
// board on the screen and the bulletin files.

#include <cstddef>
#include <cstdint>
#include <string>

namespace lt::game {

std::string Repeat(char c, int n);

// Text from a record shown as it is, except control characters, which become
// blanks: a damaged record must not send terminal commands to the caller.
std::string Shown(std::string text);

std::string RightAligned(const std::string& text, std::size_t width);

// A currency value (times 10000) as a whole number, rounded half to even.
long long WholeCurrency(std::int64_t value);

// Where a champion line of `length` characters starts so that it is centred
// on column 40 (a half goes to the even neighbour), never left of `lowest`.
int ChampionLineStart(int length, int lowest);

}  // namespace lt::game
