#include "doorkit/drop_file.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/files/files.h"

namespace lt::doorkit {
namespace {

// LT_FIXTURES_DIR has to come from the build as a string, without a closing slash.
std::string FixtureText(const std::string& name) {
  return platform::File::Open(std::string(LT_FIXTURES_DIR) + "/" + name, platform::OpenMode::kRead)
      .ReadAll();
}

// The list is returned by value, so a test may overwrite entries freely. Line n of a drop file is
// at index n - 1.
std::vector<std::string> FixtureLines(const std::string& name) {
  return TakeDropLines(FixtureText(name));
}

// The tables fill this by position, so reordering the members would silently change what the rows
// mean wherever the types still convert.
struct Expected {
  std::string user;
  int minutes;
  int display_mode;
  bool local;
  std::string speed;
};

void ExpectInfo(const DropInfo& info, const Expected& e) {
  EXPECT_TRUE(info.recognised);
  EXPECT_EQ(info.caller.UserName, e.user);
  EXPECT_EQ(info.Minutes, e.minutes);
  EXPECT_EQ(info.DisplayMode, e.display_mode);
  EXPECT_EQ(info.LocalMode, e.local);
  EXPECT_EQ(info.caller.ConnectSpeed, e.speed);
  EXPECT_FALSE(info.speed_line_failed);
}

// Each fixture as the board wrote it, with and without ALIAS.
TEST(DropFile, ReadsTheFixturesOfEachLayout) {
  struct Case {
    const char* file;
    // Differs from the sample's own name in some rows: the DORINFO1.DEF sample read as
    // DORINFO3.DEF shows that the name selects the layout while the content comes from the lines
    // passed in.
    const char* configured;  // the drop-file name of the configuration
    bool alias;
    Expected expected;
  };
  const std::vector<Case> cases = {
      {"DOOR.SYS", "DOOR.SYS", false, {"Kim Tallow", 120, 1, false, "38400"}},
      {"DOOR.SYS", "DOOR.SYS", true, {"Tideline", 120, 1, false, "38400"}},
      {"DOOR31.SYS", "DOOR.SYS", false, {"MARA QUILL", 45, 0, true, "Local"}},
      // No line 36 in the older form: ALIAS falls back on line 10.
      {"DOOR31.SYS", "DOOR.SYS", true, {"MARA QUILL", 45, 0, true, "Local"}},
      {"linux/door.sys", "door.sys", false, {"tideline", 256, 1, false, "57600"}},
      {"linux/door.sys", "Door.Sys", true, {"Tide Rider", 256, 1, false, "57600"}},
      {"CHAIN.TXT", "CHAIN.TXT", false, {"Kim Tallow", 60, 1, false, "38400"}},
      {"CHAIN.TXT", "chain.txt", true, {"Tideline", 60, 1, false, "38400"}},
      {"DORINFO1.DEF", "DORINFO1.DEF", false, {"KIM TALLOW", 45, 1, false, "38400"}},
      {"DORINFO1.DEF", "DORINFO3.DEF", true, {"KIM TALLOW", 45, 1, false, "38400"}},
      {"SFDOORS.DAT", "SFDOORS.DAT", false, {"Kim Tallow", 52, 1, false, "19200"}},
      {"CALLINFO.BBS", "callinfo.bbs", false, {"KIM TALLOW", 37, 1, false, "9600"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.file) + " as " + k.configured + (k.alias ? " ALIAS" : ""));
    ExpectInfo(ReadDropFile(k.configured, FixtureLines(k.file), k.alias), k.expected);
  }
}

// A fixture with some lines replaced, and what the reader makes of it.
TEST(DropFile, TreatsEachLine) {
  // Matching differs by layout. DOOR.SYS shows graphics for an exact GR, so "gr" or "GR " gives
  // mode 0, whereas DORINFO1.DEF turns them off for an exact 0, so "0 " still gives mode 1. The
  // local tests are as strict: "COM0: " with a trailing blank is not local in DOOR.SYS, nor is a
  // lower-case kb in CHAIN.TXT, where it simply becomes the speed text.
  struct Case {
    const char* file;
    // An alias line that is empty or all blanks falls back on the ordinary name. Otherwise its
    // blanks are kept, as " Tide " shows.
    bool alias;
    // Line numbers here count from 1, as in the layout descriptions, and each is paired with its
    // replacement text.
    std::vector<std::pair<int, std::string>> lines;
    Expected expected;
  };
  const std::vector<Case> cases = {
      // DOOR.SYS
      {"DOOR.SYS", false, {{20, "GR "}}, {"Kim Tallow", 120, 0, false, "38400"}},
      {"DOOR.SYS", false, {{20, "gr"}}, {"Kim Tallow", 120, 0, false, "38400"}},
      {"DOOR.SYS", false, {{20, "NG"}}, {"Kim Tallow", 120, 0, false, "38400"}},
      {"DOOR.SYS", false, {{1, "COM0:"}}, {"Kim Tallow", 120, 1, true, "Local"}},
      {"DOOR.SYS", false, {{1, "COM0: "}}, {"Kim Tallow", 120, 1, false, "38400"}},
      {"DOOR.SYS", false, {{1, "COM1:"}, {2, "  2400  "}}, {"Kim Tallow", 120, 1, false, "2400"}},
      {"DOOR.SYS", false, {{19, "45.5"}}, {"Kim Tallow", 46, 1, false, "38400"}},
      {"DOOR.SYS", false, {{19, "99999"}}, {"Kim Tallow", 32767, 1, false, "38400"}},
      {"DOOR.SYS", false, {{19, "none"}}, {"Kim Tallow", 0, 1, false, "38400"}},
      {"DOOR.SYS", true, {{36, "   "}}, {"Kim Tallow", 120, 1, false, "38400"}},
      {"DOOR.SYS", true, {{36, " Tide "}}, {" Tide ", 120, 1, false, "38400"}},
      {"DOOR.SYS", false, {{10, "  Kim Tallow  "}}, {"  Kim Tallow  ", 120, 1, false, "38400"}},
      // CHAIN.TXT: seconds to whole minutes, truncated
      {"CHAIN.TXT", false, {{16, "3599"}}, {"Kim Tallow", 59, 1, false, "38400"}},
      {"CHAIN.TXT", false, {{16, "59"}}, {"Kim Tallow", 0, 1, false, "38400"}},
      {"CHAIN.TXT", false, {{16, "3659.990"}}, {"Kim Tallow", 60, 1, false, "38400"}},
      {"CHAIN.TXT", false, {{16, "1E9"}}, {"Kim Tallow", 32767, 1, false, "38400"}},
      {"CHAIN.TXT", true, {{2, ""}}, {"Kim Tallow", 60, 1, false, "38400"}},
      {"CHAIN.TXT", true, {{2, "  "}}, {"Kim Tallow", 60, 1, false, "38400"}},
      {"CHAIN.TXT", false, {{14, "0"}}, {"Kim Tallow", 60, 0, false, "38400"}},
      {"CHAIN.TXT", false, {{14, " 1"}}, {"Kim Tallow", 60, 1, false, "38400"}},
      {"CHAIN.TXT", false, {{20, "KB"}}, {"Kim Tallow", 60, 1, true, "Local"}},
      {"CHAIN.TXT", false, {{20, "kb"}}, {"Kim Tallow", 60, 1, false, "kb"}},
      {"CHAIN.TXT", false, {{20, " 14400 "}}, {"Kim Tallow", 60, 1, false, "14400"}},
      // DORINFO1.DEF
      {"DORINFO1.DEF",
       false,
       {{7, " JOHN"}, {8, "DOE "}, {5, "2400 BAUD,N,8,1"}},
       {"JOHN DOE", 45, 1, false, "2400"}},
      {"DORINFO1.DEF", false, {{8, ""}}, {"KIM ", 45, 1, false, "38400"}},
      {"DORINFO1.DEF", false, {{5, " 9600 BAUD"}}, {"KIM TALLOW", 45, 1, false, ""}},
      {"DORINFO1.DEF", false, {{10, "0"}}, {"KIM TALLOW", 45, 0, false, "38400"}},
      {"DORINFO1.DEF", false, {{10, "2"}}, {"KIM TALLOW", 45, 1, false, "38400"}},
      {"DORINFO1.DEF", false, {{10, "0 "}}, {"KIM TALLOW", 45, 1, false, "38400"}},
      {"DORINFO1.DEF", false, {{4, "COM0"}, {5, "0"}}, {"KIM TALLOW", 45, 1, true, "Local"}},
      // SFDOORS.DAT
      {"SFDOORS.DAT", false, {{10, " true"}}, {"Kim Tallow", 52, 1, false, "19200"}},
      {"SFDOORS.DAT", false, {{10, "FALSE"}}, {"Kim Tallow", 52, 0, false, "19200"}},
      {"SFDOORS.DAT", false, {{5, "0"}}, {"Kim Tallow", 52, 1, true, "Local"}},
      {"SFDOORS.DAT", false, {{5, " 2400 "}}, {"Kim Tallow", 52, 1, false, "2400"}},
      {"SFDOORS.DAT", false, {{5, "Local"}}, {"Kim Tallow", 52, 1, true, "Local"}},
      // CALLINFO.BBS speed codes and the local test
      {"CALLINFO.BBS", false, {{2, "0"}}, {"KIM TALLOW", 37, 1, false, "2400"}},
      {"CALLINFO.BBS", false, {{2, "1"}}, {"KIM TALLOW", 37, 1, false, "300"}},
      {"CALLINFO.BBS", false, {{2, "2"}}, {"KIM TALLOW", 37, 1, false, "1200"}},
      {"CALLINFO.BBS", false, {{2, "4"}}, {"KIM TALLOW", 37, 1, false, "19200"}},
      {"CALLINFO.BBS", false, {{2, "5"}}, {"KIM TALLOW", 37, 1, false, "LOCAL"}},
      {"CALLINFO.BBS", false, {{2, "6"}}, {"KIM TALLOW", 37, 1, false, "38400"}},
      {"CALLINFO.BBS", false, {{2, "7"}}, {"KIM TALLOW", 37, 1, false, "57400"}},
      {"CALLINFO.BBS", false, {{2, "8"}}, {"KIM TALLOW", 37, 1, false, ""}},
      {"CALLINFO.BBS", false, {{2, "-1"}}, {"KIM TALLOW", 37, 1, false, ""}},
      {"CALLINFO.BBS", false, {{2, "99999999999"}}, {"KIM TALLOW", 37, 1, false, ""}},
      {"CALLINFO.BBS", false, {{6, "MONO"}}, {"KIM TALLOW", 37, 0, false, "9600"}},
      {"CALLINFO.BBS", false, {{6, "color"}}, {"KIM TALLOW", 37, 0, false, "9600"}},
      {"CALLINFO.BBS", false, {{28, "LOCAL"}}, {"KIM TALLOW", 37, 1, true, "Local"}},
  };
  for (const Case& k : cases) {
    std::vector<std::string> lines = FixtureLines(k.file);
    std::string trace = k.file;
    for (const auto& [n, text] : k.lines) {
      // The checked access makes a wrong line number in the table throw instead of writing outside
      // the list; even 0 wraps to a huge index and is caught.
      lines.at(static_cast<std::size_t>(n) - 1) = text;
      trace += " line " + std::to_string(n) + "=\"" + text + "\"";
    }
    SCOPED_TRACE(trace + (k.alias ? " ALIAS" : ""));
    ExpectInfo(ReadDropFile(k.file, lines, k.alias), k.expected);
  }
}

// A file that says local keeps the speed of its speed line apart, for a
// board that carries the caller's line on standard I/O; 0 is no speed.
TEST(DropFile, KeepsTheSpeedOfAFileThatSaysLocal) {
  const std::vector<std::string> door32 = {"0",  "-1", "115200", "Harbor Light", "17", "Kim Tallow",
                                           "KT", "30", "45", "1", "1"};
  struct Case {
    const char* what;
    DropLayout layout;
    std::vector<std::string> lines;
    std::pair<int, std::string> replaced;
    std::string carried;
  };
  const std::vector<Case> cases = {
      {"DOOR32.SYS comm type 0", DropLayout::kDoor32Sys, door32, {3, " 115200 "}, "115200"},
      {"DOOR32.SYS speed 0", DropLayout::kDoor32Sys, door32, {3, "0"}, ""},
      {"DOOR.SYS COM0:", DropLayout::kDoorSys, FixtureLines("DOOR.SYS"), {1, "COM0:"}, "38400"},
      {"DOOR.SYS COM0: speed 0", DropLayout::kDoorSys, FixtureLines("DOOR31.SYS"), {2, "0"}, ""},
      {"DOOR.SYS COM1:", DropLayout::kDoorSys, FixtureLines("DOOR.SYS"), {1, "COM1:"}, ""},
      {"CHAIN.TXT KB", DropLayout::kChainTxt, FixtureLines("CHAIN.TXT"), {20, "KB"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = c.lines;
    lines[static_cast<std::size_t>(c.replaced.first) - 1] = c.replaced.second;
    const DropInfo info = ReadDropFile(c.layout, lines, false);
    EXPECT_TRUE(info.fault.empty()) << info.fault;
    EXPECT_EQ(info.carried_speed, c.carried);
    EXPECT_EQ(info.LocalMode, info.caller.ConnectSpeed == "Local");
  }
}

TEST(DropFile, DorInfoSpeedLineWithoutBlank) {
  struct Case {
    std::string line5;
    bool fails;
    std::string speed;
  };
  for (const Case& k : {Case{"57600", false, "57600"}, Case{"38400", false, "38400"},
                        Case{"FAST", true, ""}, Case{"57600,N,8,1", true, ""},
                        Case{"", true, ""}, Case{"-1", true, ""}}) {
    SCOPED_TRACE(k.line5);
    std::vector<std::string> lines = FixtureLines("DORINFO1.DEF");
    lines[4] = k.line5;
    DropInfo info = ReadDropFile("DORINFO1.DEF", lines, false);
    EXPECT_TRUE(info.recognised);
    EXPECT_EQ(info.speed_line_failed, k.fails);
    // The minutes are known before a failure, so start-up fails at stage 8.
    EXPECT_EQ(info.Minutes, 45);
    EXPECT_EQ(info.caller.ConnectSpeed, k.speed);

    lines[3] = "COM0";  // at the local console line 5 is never looked at
    EXPECT_FALSE(ReadDropFile("DORINFO1.DEF", lines, false).speed_line_failed);
  }
}

TEST(DropFile, ShortAndEmptyFilesReadAsEmptyLines) {
  struct Case {
    const char* name;
    Expected expected;
    bool speed_line_failed;
  };
  const std::vector<Case> cases = {
      {"DOOR.SYS", {"", 0, 0, false, ""}, false},
      {"CHAIN.TXT", {"", 0, 0, false, ""}, false},
      {"SFDOORS.DAT", {"", 0, 0, true, "Local"}, false},
      {"CALLINFO.BBS", {"", 0, 0, false, "2400"}, false},
      {"DORINFO1.DEF", {" ", 0, 1, false, ""}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    for (bool alias : {false, true}) {
      DropInfo info = ReadDropFile(k.name, TakeDropLines(""), alias);
      EXPECT_TRUE(info.recognised);
      EXPECT_EQ(info.caller.UserName, k.expected.user);
      EXPECT_EQ(info.Minutes, k.expected.minutes);
      EXPECT_EQ(info.DisplayMode, k.expected.display_mode);
      EXPECT_EQ(info.LocalMode, k.expected.local);
      EXPECT_EQ(info.caller.ConnectSpeed, k.expected.speed);
      EXPECT_EQ(info.speed_line_failed, k.speed_line_failed);
    }
  }
  // A DOOR.SYS cut after line 19: minutes known, no graphics.
  std::vector<std::string> lines = FixtureLines("DOOR.SYS");
  lines.resize(19);
  ExpectInfo(ReadDropFile("DOOR.SYS", lines, true), {"Kim Tallow", 120, 0, false, "38400"});
}

TEST(DropFile, RecognisesNamesAsConfigured) {
  struct Case {
    const char* name;
    DropLayout layout;
  };
  for (const Case& k :
       {Case{"DOOR.SYS", DropLayout::kDoorSys}, Case{"door.sys", DropLayout::kDoorSys},
        Case{"CALLINFO.BBS", DropLayout::kCallInfo}, Case{"SfDoors.Dat", DropLayout::kSfDoors},
        Case{"chain.txt", DropLayout::kChainTxt}, Case{"DORINFO1.DEF", DropLayout::kDorInfo},
        Case{"DORINFO", DropLayout::kDorInfo}, Case{"DORINFOx.txt", DropLayout::kDorInfo},
        Case{"dorinfo1.def", DropLayout::kUnknown}, Case{"DorInfo1.Def", DropLayout::kUnknown},
        Case{"DORINF", DropLayout::kUnknown}, Case{"DOOR.SYS ", DropLayout::kUnknown},
        Case{"EXITINFO.BBS", DropLayout::kUnknown}, Case{"", DropLayout::kUnknown}}) {
    EXPECT_EQ(DropLayoutOf(k.name), k.layout) << "\"" << k.name << "\"";
  }
  DropInfo unknown = ReadDropFile("dorinfo1.def", FixtureLines("DORINFO1.DEF"), false);
  EXPECT_FALSE(unknown.recognised);
  EXPECT_EQ(unknown.caller.UserName, "");
}

// A drop file named on the command line goes by its file name in any case.
TEST(DropFile, LayoutOfANamedFile) {
  struct Case {
    const char* path;
    DropLayout layout;
  };
  // Only what follows the last slash or backslash counts, so a directory called door.sys has no
  // effect and a path ending in a slash is unknown. Here DORINFO may be in any case, but just
  // digits or nothing may stand between it and .DEF: DORINFO12.DEF passes and DORINFOx.DEF does
  // not.
  for (const Case& k : {Case{"/bbs/drop/node2/door.sys", DropLayout::kDoorSys},
                        Case{"C:\\BBS\\NODE2\\DOOR.SYS", DropLayout::kDoorSys},
                        Case{"CHAIN.TXT", DropLayout::kChainTxt},
                        Case{"/x/SfDoors.Dat", DropLayout::kSfDoors},
                        Case{"/x/callinfo.bbs", DropLayout::kCallInfo},
                        Case{"/x/dorinfo1.def", DropLayout::kDorInfo},
                        Case{"/x/DORINFO12.DEF", DropLayout::kDorInfo},
                        Case{"/x/DORINFO.DEF", DropLayout::kDorInfo},
                        Case{"/x/DORINFOx.DEF", DropLayout::kUnknown},
                        Case{"/x/DORINFO1.TXT", DropLayout::kUnknown},
                        Case{"/door.sys/USERINFO.TXT", DropLayout::kUnknown},
                        Case{"/x/", DropLayout::kUnknown}, Case{"", DropLayout::kUnknown}}) {
    EXPECT_EQ(DropLayoutOfFile(k.path), k.layout) << "\"" << k.path << "\"";
  }
}

TEST(DropFile, NodeNumberField) {
  std::vector<std::string> lines = FixtureLines("DOOR.SYS");
  lines[3] = " 7 ";
  EXPECT_EQ(DropNodeNumber(DropLayout::kDoorSys, lines), "7");
  EXPECT_EQ(DropNodeNumber(DropLayout::kDoorSys, {"COM1:"}), "");  // a short file
  std::vector<std::string> door32(11, "0");
  door32[10] = "12";
  EXPECT_EQ(DropNodeNumber(DropLayout::kDoor32Sys, door32), "12");
  EXPECT_EQ(DropNodeNumber(DropLayout::kChainTxt, FixtureLines("CHAIN.TXT")), "");
  EXPECT_EQ(DropNodeNumber(DropLayout::kDorInfo, FixtureLines("DORINFO1.DEF")), "");
}

TEST(DropFile, TakesAtMostSixtyLines) {
  std::string text;
  for (int n = 1; n <= 61; ++n) text += "line " + std::to_string(n) + "\r\n";
  std::vector<std::string> lines = TakeDropLines(text);
  ASSERT_EQ(lines.size(), 60u);
  EXPECT_EQ(lines.front(), "line 1");
  EXPECT_EQ(lines.back(), "line 60");

  // Exactly 60 lines are read whole, the last one without a line end too.
  text.resize(text.find("line 60") + 7);
  lines = TakeDropLines(text);
  ASSERT_EQ(lines.size(), 60u);
  EXPECT_EQ(lines.back(), "line 60");

  // Mixed line ends, an empty line, and a huge line after the 60th.
  std::string mixed = "a\rb\n\nd\r\n";
  EXPECT_EQ(TakeDropLines(mixed), (std::vector<std::string>{"a", "b", "", "d"}));
  std::string many(100, '\n');
  many += std::string(1 << 20, 'x');
  EXPECT_EQ(TakeDropLines(many), std::vector<std::string>(60, ""));

  // A list of more than 60 lines handed to a reader: line 61 on is not read.
  std::vector<std::string> long_list(70, "x");
  long_list[1] = "Caller";
  EXPECT_EQ(ReadDropFile("SFDOORS.DAT", long_list, false).caller.UserName, "Caller");
}

TEST(DropFile, BinaryAndHugeLinesDoNotHurt) {
  std::vector<std::string> lines = FixtureLines("DOOR.SYS");
  const std::string binary("\0\xff\x1b[2J\x1a", 7);
  lines[9] = binary + std::string(1 << 20, 'N');
  lines[18] = binary;
  lines[19] = binary;
  lines[1] = std::string(1 << 20, ' ') + "9600" + std::string(1 << 20, ' ');
  DropInfo info = ReadDropFile("DOOR.SYS", lines, false);
  EXPECT_EQ(info.caller.UserName, lines[9]);
  EXPECT_EQ(info.Minutes, 0);
  EXPECT_EQ(info.DisplayMode, 0);
  EXPECT_EQ(info.caller.ConnectSpeed, "9600");
}

}  // namespace
}  // namespace lt::doorkit
