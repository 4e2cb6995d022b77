// The after-edit rules of the form's fields.

#include "setup/presets.h"

#include <gtest/gtest.h>

namespace lt::setup {
namespace {

// Applies the after-edit rules straight to a set of form fields, without a screen. Fields are
// reached by index: 4 is the board type, 5 the drop file, 6 and 7 the plain and ANSI bulletins, 9
// the node variable. This helper puts old values in 5 and 9, so a rule that leaves a field alone
// can be told from one that fills it in.
common::SetupFields WithBbsType(const std::string& type) {
  common::SetupFields f{};
  f[4] = type;
  f[5] = "OLD.DRP";
  f[9] = "OLDVAR";
  return f;
}

TEST(BbsTypePreset, NumbersOneToEighteenFillInTypeDropFileAndNodeVariable) {
  struct Row {
    std::string typed, type, drop, variable;
  };
  // OLDVAR in the last column means the preset leaves the node variable as it was. Blanks around
  // the number and a leading zero are accepted.
  const Row rows[] = {
      {"1", "Wildcat", "DOOR.SYS", "WCNODEID"},
      {"2", "Wildcat", "CALLINFO.BBS", "OLDVAR"},
      {"3", "PCBoard", "DOOR.SYS", "PCBNODE"},
      {" 5 ", "Spitfire", "SFDOORS.DAT", "OLDVAR"},
      {"7", "Remote Access", "DORINFO1.DEF", "OLDVAR"},
      {"09", "T.A.G.", "DORINFO1.DEF", "OLDVAR"},
      {"10", "WWIV", "CHAIN.TXT", "OLDVAR"},
      {"18", "Renegade", "DOOR.SYS", "OLDVAR"},
  };
  for (const Row& r : rows) {
    common::SetupFields f = WithBbsType(r.typed);
    EXPECT_TRUE(ApplyBbsTypePreset(f)) << r.typed;
    EXPECT_EQ(f[4], r.type) << r.typed;
    EXPECT_EQ(f[5], r.drop) << r.typed;
    EXPECT_EQ(f[9], r.variable) << r.typed;
  }
}

TEST(BbsTypePreset, AnythingElseStaysAsTyped) {
  // The whole text has to be a number from 1 to 18: 0 and 19 lie just outside, and "3x" does not
  // count as 3.
  for (const std::string typed : {"19", "0", "-3", "Wildcat", "3x", "2nd Avenue", "", "1.5"}) {
    common::SetupFields f = WithBbsType(typed);
    EXPECT_FALSE(ApplyBbsTypePreset(f)) << typed;
    EXPECT_EQ(f[4], typed);
    EXPECT_EQ(f[5], "OLD.DRP");
    EXPECT_EQ(f[9], "OLDVAR");
  }
  common::SetupFields padded = WithBbsType("  My Board  ");
  ApplyBbsTypePreset(padded);
  EXPECT_EQ(padded[4], "My Board");  // trimmed all the same
}

TEST(DropFilePreset, FirstDigitOneToSixNamesTheFile) {
  // Unlike the board type, only the first character counts, so "4XY" acts as 4.
  const std::pair<std::string, std::string> rows[] = {
      {"1", "DOOR.SYS"},
      {"2", "CALLINFO.BBS"},
      {"3", "SFDOORS.DAT"},
      {"4", "DORINFO1.DEF"},
      {"5", "CHAIN.TXT"},
      {"4XY", "DORINFO1.DEF"},
      {"6", "DOOR32.SYS"},
      {"7", "7"},
      {"0", "0"},
      {"DOOR.SYS", "DOOR.SYS"},
      {"", ""},
  };
  for (const auto& [typed, want] : rows) {
    common::SetupFields f{};
    f[5] = typed;
    ApplyDropFilePreset(f);
    EXPECT_EQ(f[5], want) << typed;
  }
  EXPECT_TRUE(IsDoor32DropFile("DOOR32.SYS"));
  EXPECT_TRUE(IsDoor32DropFile("door32.sys"));
  EXPECT_FALSE(IsDoor32DropFile("DOOR.SYS"));
  EXPECT_TRUE(IsDorinfoDropFile("DORINFO1.DEF"));
  EXPECT_TRUE(IsDorinfoDropFile("DORINFO3.DEF"));
  // Shorter than the fixed part of the name, so the check has to cope with text that ends early.
  EXPECT_FALSE(IsDorinfoDropFile("DORINF"));
  EXPECT_FALSE(IsDorinfoDropFile("DOOR.SYS"));
}

TEST(AnsiBulletin, SuggestedFromThePlainOneUpToItsFirstDot) {
  common::SetupFields f{};
  f[6] = "C:\\BBS\\LT.TXT";
  EXPECT_TRUE(SuggestAnsiBulletin(f));
  EXPECT_EQ(f[7], "C:\\BBS\\LT.");

  f[7] = "KEEP.ANS";
  EXPECT_FALSE(SuggestAnsiBulletin(f));
  EXPECT_EQ(f[7], "KEEP.ANS");

  // A Linux path: the file name's dot, not a directory's.
  f[6] = "/SRV/BBS-3.22/LTBULL.TXT";
  f[7] = "";
  EXPECT_TRUE(SuggestAnsiBulletin(f));
  EXPECT_EQ(f[7], "/SRV/BBS-3.22/LTBULL.");

  for (const std::string plain : {"A.B", "NODOT", "", "/SRV/BBS.D/LTBULL"}) {
    f[6] = plain;
    f[7] = "  ";
    EXPECT_FALSE(SuggestAnsiBulletin(f)) << plain;
    EXPECT_EQ(f[7], "  ");
  }
}

TEST(NodeTableDirectory, TrimmedCutBeforeTheTableNameAndEndingInItsSeparator) {
  const std::pair<std::string, std::string> rows[] = {
      {"C:\\BBS\\DOORINFO.DAT", "C:\\BBS\\"},
      {"DOORINFO.DAT", ""},
      {"", ""},
      {"   ", ""},
      {" C:\\BBS ", "C:\\BBS\\"},
      {"C:\\BBS\\", "C:\\BBS\\"},
      {"/SRV/BBS/", "/SRV/BBS/"},
      // A Linux path ends in "/", a DOS path in "\".
      {"/SRV/BBS", "/SRV/BBS/"},
      {"NODES", "NODES/"},
      {"C:BBS", "C:BBS\\"},
  };
  for (const auto& [typed, want] : rows) EXPECT_EQ(NodeTableDirectory(typed), want) << typed;
}

TEST(DropDirectory, SuggestionsAndFinishing) {
  EXPECT_EQ(SuggestedDropDirectory("Wildcat", 7), "C:\\WC30\\WCWORK\\NODE7\\");
  EXPECT_EQ(SuggestedDropDirectory("PCBoard", 12), "C:\\PCB\\NODE12\\");
  EXPECT_EQ(SuggestedDropDirectory("WILDCAT", 7), "");
  EXPECT_EQ(SuggestedDropDirectory("GAP", 7), "");

  EXPECT_EQ(FinishDropDirectory("  c:\\bbs\\node3  "), "C:\\BBS\\NODE3\\");
  EXPECT_EQ(FinishDropDirectory("C:\\BBS\\"), "C:\\BBS\\");
  EXPECT_EQ(FinishDropDirectory("    "), "");
  EXPECT_EQ(FinishDropDirectory("/bbs/node3"), "/BBS/NODE3/");
}

}  // namespace
}  // namespace lt::setup
