// Taking the door's command line apart: the valued options and the words.

#include "doorkit/command_line.h"

#include <algorithm>

#include "common/config_file.h"

namespace lt::doorkit {

namespace {

// The options that take a value: their letter and where the value goes.
struct ValueOption {
  char letter;  // upper case; the option is '-' and the letter in either case
  // Member pointers let one loop fill either pair of fields, so a further option of this kind
  // needs only its fields and a table row.
  bool CommandLine::*given;
  std::string CommandLine::*value;
};
constexpr ValueOption kValueOptions[] = {
    {'N', &CommandLine::node_given, &CommandLine::node},
    {'D', &CommandLine::drop_file_given, &CommandLine::drop_file},
};

// Only the first two characters decide, so "-n", "-N" and "-N3" all find the N row. A lone "-" or
// an unknown letter gives null, and the argument then counts as a word.
const ValueOption* OptionOf(std::string_view argument) {
  if (argument.size() < 2 || argument[0] != '-') return nullptr;
  const char letter = argument[1] >= 'a' && argument[1] <= 'z'
                          ? static_cast<char>(argument[1] - 'a' + 'A')
                          : argument[1];
  for (const ValueOption& option : kValueOptions) {
    if (option.letter == letter) return &option;
  }
  return nullptr;
}

std::string Cut(std::string_view text) {
  return std::string(text.substr(0, kMaxArgumentLength));
}

}  // namespace

// Searches the joined line for a substring, so "LOCALHOST" also holds "LOCAL". The line is stored
// in upper case, and word has to be given that way too.
bool CommandLine::Holds(std::string_view word) const {
  return words.find(word) != std::string::npos;
}

// Needs an argument equal to word from end to end; "LOCALHOST" does not match "LOCAL" here.
bool CommandLine::HoldsWhole(std::string_view word) const {
  return std::find(word_list.begin(), word_list.end(), word) != word_list.end();
}

bool CommandLine::AsksLocal(bool caller_line_on_standard_io) const {
  return caller_line_on_standard_io ? HoldsWhole("LOCAL") : Holds("LOCAL");
}

bool CommandLine::AsksHelp() const {
  return HoldsWhole("--HELP") || HoldsWhole("-H") || HoldsWhole("-?") || HoldsWhole("/?");
}

bool CommandLine::AsksVersion() const { return !AsksHelp() && HoldsWhole("--VERSION"); }

bool CommandLine::NamesCallerLine() const { return Holds("FOSSIL"); }

// Asks for LOCAL by the strict rule: "FOSSIL LOCAL" is refused, while a word that merely contains
// LOCAL does not stand in the way.
bool CommandLine::CallerOnStandardIo() const {
  return NamesCallerLine() && !AsksLocal(true) && !Usage();
}

// Options are taken out first, and what remains becomes both word_list and words. A repeated
// option overwrites the earlier value.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  std::vector<std::string> words;
  // Arguments past the limit are ignored, also as the value of an option standing last within it.
  const std::size_t count = std::min(arguments.size(), kMaxArguments);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view argument = arguments[i];
    if (const ValueOption* option = OptionOf(argument)) {
      line.*(option->given) = true;
      if (argument.size() > 2) {
        line.*(option->value) = Cut(argument.substr(2));
      } else if (i + 1 < count) {
        // The next argument is the value whatever it looks like, even with a leading '-'. The ++i
        // keeps it from being read again as an option or a word.
        line.*(option->value) = Cut(arguments[++i]);
      } else {
        // The option counts as given with an empty value; the flag tells this from an option that
        // was left out.
        line.*(option->value) = "";
      }
      continue;
    }
    words.push_back(Cut(argument));
  }
  for (const std::string& word : words) {
    if (!word.empty()) line.word_list.push_back(common::UpperCase(word));
  }
  const std::string joined = JoinArguments(words);
  // Empty arguments leave blanks when joined, so { "", "LOCAL" } becomes " LOCAL" and loses its
  // leading blank here. Blanks further on stay.
  const std::size_t first = joined.find_first_not_of(' ');
  line.words = first == std::string::npos ? std::string()
                                          : common::UpperCase(std::string_view(joined).substr(first));
  return line;
}

// Splits at blanks only, with no quoting. Runs of blanks count as one gap, so no empty argument
// comes out, and an empty or blank text gives an empty list.
std::vector<std::string> SplitArguments(std::string_view text) {
  std::vector<std::string> arguments;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = text.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) break;
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    arguments.emplace_back(text.substr(start, end - start));
    pos = end;
  }
  return arguments;
}

// Not an exact inverse of SplitArguments: { "A", "", "B" } joins with two blanks and splits back
// into two arguments.
std::string JoinArguments(const std::vector<std::string>& arguments) {
  std::string text;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) text += ' ';
    text += arguments[i];
  }
  return text;
}

}  // namespace lt::doorkit
