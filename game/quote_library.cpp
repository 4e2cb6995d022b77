// The game's use of the quote file: the puzzle of the day being played, and
// the monthly shuffle. The file format and the work on it are in
// common/quote_file.h; this is the door's side: its share mode, its failure
// bookkeeping (LastProcedure, the retry of another node's lock) and the
// game's one random number generator.

#include <string>
#include <vector>

#include "common/quote_file.h"
#include "game/game.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"

namespace lt::game {

using common::CheckQuoteRecord;
using common::FormatQuoteProblem;
using common::QuoteProblem;
using common::ReadQuoteRecord;
using common::ShuffleQuoteFile;

void Game::LoadDayPuzzle() {
  door.LastProcedure = "LoadDayPuzzle";
  const platform::Share share =
      door.Config.MultiNode ? platform::Share::kRead : platform::Share::kNone;
  const std::string path = DayPuzzleFile();
  // A day beyond the last record (a library shorter than the month) is error
  // 62 from the read and goes to the error trap like any other file failure.
  door.RetryShared([&] { RecordBuffer = ReadQuoteRecord(path, PlayDay, share); });
  // A record the board cannot play (a cell that could never be filled, a
  // letter missing from its column's pool, no letter in the top row) ends in
  // the error trap with what is wrong with it, not in a puzzle without end.
  const std::vector<QuoteProblem> problems = CheckQuoteRecord(RecordBuffer, PlayDay);
  if (!problems.empty()) {
    throw platform::BasicError(platform::error_code::kDoorOwn,
                               path + ": " + FormatQuoteProblem(problems.front()));
  }
  SolutionGrid = RecordBuffer.solution;
  LetterPool = RecordBuffer.pool;
}

void Game::ShuffleQuotes() {
  door.LastProcedure = "ShuffleQuotes";
  const std::string qts = FileName(".QTS");
  const std::string xxx = FileName(".XXX");
  door.RetryShared([&] { ShuffleQuoteFile(qts, xxx, Random); });
}

}  // namespace lt::game
