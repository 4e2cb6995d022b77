#pragma once
// Turning a line of the quotation list into a quote record: the words, their
// place on the 4 x 24 grid, and the scrambled pool.
//
// A list line reads "quotation | author". The quotation keeps its letters,
// upper-cased; spaces, tabs and hyphens separate words; the punctuation
// . , ; : ! ? ' " ( ) is dropped ("don't" becomes DONT). Digits and every
// other character are refused: a digit cannot be typed on the board, and
// dropping one would change what the quotation says. A refusal names the
// character; a whole UTF-8 sequence is named as its character and code point,
// and a character the PC character set does not have (a curly quote, a dash)
// is said to be so. The author, at most 30 printable ASCII characters, goes
// into the record's text field.
//
// Layout: the words are cut into rows without splitting a word, one block
// cell between two words of a row; each row is centred (an odd cell to spare
// goes to the right end) and every cell without a letter is a block (254).
// Of every way to cut the words into one to four rows of at most 24 cells,
// the layout takes the one that
//   1. reaches the marks of quote_marks.h (three rows, nine in ten letters in
//      a column of two or more), if any does;
//   2. has the most letters in columns of two or more;
//   3. uses the most rows;
//   4. has the most even rows (least sum of the squared cells to spare);
//   5. and, among equals, cuts earliest.
// The top row always holds the first words. A quotation that needs more than
// four rows, or a word longer than 24 letters, is refused.
//
// Scramble: the letters of grid column c, in a random order, fill pool column c
// from the top (pool rows 1, 2, ...); the pool places below them hold 254.
// Every order of a column is equally likely, the grid's top-to-bottom order
// included, so a column's pool tells nothing of its answer; only a pool in
// which every column kept the grid's order (one that reads the quotation) is
// drawn again. The random numbers are mt19937 output drawn without
// std::uniform_int_distribution, so a seed gives the same file with every
// standard library.

#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lt::common {

// What is wrong with a list line; the message names no line (the caller does).
class QuoteSourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct QuoteSource {
  std::vector<std::string> words;  // 'A'..'Z' only, none empty
  std::string author;              // trimmed
};

// True for lines the list skips: empty, blank, or a comment starting with '#'.
bool IsSkippedListLine(std::string_view line);

QuoteSource ParseQuoteLine(std::string_view line);

// The 96-byte solution grid of the words.
std::string LayOutGrid(const std::vector<std::string>& words);

// The 96-byte pool of a solution grid.
std::string ScramblePool(std::string_view solution, std::mt19937& rng);

}  // namespace lt::common
