#pragma once
// The changes LT_EDIT makes to the quote file LETRTIDE.QTS (record layout in
// common/quote_record.h), worked out on the file's bytes as read under its
// write lock, and the building of a new record from a typed quotation.
//
// A record is named by its number and by the 222 bytes the sysop saw there.
// When the record at that number is not those bytes any more (the month's
// shuffle has put the records in a new order meanwhile), the same bytes are
// looked for elsewhere in the file; when they are nowhere, nothing is changed.
// Every other record stays byte for byte as it was. A partial record at the
// end of the file (what a failed write leaves) is kept by deletes, moves and
// re-scrambles, and written over by an added record, which always starts on a
// record boundary.

#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "common/quote_marks.h"
#include "common/quote_record.h"

namespace lt::editor {

// What the builder makes of a typed quotation and author.
struct QuoteBuild {
  std::optional<common::QuoteRecord> record;  // nothing when refused
  std::string refusal;                        // why it was refused
  common::QuoteMeasure marks;                 // of the layout, when there is one
};

// Lays out and scrambles as the quote builder does (common/quote_layout.h),
// with its refusals, and refuses, as the builder does, a record below the
// marks of common/quote_marks.h or one the game could not play.
QuoteBuild BuildQuotation(std::string_view text, std::string_view author, std::mt19937& rng);

// The record number holding `seen`, preferring `number`; 0 when none does.
int LocateQuote(std::string_view file_bytes, int number, std::string_view seen);

std::optional<std::string> DeleteQuote(std::string_view file_bytes, int number,
                                       std::string_view seen);
// The record moved to number `to` (1..count); the records between move up or
// down by one.
std::optional<std::string> MoveQuote(std::string_view file_bytes, int number,
                                     std::string_view seen, int to);
// The record's pool scrambled again (never left as it was, unless no other
// order exists).
std::optional<std::string> ScrambleQuoteAgain(std::string_view file_bytes, int number,
                                              std::string_view seen, std::mt19937& rng);
// The record appended after the last whole record.
std::string AppendQuote(std::string_view file_bytes, const common::QuoteRecord& record);

}  // namespace lt::editor
