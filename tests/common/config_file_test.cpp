#include "common/config_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/files/basic_error.h"
#include "platform/files/files.h"

namespace lt::common {
namespace {

// Reads the file anew on each call, so a test may alter the lines it gets without touching another
// test's input.
std::vector<std::string> Fixture(const std::string& name) {
  return platform::ReadLines(std::string(LT_FIXTURES_DIR) + "/" + name);
}

// Takes a plain function pointer, so a lambda passed here must capture nothing. Exceptions other
// than BasicError are not caught and fail the test by themselves.
int ErrorCodeOf(void (*call)(const std::vector<std::string>&),
                const std::vector<std::string>& lines) {
  try {
    call(lines);
  } catch (const platform::BasicError& e) {
    return e.code();
  }
  return 0;
}

TEST(DoorConfig, ReadsTheFileTheSetupProgramWrites) {
  DoorConfig c = ParseDoorConfig(Fixture("LETRTIDE.CFG"));
  EXPECT_EQ(c.BbsName, "Harbor Light BBS");
  EXPECT_EQ(c.SysopName, "Mara Quill");
  EXPECT_FALSE(c.MultiNode);
  EXPECT_EQ(c.LogOption, "LOG");
  EXPECT_TRUE(c.LogWanted());
  EXPECT_EQ(c.BbsType, "Wildcat");
  EXPECT_EQ(c.DropFileName, "DOOR.SYS");
  EXPECT_EQ(c.PlainBulletinFile, "C:\\WC30\\BULL\\LTIDE.ASC");
  EXPECT_EQ(c.AnsiBulletinFile, "C:\\WC30\\BULL\\LTIDE.ANS");
  EXPECT_EQ(c.Comment, "Welcome to the tide pool!");
  EXPECT_EQ(c.NodeVariable, "WCNODEID");
  EXPECT_EQ(c.NodeTableDir, "C:\\WC30\\");

  GameSettings g = ParseGameSettings(Fixture("LETRTIDE.CFG"));
  EXPECT_EQ(g.ExtraGamesPerDay, 3);
  EXPECT_EQ(g.AheadFromDay, 20);
}

// One line of the fixture replaced, and what the door makes of it.
struct LineCase {
  // Counted from 1 as in the file, hence the "- 1" where the line is replaced.
  int line;
  std::string text;
  bool multi_node;
  bool log_wanted;
  std::string comment;
  std::string node_variable;
  std::string node_table_dir;
  std::string bbs_name;
};

TEST(DoorConfig, TreatsEachLine) {
  const std::string comment = "Welcome to the tide pool!";
  // Longer than the 50 characters a comment may have. The case wraps it in blanks to fix the order
  // of steps: trimming first gives the first 50 digits, whereas cutting first would spend two
  // places on the leading blanks and leave 48.
  const std::string sixty = "123456789012345678901234567890123456789012345678901234567890";
  const std::vector<LineCase> cases = {
      {3, "y", true, true, comment, "WCNODEID", "C:\\WC30\\", "Harbor Light BBS"},
      {3, " Y ", true, true, comment, "WCNODEID", "C:\\WC30\\", "Harbor Light BBS"},
      {3, "YES", false, true, comment, "WCNODEID", "C:\\WC30\\", "Harbor Light BBS"},
      {3, "", false, true, comment, "WCNODEID", "C:\\WC30\\", "Harbor Light BBS"},
      {4, "log", false, true, comment, "WCNODEID", "C:\\WC30\\", "Harbor Light BBS"},
      {4, "  Log ", false, true, comment, "WCNODEID", "C:\\WC30\\", "Harbor Light BBS"},
      {4, "", false, false, comment, "WCNODEID", "C:\\WC30\\", "Harbor Light BBS"},
      {4, "NOLOG", false, false, comment, "WCNODEID", "C:\\WC30\\", "Harbor Light BBS"},
      {9, "  " + sixty + "  ", false, true, sixty.substr(0, 50), "WCNODEID", "C:\\WC30\\",
       "Harbor Light BBS"},
      {9, "   ", false, true, "", "WCNODEID", "C:\\WC30\\", "Harbor Light BBS"},
      {10, " pcbnode ", false, true, comment, "PCBNODE", "C:\\WC30\\", "Harbor Light BBS"},
      {10, "", false, true, comment, "", "C:\\WC30\\", "Harbor Light BBS"},
      {11, " c:\\bbs\\doors\\ ", false, true, comment, "WCNODEID", "C:\\BBS\\DOORS\\",
       "Harbor Light BBS"},
      // Tabs are not blanks, and CP437 letters are not upper-cased.
      {1, "\t\x8e Tide ", false, true, comment, "WCNODEID", "C:\\WC30\\", "\t\x8e Tide"},
      {11, "\x84x", false, true, comment, "WCNODEID", "\x84X", "Harbor Light BBS"},
  };
  for (const LineCase& k : cases) {
    SCOPED_TRACE("line " + std::to_string(k.line) + " = \"" + k.text + "\"");
    // Starts again from the unchanged fixture, so replacements do not pile up from case to case.
    std::vector<std::string> lines = Fixture("LETRTIDE.CFG");
    lines[k.line - 1] = k.text;
    DoorConfig c = ParseDoorConfig(lines);
    EXPECT_EQ(c.MultiNode, k.multi_node);
    EXPECT_EQ(c.LogWanted(), k.log_wanted);
    EXPECT_EQ(c.Comment, k.comment);
    EXPECT_EQ(c.NodeVariable, k.node_variable);
    EXPECT_EQ(c.NodeTableDir, k.node_table_dir);
    EXPECT_EQ(c.BbsName, k.bbs_name);
  }
}

TEST(DoorConfig, FewerThanElevenLinesIsInputPastEnd) {
  // Without captures these lambdas convert to the function pointer ErrorCodeOf expects; the cast
  // to void drops the parsed result, since only the error matters.
  auto door = [](const std::vector<std::string>& l) { (void)ParseDoorConfig(l); };
  auto game = [](const std::vector<std::string>& l) { (void)ParseGameSettings(l); };
  std::vector<std::string> lines = Fixture("LETRTIDE.CFG");

  EXPECT_EQ(ErrorCodeOf(door, {}), platform::error_code::kInputPastEnd);
  // Ten lines fail and eleven pass, which pins the limit from both sides.
  EXPECT_EQ(ErrorCodeOf(door, {lines.begin(), lines.begin() + 10}),
            platform::error_code::kInputPastEnd);
  EXPECT_EQ(ErrorCodeOf(door, {lines.begin(), lines.begin() + 11}), 0);
  // The game needs lines 12 and 13 as well.
  EXPECT_EQ(ErrorCodeOf(game, {lines.begin(), lines.begin() + 12}),
            platform::error_code::kInputPastEnd);
  EXPECT_EQ(ErrorCodeOf(game, lines), 0);
}

TEST(DoorConfig, KeepsOddBytesAndLongLinesWithoutFailing) {
  std::vector<std::string> lines = Fixture("LETRTIDE.CFG");
  // The length is given because the bytes begin with a NUL; built from the literal alone the
  // string would be empty.
  const std::string binary("\0\xff\x1a\x1b[2J\x7f", 8);
  const std::string huge(1 << 20, 'W');
  lines[0] = binary;
  lines[1] = huge;
  lines[8] = huge;
  lines.insert(lines.end(), 100, binary);  // lines after the 13th are ignored
  DoorConfig c = ParseDoorConfig(lines);
  EXPECT_EQ(c.BbsName, binary);
  EXPECT_EQ(c.SysopName, huge);
  EXPECT_EQ(c.Comment, std::string(50, 'W'));
  GameSettings g = ParseGameSettings(lines);
  EXPECT_EQ(g.ExtraGamesPerDay, 3);
  EXPECT_EQ(g.AheadFromDay, 20);
}

TEST(GameSettings, NumericValuesOfLinesTwelveAndThirteen) {
  struct Case {
    std::string text;
    int extra;  // as line 12
    int ahead;  // as line 13
  };
  const std::vector<Case> cases = {
      {"2", 2, 2},          {" 15", 15, 15},         {"31", 31, 31},
      {"0", 0, 31},         {"32", 32, 31},          {"", 0, 31},
      {"abc", 0, 31},       {"-5", -5, 31},          {"7 days", 7, 7},
      {"2.5", 2, 2},        {"3.5", 4, 4},           {"0.6", 1, 1},
      {"0.4", 0, 31},       {"31.4", 31, 31},        {"31.5", 32, 31},
      {"1E1", 10, 10},      {"99999999", 32767, 31}, {"-1E400", -32768, 31},
      {"1D999", 32767, 31},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("\"" + k.text + "\"");
    std::vector<std::string> lines = Fixture("LETRTIDE.CFG");
    // One text goes into both lines, so a single case shows where their rules part.
    lines[11] = k.text;
    lines[12] = k.text;
    GameSettings g = ParseGameSettings(lines);
    EXPECT_EQ(g.ExtraGamesPerDay, k.extra);
    EXPECT_EQ(g.AheadFromDay, k.ahead);
  }
}

TEST(NumericValue, FollowsVal) {
  struct Case {
    std::string text;
    double value;
  };
  // The longest numeric start of the text counts and the rest is ignored; no number at all gives
  // 0. An exponent may be written with E or D in either case, but one without digits is dropped,
  // so "1E+" is 1. "0x1A", "inf" and "nan" give 0, which the C library's strtod would read as
  // numbers.
  const std::vector<Case> cases = {
      {"12", 12}, {"   12abc", 12}, {"+7", 7},    {"-3.25", -3.25}, {".5", 0.5},
      {"5.", 5},  {"1.5E1", 15},    {"2d2", 200}, {"4E-1", 0.4},    {"1E", 1},
      {"1E+", 1}, {"", 0},          {"   ", 0},   {"abc", 0},       {"-", 0},
      {".", 0},   {"0x1A", 0},      {"inf", 0},   {"nan", 0},       {"3600.000", 3600},
  };
  for (const Case& k : cases) {
    EXPECT_DOUBLE_EQ(NumericValue(k.text), k.value) << "\"" << k.text << "\"";
  }
  // Overflow yields infinity and no error, whether it comes from the exponent or from sheer
  // length; callers bring it into range with a rounding step such as RoundNumber.
  EXPECT_TRUE(std::isinf(NumericValue("1E999")));
  EXPECT_EQ(NumericValue(std::string(100000, '9')), HUGE_VAL);
}

TEST(NumericValue, HexAndRounding) {
  EXPECT_EQ(HexValue("03F8"), 0x3F8u);
  EXPECT_EQ(HexValue("02e8"), 0x2E8u);
  EXPECT_EQ(HexValue(" 2F8 "), 0x2F8u);
  EXPECT_EQ(HexValue("0000"), 0u);
  EXPECT_EQ(HexValue("XY"), 0u);
  EXPECT_EQ(HexValue(""), 0u);
  // Nine digits do not fit in 32 bits: the leading 1 falls away and the last eight digits remain.
  EXPECT_EQ(HexValue("123456789"), 0x23456789u);

  // Halves go to the even neighbour, also below zero (-2.5 gives -2). Infinities end at the nearer
  // limit, and NaN, which has no nearer limit, gives 0.
  EXPECT_EQ(RoundNumber(0.5, -10, 10), 0);
  EXPECT_EQ(RoundNumber(1.5, -10, 10), 2);
  EXPECT_EQ(RoundNumber(-2.5, -10, 10), -2);
  EXPECT_EQ(RoundNumber(2.51, -10, 10), 3);
  EXPECT_EQ(RoundNumber(HUGE_VAL, -10, 10), 10);
  EXPECT_EQ(RoundNumber(-HUGE_VAL, -10, 10), -10);
  EXPECT_EQ(RoundNumber(std::nan(""), -10, 10), 0);
}

TEST(SetupFields, ReadsTheCurrentLayout) {
  SetupFields f = ReadSetupFields(Fixture("LETRTIDE.CFG"));
  EXPECT_EQ(f[0], "Harbor Light BBS");
  EXPECT_EQ(f[3], "Y");
  EXPECT_EQ(f[6], "C:\\WC30\\BULL\\LTIDE.ASC");
  EXPECT_EQ(f[12], "20");
  // Unchanged fields write back the same bytes.
  std::string text = WriteConfigText(f);
  std::string expected;
  // ReadLines gives the lines without their endings, so CR LF is put back before the bytes are
  // compared.
  for (const std::string& line : Fixture("LETRTIDE.CFG")) expected += line + "\r\n";
  EXPECT_EQ(text, expected);
}

TEST(SetupFields, OlderLayoutComesOutInTheCurrentOne) {
  // The fields must come out in the order of the current layout, with 10 and 11 blank. Writing
  // them then yields a current file, in which the N of field 4 has become NOLOG.
  SetupFields f = ReadSetupFields(Fixture("OLDLAYOUT.CFG"));
  const SetupFields expected = {"Harbor Light BBS",
                                "Mara Quill",
                                "Y",
                                "N",
                                "WWIV",
                                "CHAIN.TXT",
                                "C:\\WWIV\\GFILES\\LTIDE.ASC",
                                "C:\\WWIV\\GFILES\\LTIDE.ANS",
                                "Old config from the first release",
                                "",
                                "",
                                "2",
                                "25"};
  EXPECT_EQ(f, expected);
  EXPECT_EQ(WriteConfigText(f),
            "Harbor Light BBS\r\nMara Quill\r\nY\r\nNOLOG\r\nWWIV\r\nCHAIN.TXT\r\n"
            "C:\\WWIV\\GFILES\\LTIDE.ASC\r\nC:\\WWIV\\GFILES\\LTIDE.ANS\r\n"
            "Old config from the first release\r\n\r\n\r\n2\r\n25\r\n");
}

TEST(SetupFields, LogOptionsAndTheOlderLayoutTest) {
  struct Case {
    std::string line4;
    std::string line7;
    bool older;
    std::string field4;
  };
  const std::vector<Case> cases = {
      {"LOG", "X.ASC", false, "Y"},   {"log", "X.ASC", false, "Y"}, {" LOG ", "X.ASC", false, "Y"},
      {"NOLOG", "X.ASC", false, "N"}, {"", "X.ASC", false, "N"},    {"Y", "X.ASC", false, "N"},
      {"x", "LOG", true, "Y"},        {"x", "nolog", true, "N"},    {"x", "Log", true, "Y"},
      {"x", "LOGS", false, "N"},
      // A current file whose plain bulletin is named LOG: line 4 says which layout.
      {"LOG", "LOG", false, "Y"},     {"nolog", "NOLOG", false, "N"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line4 + " / " + k.line7);
    std::vector<std::string> lines = Fixture("LETRTIDE.CFG");
    lines[3] = k.line4;
    lines[6] = k.line7;
    SetupFields f = ReadSetupFields(lines);
    EXPECT_EQ(f[3], k.field4);
    // The older layout moves line 10 (here "WCNODEID") into field 5.
    EXPECT_EQ(f[4], k.older ? "WCNODEID" : "Wildcat");
  }
}

TEST(SetupFields, ShortFilesAndLongLines) {
  // Missing lines become blank fields, except field 4: without the word LOG it is "N".
  EXPECT_EQ(ReadSetupFields({}),
            SetupFields({"", "", "", "N", "", "", "", "", "", "", "", "", ""}));

  std::vector<std::string> lines = {std::string(81, 'A') + "B", "Mara Quill", "Y", "LOG"};
  SetupFields f = ReadSetupFields(lines);
  EXPECT_EQ(f[0], std::string(80, 'A'));
  EXPECT_EQ(f[1], "Mara Quill");
  EXPECT_EQ(f[3], "Y");
  for (std::size_t n = 4; n < kConfigLines; ++n) EXPECT_EQ(f[n], "") << "field " << n + 1;
}

TEST(SetupFields, WritesTrimmedLinesAndTheLogWord) {
  // Blanks around a field are trimmed on writing, but the log field is compared with a capital Y:
  // "y" is written as NOLOG, and " Y " further down as LOG.
  SetupFields f = {"  Harbor Light BBS ",
                   "Mara Quill",
                   "N",
                   "y",
                   "",
                   "DOOR.SYS",
                   "",
                   "",
                   "",
                   "",
                   "",
                   " 3",
                   "20 "};
  EXPECT_EQ(WriteConfigText(f),
            "Harbor Light BBS\r\nMara Quill\r\nN\r\nNOLOG\r\n\r\nDOOR.SYS\r\n\r\n\r\n\r\n\r\n"
            "\r\n3\r\n20\r\n");
  f[3] = " Y ";
  EXPECT_NE(WriteConfigText(f).find("\r\nN\r\nLOG\r\n"), std::string::npos);
}

}  // namespace
}  // namespace lt::common
