#pragma once
// Start-up failures as values, and what a visit that could not start leaves
// behind.
//
// Where start-up fails it raises a StartUpFailure: the stage it was in, the
// error code, and plain words for the sysop (what is wrong, what to do). A
// step of start-up runs inside InStage, which makes any other failure of
// the step one of its stage and words, keeping its code. The error trap
// (error_trap.h) takes the stage to the sysop's screen by the one table
// below; the words make the visit one that could not start:
//
//   stage            ErrorStage  the sysop's screen
//   kNone                 0      none: the failure report
//   kCommandLine          1      10 (usage; also a companion program that
//                                    could not be started)
//   kConfiguration        2      13
//   kDropFileMissing      3      15
//   kDropFile             4      16
//   kStart                8      17 (from the visit's time on)
//   kUnknownDropFile     10      11
//
// A failure with words leaves, whatever its stage:
//   - an entry in BaseName + ".ERR": the failure report's two lines (the
//     error code, the last procedure), then one line in plain words with the
//     node:
//       Lettertide ERROR 53 on 03-15-2026 at 10:00:00
//       Last Precedure Was: ParaInitialize
//       Node 2: the drop file /bbs/drop/node2/DOOR.SYS is not there: ...
//     (an unknown node reads "Node unknown: ..."). Control characters in
//     the line (a board's argument could carry CR LF) become "?".
//   - for a caller on a line, this plain text (no ANSI: the terminal is not
//     known yet), sent before the line is closed; the line is opened for it
//     when start-up had not opened it yet:
//       CR LF "Sorry, " GameTitle " is not available right now. Please tell
//       the sysop." CR LF
//     after which the line is held kNoticeHoldSeconds (a key or the caller's
//     hang-up ends that sooner), so that the caller reads it before the
//     board takes the line back;
//   - the exit status kStartUpFailedStatus (RunDoor), so the board can tell.
// The usage screen the sysop asked for is a StartUpFailure of kCommandLine
// without words: no failure, exit status 0.

#include <functional>
#include <string>
#include <string_view>

#include "doorkit/door_kit.h"
#include "platform/files/basic_error.h"

namespace lt::doorkit {

inline constexpr int kStartUpFailedStatus = 1;
inline constexpr double kNoticeHoldSeconds = 3.0;

// Where start-up was; the values are the design's ErrorStage numbers.
enum class StartUpStage : int {
  kNone = 0,
  kCommandLine = 1,
  kConfiguration = 2,
  kDropFileMissing = 3,
  kDropFile = 4,
  kStart = 8,
  kUnknownDropFile = 10,
};

// The stage of the ErrorStage number `stage` (a failure that is no value:
// the stage start-up recorded); a number of no stage above stays as it is
// and shows no screen.
inline StartUpStage StageOfNumber(int stage) {
  return stage <= 0 ? StartUpStage::kNone : static_cast<StartUpStage>(stage);
}
inline int StageNumber(StartUpStage stage) { return static_cast<int>(stage); }

// The sysop's screen for a stage (the table above); 0 for none.
int StageScreen(StartUpStage stage);

// A failure of start-up, raised where start-up fails. `words` are for the
// sysop (empty only for the usage screen, which is no failure); `what` is
// the failure's own text, as any BasicError's.
class StartUpFailure : public platform::BasicError {
 public:
  StartUpFailure(StartUpStage stage, int code, std::string words, const std::string& what = {})
      : BasicError(code, what), stage_(stage), words_(std::move(words)) {}
  StartUpStage stage() const { return stage_; }
  const std::string& words() const { return words_; }

 private:
  StartUpStage stage_;
  std::string words_;
};

// Runs one step of start-up. A failure of the step that is no StartUpFailure
// becomes one of `stage` with `words`, keeping its code (out of memory 7, any
// other exception of the library 51); other exceptions (the program's end)
// pass as they are.
void InStage(StartUpStage stage, const std::string& words, const std::function<void()>& step);

// The plain-words line of the error file entry (without CR LF): the node and
// `words`.
std::string StartUpProblemLine(const DoorKit& door, const std::string& words);

// The plain words for a configuration of `lines` lines, fewer than the
// file's 13: which lines are missing and what to do. Start-up and the game's
// own read of the configuration report a short file the same way.
std::string ShortConfigurationProblem(const DoorKit& door, std::size_t lines);

// The text for the caller.
std::string CallerNotice(const DoorKit& door);

// A value from outside (an argument, a line of a file) as a plain-words line
// shows it: in double quotes, cut to 80 characters.
std::string Quoted(std::string_view value);

// Writes the entry (the code, `last_procedure`, the plain-words line of
// `words`); where the error file cannot be written, to standard error or the
// system log (RecordForSysop). Then tells the caller when one is expected.
// Marks the visit as one that could not start.
void ReportStartUpFailure(DoorKit& door, int code, const std::string& last_procedure,
                          const std::string& words);

// Sends the caller's notice when a caller is expected (DoorKit::CallerExpected),
// opening the line for it when needed; never throws.
void TellCaller(DoorKit& door);

}  // namespace lt::doorkit
