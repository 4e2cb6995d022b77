/*
 * Formatting helpers that pad, centre, round and clean up pieces of text; they share no state, so
 * the order of calls does not matter.
 */
#include "game/standings_text.h"

#include "common/champion_record.h"
#include "common/config_file.h"

namespace lt::game {

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n < 0 ? 0 : n), c); }

std::string Shown(std::string text) {
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) c = ' ';
  }
  return text;
}

std::string RightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

long long WholeCurrency(std::int64_t value) {
  long long q = value / common::kCurrencyScale;
  const long long r = value % common::kCurrencyScale;
  const long long twice = 2 * (r < 0 ? -r : r);
  // At a scale of 10000, 25000 leaves q = 2 and a tie, so 2 stays; 35000 goes from 3 to 4. The
  // remainder carries the sign, so -35000 gives -4.
  if (twice > common::kCurrencyScale || (twice == common::kCurrencyScale && q % 2 != 0)) q += r < 0 ? -1 : 1;
  return q;
}

int ChampionLineStart(int length, int lowest) {
  return static_cast<int>(common::RoundNumber(40.0 - length / 2.0, lowest, 80));
}

}  // namespace lt::game
