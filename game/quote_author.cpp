// The author under a solved puzzle: the record's text field, written into the
// bottom line of the board's frame (row 17, columns 15-65) as " - Author ",
// the dash in brown and the name in yellow on black, centred on the frame.
// The stored record is not touched.

#include <string>

#include "common/quote_marks.h"
#include "game/game.h"

namespace lt::game {

namespace {

constexpr int kFrameRow = 17;
constexpr int kFrameLeft = 15;
constexpr int kFrameWidth = 51;  // columns 15 to 65

}  // namespace

void Game::ShowQuoteAuthor() {
  std::string author = common::QuoteAuthor(RecordBuffer);
  if (author.empty()) return;
  // A text field from elsewhere may hold any byte: control codes (and 255,
  // a telnet command) would act on the caller's terminal, so they show as
  // blanks; the PC's letters and signs stay.
  for (char& ch : author) {
    const auto code = static_cast<unsigned char>(ch);
    if (code < 32 || code == 127 || code == 255) ch = ' ';
  }
  const int length = static_cast<int>(author.size()) + 4;  // " - " and " "
  const int col = kFrameLeft + (kFrameWidth - length) / 2;
  door.PrintAt(" - ", kFrameRow, col, 6, 0, 0);
  door.PrintHere(author + " ", 14, 0);
}

}  // namespace lt::game
