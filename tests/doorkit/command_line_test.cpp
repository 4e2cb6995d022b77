// The command line taken apart: the values of -N and -D, the words around them.

#include "doorkit/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lt::doorkit {
namespace {

// An option letter counts in either case, and its value is either glued on or the next argument:
// -n12 and -N 2 both give a node. What is left becomes one upper-case string joined by single
// blanks, with leading blanks dropped, so "  split" yields SPLIT.
TEST(CommandLine, OptionsAndWords) {
  struct Case {
    std::vector<std::string> arguments;
    std::string words;
    // Kept apart from the value because a closing -N has none: the option then counts as given
    // while the node is empty.
    bool node_given;
    std::string node;
    bool drop_given;
    std::string drop;
  };
  const std::vector<Case> cases = {
      {{"fossil", "-N", "2", "-D", "/bbs/Setup/local/DOOR.SYS"}, "FOSSIL", true, "2", true,
       "/bbs/Setup/local/DOOR.SYS"},
      {{"-n12", "-d/x/edit/door.sys", "alias"}, "ALIAS", true, "12", true, "/x/edit/door.sys"},
      {{"  split", "-N"}, "SPLIT", true, "", false, ""},
      {{"-D", "-N", "3"}, "3", false, "", true, "-N"},  // a value is taken as it comes
      {{"-X", "local"}, "-X LOCAL", false, "", false, ""},
      {{}, "", false, "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(JoinArguments(c.arguments));
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.words, c.words);
    EXPECT_EQ(line.node_given, c.node_given);
    EXPECT_EQ(line.node, c.node);
    EXPECT_EQ(line.drop_file_given, c.drop_given);
    EXPECT_EQ(line.drop_file, c.drop);
  }
}

TEST(CommandLine, WhereTheCallerIs) {
  // local_at_console / local_on_stdio: AsksLocal with the caller's line
  // elsewhere / on standard I/O (there LOCAL counts only as a whole argument).
  struct Case {
    std::string text;
    bool names_caller_line;
    bool caller_on_standard_io;
    bool local_at_console;
    bool local_on_stdio;
  };
  // FOSSIL or LOCAL as a word names the caller's line, while standard I/O needs FOSSIL without a
  // separate LOCAL. At the console LOCAL is found even inside a longer word, so
  // /usr/local/bbs/node1 and LOCALLY both count. The value of -D is not searched, as the last two
  // rows show.
  for (const Case& c : {Case{"FOSSIL", true, true, false, false},
                        Case{"FOSSIL SETUP", true, true, false, false},
                        Case{"LOCAL FOSSIL", true, false, true, true},
                        Case{"fossil local", true, false, true, true},
                        Case{"FOSSIL /usr/local/bbs/node1", true, true, true, false},
                        Case{"FOSSIL LOCALLY", true, true, true, false},
                        Case{"SETUP", false, false, false, false},
                        Case{"-D /fossil/DOOR.SYS", false, false, false, false},
                        Case{"-D /local/DOOR.SYS LOCAL", false, false, true, true}}) {
    SCOPED_TRACE(c.text);
    const CommandLine line = ParseCommandLine(SplitArguments(c.text));
    EXPECT_EQ(line.NamesCallerLine(), c.names_caller_line);
    EXPECT_EQ(line.CallerOnStandardIo(), c.caller_on_standard_io);
    EXPECT_EQ(line.AsksLocal(false), c.local_at_console);
    EXPECT_EQ(line.AsksLocal(true), c.local_on_stdio);
  }
  EXPECT_TRUE(ParseCommandLine({"?"}).Usage());
  // The question mark must be the whole argument; a trailing blank is enough to spoil the match.
  EXPECT_FALSE(ParseCommandLine({"? "}).Usage());
  EXPECT_TRUE(ParseCommandLine({"?", "-N", "2"}).Usage());  // the options are no words
}

TEST(CommandLine, TheSysopsQuestions) {
  struct Case {
    std::vector<std::string> arguments;
    bool help;
    bool version;
  };
  for (const Case& c : {Case{{"--help"}, true, false}, Case{{"-H"}, true, false},
                        Case{{"-?"}, true, false}, Case{{"/?"}, true, false},
                        Case{{"--HeLp", "-h"}, true, false}, Case{{"FOSSIL", "-h"}, true, false},
                        Case{{"--version"}, false, true}, Case{{"--VERSION", "/?"}, true, false},
                        // Inside a word or as a value they are no question.
                        Case{{"--helper"}, false, false}, Case{{"-D", "--help"}, false, false},
                        Case{{"-N", "-h"}, false, false}, Case{{"?"}, false, false}}) {
    SCOPED_TRACE(JoinArguments(c.arguments));
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.AsksHelp(), c.help);
    EXPECT_EQ(line.AsksVersion(), c.version);
  }
}

TEST(CommandLine, LongArgumentsAreCut) {
  std::vector<std::string> arguments(200, "word");
  arguments[0] = "-D" + std::string(100000, 'p');
  arguments[1] = std::string(5000, 'w');
  arguments[150] = "LOCAL";  // beyond the arguments looked at
  const CommandLine line = ParseCommandLine(arguments);
  // The limit applies to the value after -D, so the two characters of the option itself take
  // nothing from it.
  EXPECT_EQ(line.drop_file, std::string(kMaxArgumentLength, 'p'));
  EXPECT_EQ(line.words.substr(0, kMaxArgumentLength + 1), std::string(kMaxArgumentLength, 'W') + " ");
  EXPECT_FALSE(line.Holds("LOCAL"));
  // Argument 0 is an option and adds no word, argument 1 fills the maximum length, and each of the
  // other kMaxArguments - 2 adds a blank and four letters, hence five.
  EXPECT_EQ(line.words.size(), kMaxArgumentLength + (kMaxArguments - 2) * 5);
}

}  // namespace
}  // namespace lt::doorkit
