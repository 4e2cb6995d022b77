#pragma once
// LETRTIDE.CFG, the configuration file that LT_SETUP writes and the door and
// the game read. Plain text, one value per line, CR LF line ends (CR LF, LF or
// CR are accepted when reading), 13 lines:
//
//   line  value                                     door's treatment
//    1    BBS name                                  trimmed
//    2    sysop name                                trimmed
//    3    multi-node operation "Y"/"N"              upper-cased, trimmed; only "Y" is on
//    4    "LOG" or "NOLOG"                          trimmed; "LOG" in any case logs visits
//    5    BBS type name                             trimmed
//    6    drop file name                            trimmed
//    7    path of the plain-text bulletin           trimmed; empty: no bulletins
//    8    path of the ANSI bulletin                 trimmed
//    9    sysop comment                             trimmed, then cut to 50 characters
//   10    environment variable with the node number upper-cased, trimmed
//   11    directory of DOORINFO.DAT ("" or ends "\") upper-cased, trimmed
//   12    extra games a caller may play in one day  numeric value, rounded
//   13    day from which days ahead may be played   numeric value, rounded; <1 or >31 is 31
//
// Trimming removes blanks (code 32) only; upper-casing touches a-z only, so
// the other bytes of the PC character set pass unchanged. The door enforces no
// width but line 9's: long lines and odd bytes are kept as they are, and
// whatever they name fails later where it is used (a bad file name, say).
// Lines after the 13th are ignored.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace lt::common {

inline constexpr const char* kConfigFileName = "LETRTIDE.CFG";
inline constexpr std::size_t kConfigLines = 13;
inline constexpr std::size_t kCommentWidth = 50;
// The setup program reads at most this many characters of a line.
inline constexpr std::size_t kSetupLineWidth = 80;

// Lines 1 to 11 after the door's treatments.
struct DoorConfig {
  std::string BbsName;
  std::string SysopName;
  bool MultiNode = false;
  std::string LogOption;
  std::string BbsType;
  std::string DropFileName;
  std::string PlainBulletinFile;
  std::string AnsiBulletinFile;
  std::string Comment;
  std::string NodeVariable;
  std::string NodeTableDir;

  // The visit log is written only when line 4 reads "LOG" in any case.
  bool LogWanted() const;
};

// Lines 12 and 13, as the game uses them.
struct GameSettings {
  int ExtraGamesPerDay = 0;
  int AheadFromDay = 31;
};

// Reads lines 1 to 11. Fewer than 11 lines throws BasicError 62 (input past
// end of file), which the door's error trap reports as the configuration stage.
DoorConfig ParseDoorConfig(const std::vector<std::string>& lines);

// Reads lines 12 and 13. Fewer than 13 lines throws BasicError 62.
GameSettings ParseGameSettings(const std::vector<std::string>& lines);

// The 13 fields of the setup program's form, field n being line n.
using SetupFields = std::array<std::string, kConfigLines>;

// The setup program's reading: 13 lines, each cut at 80 characters, absent
// lines empty. A file whose line 7 reads "LOG" or "NOLOG" (any case, blanks
// around ignored) while line 4 reads neither is of the older layout and is
// rearranged into the current one (a file this program wrote always has one
// of the two in line 4). Field 4 then reads "Y" when it holds "LOG" in any case, else "N".
SetupFields ReadSetupFields(const std::vector<std::string>& lines);

// The file the setup program writes: the 13 fields trimmed, each followed by
// CR LF, field 4 written as "LOG" when it is "Y" and "NOLOG" otherwise.
std::string WriteConfigText(const SetupFields& fields);

// ---- Text and number helpers shared by the readers of this folder and the
// drop-file readers. They follow the PC BASIC run-time's rules.

// Removes leading and trailing blanks (code 32 only).
std::string TrimBlanks(std::string_view text);
// Turns a-z into A-Z; every other byte is kept.
std::string UpperCase(std::string_view text);

// BASIC's VAL: leading blanks skipped, an optional sign, digits, an optional
// fraction and an optional exponent (E or D, optional sign, digits). Parsing
// stops at the first character that does not fit; a text that does not begin
// with a number is 0. Values too large for a double come back as +/-infinity.
double NumericValue(std::string_view text);

// VAL("&H" + text): leading blanks skipped, then hexadecimal digits (either
// case) up to the first other character. No digits is 0. Only the last eight
// digits count, so the value never overflows.
unsigned long HexValue(std::string_view text);

// Rounds to the nearest whole number with a half going to the even neighbour
// (what BASIC does when it stores a number in an integer variable), then
// clamps into [lo, hi], so huge values and infinities never overflow.
long RoundNumber(double value, long lo, long hi);

// NumericValue rounded into the range of a 16-bit BASIC integer.
int IntegerValue(std::string_view text);

}  // namespace lt::common
