// Laying a quotation out on the grid and scrambling its pool (quote_layout.h).
#include "common/quote_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>

#include "common/quote_marks.h"
#include "common/quote_record.h"
#include "common/random_draw.h"
#include "platform/screen/cp437.h"

namespace lt::common {

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDroppedPunctuation(char ch) {
  return std::string_view(".,;:!?'\"()").find(ch) != std::string_view::npos;
}

std::string DescribeChar(char ch) {
  const auto code = static_cast<unsigned char>(ch);
  if (code > 32 && code < 127) return std::string("'") + ch + "'";
  return "byte " + std::to_string(code);
}

// The character a list line's bytes hold from `at` on, for a message, and the
// number of bytes it takes. Lists are written on today's systems, mostly in
// UTF-8: a whole UTF-8 sequence is named as its character and code point, and
// whether the PC character set has it at all; any other byte by its value.
struct ListChar {
  std::string description;
  bool in_cp437 = true;  // the PC character set has it
};

ListChar DescribeListChar(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t size = 0;
  char32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    cp = lead & 0x07;
  }
  if (size == 0 || at + size > text.size()) return {DescribeChar(text[at])};
  for (std::size_t i = 1; i < size; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return {DescribeChar(text[at])};
    cp = (cp << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and code points past U+10FFFF are no characters.
  const char32_t least = size == 2 ? 0x80 : size == 3 ? 0x800 : 0x10000;
  if (cp < least || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    return {DescribeChar(text[at])};
  }
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
  return {"'" + std::string(text.substr(at, size)) + "' (" + hex + ")",
          platform::UnicodeToCp437(cp) >= 0};
}

}  // namespace

bool IsSkippedListLine(std::string_view line) {
  const std::string_view text = Trim(line);
  return text.empty() || text.front() == '#';
}

QuoteSource ParseQuoteLine(std::string_view line) {
  const std::size_t bar = line.find('|');
  if (bar == std::string_view::npos) {
    throw QuoteSourceError("no '|' between the quotation and its author");
  }
  if (line.find('|', bar + 1) != std::string_view::npos) {
    throw QuoteSourceError("more than one '|' on the line");
  }
  QuoteSource source;
  const std::string_view author = Trim(line.substr(bar + 1));
  for (std::size_t i = 0; i < author.size(); ++i) {
    const auto code = static_cast<unsigned char>(author[i]);
    if (code < 32 || code > 126) {
      throw QuoteSourceError("the author holds " + DescribeListChar(author, i).description +
                             "; only printable ASCII fits the record");
    }
  }
  if (author.size() > kQuoteTextSize) {
    throw QuoteSourceError("the author has " + std::to_string(author.size()) +
                           " characters; the record holds 30");
  }
  source.author = std::string(author);

  std::string word;
  auto end_word = [&] {
    if (!word.empty()) source.words.push_back(std::move(word));
    word.clear();
  };
  const std::string_view quotation = line.substr(0, bar);
  for (std::size_t i = 0; i < quotation.size(); ++i) {
    const char ch = quotation[i];
    if (ch >= 'A' && ch <= 'Z') {
      word += ch;
    } else if (ch >= 'a' && ch <= 'z') {
      word += static_cast<char>(ch - 'a' + 'A');
    } else if (IsBlank(ch) || ch == '-') {
      end_word();
    } else if (IsDroppedPunctuation(ch)) {
      // Dropped inside a word as well: DONT, not DON T.
    } else if (ch >= '0' && ch <= '9') {
      throw QuoteSourceError("the quotation holds the digit " + DescribeChar(ch) +
                             "; write numbers out in words");
    } else {
      const ListChar what = DescribeListChar(quotation, i);
      throw QuoteSourceError("the quotation holds " + what.description +
                             (what.in_cp437
                                  ? ", which is neither a letter A-Z nor punctuation the list drops"
                                  : ", which the PC character set does not have"));
    }
  }
  end_word();
  if (source.words.empty()) throw QuoteSourceError("the quotation holds no letters");
  return source;
}

namespace {

// The grid of rows of words (each row <= 24 cells), every row centred.
std::string GridOfRows(const std::vector<std::string>& words, const std::vector<std::size_t>& cuts) {
  std::string grid(kGridCells, kBlockCell);
  for (std::size_t r = 0; r + 1 < cuts.size(); ++r) {
    std::string row;
    for (std::size_t w = cuts[r]; w < cuts[r + 1]; ++w) {
      if (!row.empty()) row += kBlockCell;
      row += words[w];
    }
    const std::size_t left = (static_cast<std::size_t>(kGridColumns) - row.size()) / 2;
    grid.replace(r * kGridColumns + left, row.size(), row);
  }
  return grid;
}

// Cells of words[from..to) laid out on one row.
std::size_t RowWidth(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
  std::size_t width = to - from - 1;
  for (std::size_t w = from; w < to; ++w) width += words[w].size();
  return width;
}

}  // namespace

std::string LayOutGrid(const std::vector<std::string>& words) {
  const std::size_t columns = static_cast<std::size_t>(kGridColumns);
  for (const std::string& word : words) {
    if (word.size() > columns) {
      throw QuoteSourceError("the word " + word + " has " + std::to_string(word.size()) +
                             " letters; a row holds 24");
    }
  }
  // The fewest rows the words need: fill each row as far as it goes.
  std::size_t rows_needed = words.empty() ? 0 : 1;
  for (std::size_t w = 0, width = 0; w < words.size(); ++w) {
    if (width == 0) {
      width = words[w].size();
    } else if (width + 1 + words[w].size() <= columns) {
      width += 1 + words[w].size();
    } else {
      ++rows_needed;
      width = words[w].size();
    }
  }
  if (rows_needed > static_cast<std::size_t>(kGridRows)) {
    throw QuoteSourceError("the quotation needs " + std::to_string(rows_needed) +
                           " rows of 24 cells; the grid has 4");
  }

  // Every cut into 1..4 rows, each row as wide as it may be; cuts[r] is the
  // first word of row r and cuts.back() == words.size().
  struct Best {
    bool found = false;
    bool meets = false;
    int shared = 0;
    std::size_t rows = 0;
    std::size_t unevenness = 0;
    std::string grid;
  } best;
  std::vector<std::size_t> cuts{0};
  const auto consider = [&] {
    const std::string grid = GridOfRows(words, cuts);
    const QuoteMeasure measure = MeasureQuoteGrid(grid);
    const bool meets = MeetsQuoteMarks(measure);
    const std::size_t rows = cuts.size() - 1;
    std::size_t unevenness = 0;
    for (std::size_t r = 0; r < rows; ++r) {
      const std::size_t spare = columns - RowWidth(words, cuts[r], cuts[r + 1]);
      unevenness += spare * spare;
    }
    // Strictly better only, so that the earliest cut wins among equals.
    bool better = !best.found;
    if (!better && meets != best.meets) {
      better = meets;
    } else if (!better && measure.shared_letters != best.shared) {
      better = measure.shared_letters > best.shared;
    } else if (!better && rows != best.rows) {
      better = rows > best.rows;
    } else if (!better) {
      better = unevenness < best.unevenness;
    }
    if (better) best = {true, meets, measure.shared_letters, rows, unevenness, grid};
  };
  // Depth-first over the end of each row; a row ends after its first word at
  // the earliest and where the next word would overflow it at the latest.
  const auto cut_from = [&](const auto& self, std::size_t from) -> void {
    if (from == words.size()) {
      consider();
      return;
    }
    if (cuts.size() - 1 == static_cast<std::size_t>(kGridRows)) return;
    for (std::size_t to = from + 1; to <= words.size() && RowWidth(words, from, to) <= columns;
         ++to) {
      cuts.push_back(to);
      self(self, to);
      cuts.pop_back();
    }
  };
  cut_from(cut_from, 0);
  return best.found ? best.grid : std::string(kGridCells, kBlockCell);
}

std::string ScramblePool(std::string_view solution, std::mt19937& rng) {
  if (solution.size() != kGridCells) throw std::invalid_argument("a solution grid is 96 bytes");
  std::vector<std::string> columns(static_cast<std::size_t>(kGridColumns));
  bool can_differ = false;
  for (int column = 0; column < kGridColumns; ++column) {
    std::string& letters = columns[static_cast<std::size_t>(column)];
    for (int row = 0; row < kGridRows; ++row) {
      const char ch = solution[static_cast<std::size_t>(row * kGridColumns + column)];
      if (ch != kBlockCell) letters += ch;
    }
    if (std::set<char>(letters.begin(), letters.end()).size() > 1) can_differ = true;
  }
  // Each column gets a uniformly random order, its answer's order included:
  // a rule that refused the answer's order in every column would hand the
  // caller each column of two letters (the answer being the pool reversed).
  // Only a pool in which every column kept its order, which would read the
  // whole quotation, is drawn again.
  std::vector<std::string> scrambled;
  do {
    scrambled = columns;
    for (std::string& letters : scrambled) {
      // Fisher-Yates with the portable draw above.
      for (std::size_t i = letters.size(); i > 1; --i) {
        std::swap(letters[i - 1], letters[DrawBelow(rng, static_cast<std::uint32_t>(i))]);
      }
    }
  } while (can_differ && scrambled == columns);

  std::string pool(kGridCells, kBlockCell);
  for (int column = 0; column < kGridColumns; ++column) {
    const std::string& letters = scrambled[static_cast<std::size_t>(column)];
    for (std::size_t i = 0; i < letters.size(); ++i) {
      pool[i * kGridColumns + static_cast<std::size_t>(column)] = letters[i];
    }
  }
  return pool;
}

}  // namespace lt::common
