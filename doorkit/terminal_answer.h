#pragma once
// What a caller's terminal answers to the start-up queries: the RIPscrip
// query ESC "[!" and the cursor position request ESC "[6n", sent together so
// that one round trip tells the door what the terminal is.
//
// A position report is ESC "[" row ";" column "R" (each number one or more
// digits; a number too large for any screen counts as 9999). Everything that
// is not a complete report is the rest: the RIPscrip answer ("RIPSCRIP" and
// its version digits) when there is one.

#include <string>
#include <string_view>
#include <vector>

namespace lt::doorkit {

struct CursorReport {
  int row = 0;
  int col = 0;
};

struct TerminalAnswer {
  std::vector<CursorReport> reports;  // in the order they came
  std::string rest;                   // the bytes around them, in order
  // "RIPSCRIP" (any case) and at least six characters after it.
  bool rip_complete = false;
};

TerminalAnswer ScanTerminalAnswer(std::string_view bytes);

// The column moved by one for a two-byte UTF-8 character sent between the
// first two reports: the terminal decodes UTF-8.
bool ReportsShowUtf8(const TerminalAnswer& answer);

}  // namespace lt::doorkit
