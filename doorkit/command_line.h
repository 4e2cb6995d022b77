#pragma once
// The door's command line, taken apart once.
//
// Two kinds of argument:
//   - options with a value, which a board fills from its placeholders:
//       -N n      the node number (1..250)
//       -D path   the drop file the board wrote (its kind goes by its name)
//     The value is the next argument ("-N 2") or joined to the option
//     ("-N2", "-D/bbs/drop/node2/DOOR.SYS"); the option letter in either
//     case. A value is never searched for command words, so a path holding
//     EDIT, SETUP or LOCAL starts nothing. An option with no value after it
//     is kept, empty, and start-up refuses it.
//   - everything else: the command words. These are joined by single blanks,
//     leading blanks removed, a-z upper-cased, and each word is found
//     anywhere in that text, also inside a longer word (LOCALLY is LOCAL).
//     "?" counts only as the whole text. The sysop's questions of a Linux
//     program, --help, -h, -?, /? and --version (any case), count as whole
//     arguments only. One exception: when the caller's
//     line is standard input and output (FOSSIL, or a socket there), LOCAL
//     counts only as a whole argument, so that a path such as
//     /usr/local/bbs does not turn the caller's visit into a sysop's LOCAL
//     run on the caller's terminal.
//
// Every argument is cut to kMaxArgumentLength bytes and at most
// kMaxArguments arguments are looked at, so no board can make the door hold
// an unbounded command line.
//
// New options go into the table in command_line.cpp, one line each; new words
// need nothing here (Holds("WORD") at the place that acts on them).

#include <string>
#include <string_view>
#include <vector>

namespace lt::doorkit {

inline constexpr std::size_t kMaxArgumentLength = 1024;
inline constexpr std::size_t kMaxArguments = 64;

struct CommandLine {
  // The command words' text as described above.
  std::string words;
  // -N: given, and its value as given (cut, not trimmed).
  bool node_given = false;
  std::string node;
  // -D: given, and its value.
  bool drop_file_given = false;
  std::string drop_file;

  // The command words one by one, upper-cased as in `words`.
  std::vector<std::string> word_list;

  // The word occurs anywhere in `words`.
  bool Holds(std::string_view word) const;
  // The word is one of the arguments, whole.
  bool HoldsWhole(std::string_view word) const;
  // LOCAL asks for a sysop's run at the console: anywhere in the words, or
  // only as a whole argument when the caller's line is standard input and
  // output (`caller_line_on_standard_io`).
  bool AsksLocal(bool caller_line_on_standard_io) const;
  // The lone "?": the usage request.
  bool Usage() const { return words == "?"; }
  // --help, -h, -? or /? among the arguments: the usage text on standard
  // output, nothing started.
  bool AsksHelp() const;
  // --version among the arguments (and no help asked).
  bool AsksVersion() const;
  // A word that puts the caller on the program's standard input and output
  // (FOSSIL) is on the line. The setup program and the data editor are then
  // never started, whatever else the line holds: standard input and output
  // may be the caller's terminal.
  bool NamesCallerLine() const;
  // The caller is on standard input and output for certain: such a word and
  // neither LOCAL nor the usage request (which run at the sysop's console).
  bool CallerOnStandardIo() const;
};

// Takes the program's arguments (argv without the program name).
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The arguments of a command line given as one text, split at blanks (for
// tests and for callers that have no argument vector).
std::vector<std::string> SplitArguments(std::string_view text);

// Joins arguments by single blanks, as the door's command line text.
std::string JoinArguments(const std::vector<std::string>& arguments);

}  // namespace lt::doorkit
