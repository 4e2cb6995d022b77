#pragma once
// The BBS drop file: the door takes the caller's name, the minutes left, ANSI
// graphics, whether the caller sits at the local console, and the connect
// speed from it. Six layouts, chosen by the configured drop-file name alone
// (upper-cased for the five fixed names, as stored for DORINFO):
//
//   CALLINFO.BBS  name: line 1.  minutes: number in line 5.
//                 ANSI: line 6 == "COLOR".  local: line 28 == "LOCAL".
//                 speed: code in line 2: 0 "2400", 1 "300", 2 "1200", 3 "9600",
//                 4 "19200", 5 "LOCAL", 6 "38400", 7 "57400", other codes none.
//   SFDOORS.DAT   name: line 2.  minutes: number in line 7.
//                 ANSI: line 10 trimmed and upper-cased is "TRUE".
//                 local: number in line 5 is 0.  speed: line 5 trimmed.
//   DOOR.SYS      name: line 10; with ALIAS line 36 when it is not blank.
//                 minutes: number in line 19.  ANSI: line 20 == "GR".
//                 local: line 1 == "COM0:".  speed: line 2 trimmed.
//   CHAIN.TXT     name: line 3; with ALIAS line 2 when it is not blank.
//                 minutes: number in line 16 (seconds) / 60, truncated.
//                 ANSI: number in line 14 is 1.  local: line 20 == "KB".
//                 speed: line 20 trimmed.
//   DORINFO*      name: line 7 trimmed, a blank, line 8 trimmed.
//                 minutes: number in line 12.  ANSI: line 10 != "0".
//                 local: line 4 == "COM0".  speed: line 5 up to its first
//                 blank, trimmed; a line 5 that is a bare number (as one
//                 board writes it: "57600") is that number; any other line 5
//                 without a blank is a failure.
//   DOOR32.SYS    name: line 6; with ALIAS line 7 when it is not blank.
//                 minutes: number in line 9.  ANSI: emulation (line 10) 1 to 4.
//                 local: comm type (line 1) 0.  speed: line 3 trimmed.
//                 Comm type 1 (serial) or 2 (telnet): line 2 is the
//                 descriptor of the caller's line, which the board left open
//                 for the door. Fewer than 11 lines, a comm type other than
//                 0..2, an emulation other than 0..4, or (for a caller on a
//                 line) a line 2 that is no descriptor number: the file
//                 cannot be used (DropInfo::fault).
//
// DOOR.SYS also carries the node number (line 4), DOOR32.SYS too (line 11);
// the others have none.
//
// "==" compares the whole line exactly. Lines are taken whole unless trimmed
// above; lines missing from a short file read as empty; only the first 60
// lines of a file count. A "number" is the line's BASIC VAL; minutes and the
// speed code are rounded (a half to the even neighbour), minutes into a
// 16-bit integer. A local caller gets the speed "Local".

#include <string>
#include <string_view>
#include <vector>

#include "doorkit/caller.h"

namespace lt::doorkit {

inline constexpr std::size_t kMaxDropLines = 60;
// The drop files the door knows, as a sysop is told them.
inline constexpr const char* kKnownDropFiles =
    "DOOR.SYS, DOOR32.SYS, DORINFOn.DEF, CHAIN.TXT, SFDOORS.DAT or CALLINFO.BBS";
// The BASIC failure of a DORINFO speed line without a blank ("illegal
// function call"); it is raised after the minutes are known.
inline constexpr int kDropSpeedLineError = 5;

enum class DropLayout { kCallInfo, kSfDoors, kDoorSys, kChainTxt, kDorInfo, kDoor32Sys, kUnknown };

// Which layout a configured drop-file name selects: the five fixed names in
// any case, else a name whose first seven characters are "DORINFO" exactly
// as stored (so "dorinfo1.def" is not recognised).
DropLayout DropLayoutOf(std::string_view drop_file_name);

// Which layout the drop file at `path` has by its file name (what follows the
// last "/" or "\"), in any case: the five fixed names, and DORINFOn.DEF with
// n digits or none. For a drop file the board names on the command line.
DropLayout DropLayoutOfFile(std::string_view path);

// The line of the layout that holds the node number, 0 when it has none.
std::size_t DropNodeLine(DropLayout layout);

struct DropInfo {
  // False for a drop-file name of no known layout (start-up stage 10); the
  // other members are then left as they are.
  bool recognised = false;
  // The caller as the layout gives it: UserName (start-up upper-cases and
  // trims it) and ConnectSpeed; the drop file names no node or path here.
  CallerInfo caller;
  // The caller's minutes before SetTimes caps them at 99.
  int Minutes = 0;
  // 1 when the caller has ANSI graphics, else 0.
  int DisplayMode = 0;
  bool LocalMode = false;
  // DOOR.SYS (line 2) and DOOR32.SYS (line 3) that say local: the speed the
  // line still gives, trimmed, for a board that carries the caller's line on
  // standard I/O; empty when it is none (0) and for the other layouts.
  std::string carried_speed;
  // DORINFO with a speed line that holds no blank, for a caller who is not at
  // the local console: start-up must fail with kDropSpeedLineError after it
  // has passed Minutes to SetTimes (stage 8). caller.ConnectSpeed is empty then.
  bool speed_line_failed = false;
  // DOOR32.SYS for a caller: line.LineCommType, 1 a serial device or 2 a
  // connected socket, and line.LineDescriptor, its descriptor number (0 and
  // -1 otherwise). Set also with a `fault` found after lines 1 and 2: the
  // caller is told there. The line's other fields are start-up's.
  CallerLine line;
  // Why the file cannot be used, in plain words (DOOR32.SYS: fewer than 11
  // lines, a comm type, emulation or handle out of range); empty when it can.
  // Start-up fails with it while reading the drop file, before the minutes.
  std::string fault;
};

// Applies `layout` to the lines of the drop file (line 1 first). `alias` is
// the ALIAS command word.
DropInfo ReadDropFile(DropLayout layout, const std::vector<std::string>& lines, bool alias);
// The same with the layout chosen by a configured drop-file name.
DropInfo ReadDropFile(std::string_view drop_file_name, const std::vector<std::string>& lines,
                      bool alias);

// The node number field of the drop file, trimmed; "" when the layout has
// none or the line is missing.
std::string DropNodeNumber(DropLayout layout, const std::vector<std::string>& lines);

// The lines of a drop file's text (CR LF, LF or CR line ends), at most 60;
// the rest of the file is ignored.
std::vector<std::string> TakeDropLines(std::string_view text);

}  // namespace lt::doorkit
