// The quotation list, view, additions and changes.

#include "editor/quote_section.h"

#include <cstdio>

#include "common/config_file.h"
#include "common/quote_layout.h"
#include "common/quote_marks.h"
#include "common/quote_record.h"
#include "editor/data_files.h"
#include "editor/edit_screens.h"
#include "editor/file_change.h"
#include "editor/list_screen.h"
#include "editor/list_window.h"
#include "editor/prompts.h"
#include "editor/quote_records.h"
#include "editor/shown_text.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"
#include "sysopkit/keys.h"

namespace lt::editor {

namespace {

using common::kQuoteRecordSize;
using common::QuoteRecord;

// Lists, shows, checks and changes the quotations from a copy of the file in memory. Load reads
// the file into bytes_ and derives count_, damaged_ and state_ from it; the list, the view and the
// check work on that copy alone. A change method asks first, then gives Write a function that
// edits the bytes ChangeFile hands it, not bytes_. Write holds the maintenance lock meanwhile and
// leaves the outcome in done_ for the next drawing of the list. After a successful change Run has
// to call Load again, as the copy no longer matches the file.
constexpr std::uint8_t kPoolLetter = 0x0E;
constexpr std::uint8_t kGridLetter = 0x0F;
constexpr std::uint8_t kBlock = 0x08;
constexpr std::uint8_t kRefused = 0x0C;
constexpr int kCellColumn = 17;
constexpr int kViewPoolTop = 6, kViewGridTop = 12, kViewMarks = 16;
constexpr int kAddPoolTop = 7, kAddGridTop = 12, kAddMarks = 16;
constexpr int kTextWidth = 56, kAuthorWidth = 30, kFieldColumn = 22;

std::string MarksText(const common::QuoteMeasure& m) {
  // A grid without letters would divide by zero. Multiplying first keeps the integer division
  // useful: 7 of 9 letters give 700 / 9 = 77, rounded down.
  const int percent = m.letters == 0 ? 0 : m.shared_letters * 100 / m.letters;
  return "Fills " + std::to_string(m.rows_used) + " of 4 rows; " + std::to_string(percent) +
         " % of its letters (" + std::to_string(m.shared_letters) + " of " +
         std::to_string(m.letters) + ") share their column.";
}

}  // namespace

QuoteSection::QuoteSection(sysopkit::FullScreenConsole& console, platform::Waiter& waiter)
    : console_(console), waiter_(waiter), editor_(console), rng_(std::random_device{}()) {}

std::string QuoteSection::RecordBytes(int number) const {
  // `number` counts from 1 and must not exceed count_; a number too far past the end makes substr
  // throw.
  return bytes_.substr(static_cast<std::size_t>(number - 1) * kQuoteRecordSize, kQuoteRecordSize);
}

// Refreshes the copy and everything derived from it. On false the sysop has already been told,
// bytes_ is empty and count_ and damaged_ still describe the earlier copy, so the callers leave
// the list at once.
bool QuoteSection::Load() {
  const FileRead read = ReadWholeFile(kQuoteFile, waiter_);
  bytes_.clear();
  if (read.status == FileRead::Status::kInUse) {
    Tell(console_, std::string(kQuoteFile) + " is in use by another node at the moment.",
         "Try again in a moment.");
    return false;
  }
  if (read.status == FileRead::Status::kFailed) {
    Tell(console_, std::string(kQuoteFile) + " cannot be read:", read.error);
    return false;
  }
  bytes_ = read.bytes;
  // The division drops a partial record: 7000 bytes are 31 records, and the 118 bytes left over
  // are only mentioned in state_.
  count_ = static_cast<int>(bytes_.size() / kQuoteRecordSize);
  damaged_.assign(static_cast<std::size_t>(count_), false);
  int bad = 0;
  for (int n = 1; n <= count_; ++n) {
    // An empty list of problems means playable. The result is kept per record so that Line need
    // not check again each time the window is drawn.
    const bool broken = !common::CheckQuoteRecord(common::DecodeQuoteRecord(RecordBytes(n))).empty();
    damaged_[static_cast<std::size_t>(n - 1)] = broken;
    bad += broken ? 1 : 0;
  }
  // A missing file counts as success with no records, which lets Run open an empty list where A
  // can make the file.
  if (read.status == FileRead::Status::kMissing) {
    state_ = std::string(kQuoteFile) + " not found: A adds the first quotation.";
    return true;
  }
  // The state line grows by clauses, each added only when it applies, as in "30 records, 2
  // unplayable (!); the door needs 31."
  state_ = std::string(kQuoteFile) + ": " + std::to_string(count_) + " records";
  if (bad > 0) state_ += ", " + std::to_string(bad) + " unplayable (!)";
  if (bytes_.size() % kQuoteRecordSize != 0) {
    state_ += "; damaged: " + std::to_string(bytes_.size() % kQuoteRecordSize) + " stray bytes at the end";
  }
  if (count_ < common::kMinQuoteRecords) state_ += "; the door needs 31";
  state_ += ".";
  return true;
}

// The window's index counts from 0 and record numbers from 1, hence index + 1 for the record but
// plain index for damaged_.
std::string QuoteSection::Line(int index) const {
  const QuoteRecord r = common::DecodeQuoteRecord(RecordBytes(index + 1));
  char number[8];
  // The remainder keeps the number to four digits, which fit the buffer and keep the columns
  // aligned: record 12345 shows as 2345.
  std::snprintf(number, sizeof number, "%4d", (index + 1) % 10000);
  // The parts asked for add up to 76 columns: 1 for the mark, 4 for the number, 30 and 35 for the
  // fields and 3 for each divider.
  std::string line = std::string(damaged_[static_cast<std::size_t>(index)] ? "!" : " ") + number +
                     " \xB3 " + ShownField(r.text, 30) + " \xB3 " +
                     ShownField(common::ReadBackQuotation(r.solution), 35);
  return line;
}

void QuoteSection::DrawList() {
  console_.ShowScreen(screen::kEditQuoteList, true);
  console_.ShowHelp(screen::kEditQuoteListHelp);
  // The outcome of the last change goes in front of the file's state, on the same row.
  console_.PrintAt(kStateRow, 3, Padded(done_.empty() ? state_ : done_ + " " + state_, 76), kStateColour);
}

void QuoteSection::Run() {
  if (!Load()) return;
  ListWindow list(console_, [this](int i) { return Line(i); });
  const auto draw = [this] {
    DrawList();
    done_.clear();  // a change's outcome is shown once
  };
  const auto count = [this] { return count_; };
  const auto key = [&](int k) {
    const int number = list.selected() + 1;
    bool changed = false;
    if (UpperKey(k) == 'A') {
      changed = Add();
      if (changed) {
        if (!Load()) return ListKey::kLeave;
        list.SetCount(count_);
        list.Select(count_ - 1);
      }
    } else if (UpperKey(k) == 'K') {
      Check();
    } else if (count_ == 0) {
      return ListKey::kIgnored;
    } else if (k == sysopkit::key::kEnter) {
      View(number);
    } else if (UpperKey(k) == 'D') {
      changed = Delete(number);
    } else if (UpperKey(k) == 'M') {
      changed = Move(number);
    } else if (UpperKey(k) == 'S') {
      changed = Scramble(number);
    } else {
      return ListKey::kIgnored;
    }
    if (changed && !Load()) return ListKey::kLeave;
    return ListKey::kRedraw;
  };
  RunListScreen(console_, list, {draw, count, key});
}

// `cells` must hold a full grid, row after row, as it is indexed without a check. Letters stand
// two columns apart: with 24 cells to a row, cell 26 is row 1, cell 2, and goes to row top + 1,
// column 21.
void QuoteSection::DrawCells(int top, const std::string& cells, std::uint8_t letter_attr,
                             bool pool) {
  for (int r = 0; r < common::kGridRows; ++r) {
    for (int c = 0; c < common::kGridColumns; ++c) {
      const char ch = cells[static_cast<std::size_t>(r * common::kGridColumns + c)];
      const bool letter = ch >= 'A' && ch <= 'Z';
      const bool block = ch == common::kBlockCell;
      // The board shows a pool place without a letter empty.
      const char shown = letter ? ch : block ? (pool ? ' ' : ch) : '?';
      // A cell that is neither a letter from A to Z nor a block shows as "?" in the refusal
      // colour, so damage can be seen at its place in the grid.
      console_.PrintAt(top + r, kCellColumn + 2 * c, std::string(1, shown),
                       letter ? letter_attr : block ? kBlock : kRefused);
    }
  }
}

// Shows the record from the loaded copy, even a damaged one, and returns after any key; Run then
// draws the list over it.
void QuoteSection::View(int number) {
  const QuoteRecord r = common::DecodeQuoteRecord(RecordBytes(number));
  console_.ShowScreen(screen::kEditQuoteView, true);
  console_.ShowHelp(screen::kEditQuoteViewHelp);
  console_.PrintAt(3, 3,
                   "Record " + std::to_string(number) + " of " + std::to_string(count_) + ": " +
                       ShownTrimmed(r.text),
                   kValueColour);
  DrawCells(kViewPoolTop, r.pool, kPoolLetter, true);
  DrawCells(kViewGridTop, r.solution, kGridLetter, false);
  const std::vector<common::QuoteProblem> problems = common::CheckQuoteRecord(r, number);
  if (problems.empty()) {
    console_.PrintAt(kViewMarks, 3, MarksText(common::MeasureQuoteGrid(r.solution)), 0x07);
  } else {
    // Cut to 76 characters after the padding: from column 3 the text then ends at column 78, and a
    // long reason cannot run off the row.
    console_.PrintAt(kViewMarks, 3,
                     Padded("Unplayable: " + common::FormatQuoteProblem(problems.front()), 76)
                         .substr(0, 76),
                     kRefused);
  }
  console_.ReadKey();
}

// Runs one change under both locks. `change` gets the file's bytes and returns the new ones, or
// nothing to leave the file alone. True is returned only when the change was done; on each false
// the sysop has already read why, so callers add no message of their own.
bool QuoteSection::Write(const std::function<std::optional<std::string>(const std::string&)>& change,
                         const std::string& done, bool create) {
  // The maintenance lock (the write lock on LETRTIDE.TMP) is held across the
  // change: no node's roll-over shuffles the file meanwhile.
  const bool made = !platform::FileExists(kMaintenanceLock);
  platform::File maintenance;
  try {
    // Opened before ChangeFile touches the quote file; when this fails, the function returns
    // without having called `change`.
    maintenance = platform::File::Open(kMaintenanceLock, platform::OpenMode::kReadWrite,
                                       platform::Share::kWrite);
  } catch (const platform::BasicError& e) {
    if (e.code() == platform::error_code::kPermissionDenied) {
      Tell(console_, "A node is running the daily check or the month's roll-over, which",
           "shuffles LETRTIDE.QTS: nothing was changed. Try again in a moment.");
    } else {
      Tell(console_, std::string(kMaintenanceLock) + " cannot be opened (" + e.what() + "):",
           "nothing was changed.");
    }
    return false;
  }
  const ChangeResult result = ChangeFile(kQuoteFile, waiter_, change, create);
  // Only a lock file that was absent before the open is removed; one that was already there stays.
  if (made) {
    try {
      platform::RemoveFile(kMaintenanceLock);
    } catch (const platform::BasicError&) {
      // A left-over lock file is taken over by the next daily check.
    }
  }
  maintenance.Close();
  if (result.status == ChangeStatus::kDone) {
    // Kept for the next DrawList rather than shown here, because the screen is about to be drawn
    // again.
    done_ = done;
    return true;
  }
  if (result.status == ChangeStatus::kUnchanged) {
    Tell(console_, "That record is no longer in " + std::string(kQuoteFile) +
                       " as shown (the month's shuffle ran meanwhile):",
         "nothing was changed.");
  } else {
    Tell(console_, DescribeChange(result, kQuoteFile));
  }
  return false;
}

bool QuoteSection::Add() {
  console_.ShowScreen(screen::kEditQuoteAdd, true);
  console_.ShowHelp(screen::kEditQuoteAddHelp);
  std::string fields[3] = {std::string(kTextWidth, ' '), std::string(kTextWidth, ' '),
                           std::string(kAuthorWidth, ' ')};
  const int widths[3] = {kTextWidth, kTextWidth, kAuthorWidth};
  int field = 0;
  int k = 0;
  for (;;) {
    int length = 0;
    fields[field] = editor_.Edit(Padded(fields[field], static_cast<std::size_t>(widths[field])),
                                 length, k,
                                 sysopkit::FieldStyle{false, false, kValueColour, sysopkit::kEditingColour,
                                                   3 + field, kFieldColumn});
    if (k == sysopkit::key::kEsc) return false;
    if (k == sysopkit::key::kUp) {
      field = (field + 2) % 3;
      k = 0;
      continue;
    }
    if (field == 0 && k >= 32) {
      // The first line is full: the quotation goes on in the second.
      field = 1;
      k = 0;
      continue;
    }
    if (k != sysopkit::key::kEnter && k != sysopkit::key::kDown) {
      k = sysopkit::kResume;  // any other key: the same line again, where it was left
      continue;
    }
    k = 0;
    if (field < 2) {
      ++field;
      continue;
    }

    // The author's line is done: lay the quotation out as the builder does.
    const std::string text =
        common::TrimBlanks(common::TrimBlanks(fields[0]) + " " + common::TrimBlanks(fields[1]));
    const QuoteBuild build = BuildQuotation(text, common::TrimBlanks(fields[2]), rng_);
    console_.ClearArea(kAddPoolTop, 3, kAddMarks, 78);
    console_.PrintAt(kAddPoolTop, 3, "Pool:", 0x03);
    console_.PrintAt(kAddGridTop, 3, "Solved:", 0x03);
    if (build.record) {
      DrawCells(kAddPoolTop, build.record->pool, kPoolLetter, true);
      DrawCells(kAddGridTop, build.record->solution, kGridLetter, false);
      console_.PrintAt(kAddMarks, 3, MarksText(build.marks), 0x07);
      const int number = count_ + 1;
      const bool yes = Confirm(console_, "Add this quotation as record " + std::to_string(number) +
                                             " of " + kQuoteFile + "?",
                               "No: you may change it and lay it out again.");
      if (yes) {
        const QuoteRecord record = *build.record;
        if (Write([&](const std::string& b) { return AppendQuote(b, record); },
                  "Record " + std::to_string(number) + " added.", true)) {
          return true;
        }
      }
    } else {
      console_.PrintAt(kAddMarks, 3, Padded("Refused: " + build.refusal, 76).substr(0, 76),
                       kRefused);
      Tell(console_, "The builder refuses this quotation: nothing was saved.",
           "Change it and press Enter on the author's line again, or Esc to leave.");
    }
    console_.ShowHelp(screen::kEditQuoteAddHelp);
    field = 0;
  }
}

bool QuoteSection::Delete(int number) {
  // Copied before the question: these bytes, and not the number alone, identify the record when
  // DeleteQuote looks for it in the file as it is by then.
  const std::string seen = RecordBytes(number);
  const QuoteRecord r = common::DecodeQuoteRecord(seen);
  std::string second = "The records after it move up by one.";
  // A warning only, the delete may still go on: with 31 records, 30 would be left, and the second
  // line says so.
  if (count_ - 1 < common::kMinQuoteRecords) {
    second += " The file then holds " + std::to_string(count_ - 1) + ": the door needs 31.";
  }
  if (!Confirm(console_,
               "Delete record " + std::to_string(number) + " (" + ShownTrimmed(r.text) + ": " +
                   ShownTrimmed(common::ReadBackQuotation(r.solution)).substr(0, 30) + ")?",
               second)) {
    return false;
  }
  return Write([&](const std::string& b) { return DeleteQuote(b, number, seen); },
               "Record " + std::to_string(number) + " deleted.");
}

bool QuoteSection::Move(int number) {
  const std::string seen = RecordBytes(number);
  console_.ShowHelp(screen::kEditMoveHelp);
  console_.PrintAt(sysopkit::kHelpTop, sysopkit::kHelpLeft,
                   "Move record " + std::to_string(number) + " to number (1 to " +
                       std::to_string(count_) + "):",
                   0x0E);
  int length = 0;
  int k = 0;
  const std::string typed = editor_.Edit(
      std::string(5, ' '), length, k,
      sysopkit::FieldStyle{true, false, kValueColour, sysopkit::kEditingColour, sysopkit::kHelpTop + 1, sysopkit::kHelpLeft});
  if (k != sysopkit::key::kEnter) return false;
  const std::string digits = common::TrimBlanks(typed);
  const bool all_digits = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
  const int to = all_digits && digits.size() <= 5 ? std::stoi(digits) : 0;
  if (to < 1 || to > count_) {
    Tell(console_, "There is no record number " + digits + ": nothing was changed.");
    return false;
  }
  if (to == number) return false;
  if (!Confirm(console_, "Move record " + std::to_string(number) + " to number " + std::to_string(to) + "?",
               "The records in between move by one.")) {
    return false;
  }
  return Write([&](const std::string& b) { return MoveQuote(b, number, seen, to); },
               "Record " + std::to_string(number) + " is now record " + std::to_string(to) + ".");
}

// Tries a new pool on a scratch copy first. A record whose only fault is its pool passes and can
// be mended this way, while one that still fails has a fault no scramble removes.
bool QuoteSection::Scramble(int number) {
  const std::string seen = RecordBytes(number);
  QuoteRecord check = common::DecodeQuoteRecord(seen);
  check.pool = common::ScramblePool(check.solution, rng_);
  if (!common::CheckQuoteRecord(check).empty()) {
    Tell(console_, "Record " + std::to_string(number) + "'s solution is damaged: a new pool would not",
         "make it playable. Delete it and add the quotation again. Nothing was changed.");
    return false;
  }
  if (!Confirm(console_, "Scramble the pool of record " + std::to_string(number) + " again?")) {
    return false;
  }
  // The trial pool is not the one saved: ScrambleQuoteAgain draws its own, compared with the pool
  // in the bytes seen.
  return Write([&](const std::string& b) { return ScrambleQuoteAgain(b, number, seen, rng_); },
               "Record " + std::to_string(number) + " has a new pool.");
}

void QuoteSection::Check() {
  std::vector<std::string> lines;
  int below = 0;
  for (int n = 1; n <= count_; ++n) {
    const QuoteRecord r = common::DecodeQuoteRecord(RecordBytes(n));
    const std::vector<common::QuoteProblem> problems = common::CheckQuoteRecord(r, n);
    for (const common::QuoteProblem& p : problems) lines.push_back(common::FormatQuoteProblem(p));
    if (problems.empty()) {
      const std::vector<std::string> reasons = common::QuoteMarkReasons(r.solution);
      if (!reasons.empty()) ++below;
      for (const std::string& reason : reasons) {
        lines.push_back("record " + std::to_string(n) + ", below the marks: " + reason);
      }
    }
  }
  if (bytes_.size() % kQuoteRecordSize != 0) {
    lines.push_back(std::to_string(bytes_.size() % kQuoteRecordSize) +
                    " bytes at the end are no whole record");
  }
  if (count_ < common::kMinQuoteRecords) {
    lines.push_back(std::to_string(count_) + " records: the door needs 31, one for every day of a month");
  }
  console_.ShowScreen(screen::kEditQuoteList, true);
  const std::string summary = std::string(kQuoteFile) + ": " + std::to_string(count_) + " records, " +
                              (lines.empty() ? std::string("no problems.")
                                             : std::to_string(lines.size()) + " finding(s), " +
                                                   std::to_string(below) + " below the marks.");
  console_.PrintAt(kStateRow, 3, Padded(summary, 76), kStateColour);
  ListWindow list(console_, [&](int i) { return " " + lines[static_cast<std::size_t>(i)]; });
  list.SetCount(static_cast<int>(lines.size()));
  list.Draw();
  console_.ShowHelp(screen::kEditCheckHelp);
  for (;;) {
    const int k = console_.ReadKey();
    if (k == sysopkit::key::kEsc) return;
    list.Move(k);
  }
}

}  // namespace lt::editor
