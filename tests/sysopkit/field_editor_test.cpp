// The one-line field editor on a memory screen, driven by scripted keys.

#include "sysopkit/field_editor.h"

#include <gtest/gtest.h>

#include "tests/support/full_screen_harness.h"

namespace lt::sysopkit {
namespace {

using test::keys::kAltC;
using test::keys::kAltR;
using test::keys::kBackspace;
using test::keys::kDel;
using test::keys::kEnd;
using test::keys::kEnter;
using test::keys::kEsc;
using test::keys::kF1;
using test::keys::kHome;
using test::keys::kIns;
using test::keys::kLeft;
using test::keys::kRight;
using test::keys::kUp;

constexpr int kRow = 5, kCol = 28;

struct Case {
  const char* name;
  std::string text;
  std::vector<std::string> keys;
  bool digits = false;
  bool upper = false;
  std::string want_text;
  int want_length;
  int want_key;
};

class EditCases : public ::testing::TestWithParam<Case> {};

TEST_P(EditCases, EditsTheFieldOnTheScreen) {
  const Case& c = GetParam();
  test::SetupRig rig;
  for (const auto& k : c.keys) rig.keyboard.Press(k);
  FieldEditor editor(rig.console);
  int length = -1;
  int key = 0;
  const std::string got = editor.Edit(
      c.text, length, key, FieldStyle{c.digits, c.upper, 0x0F, kEditingColour, kRow, kCol});
  EXPECT_EQ(got, c.want_text);
  EXPECT_EQ(length, c.want_length);
  EXPECT_EQ(key, c.want_key);
  EXPECT_EQ(rig.keyboard.Left(), 0u);
  // What is returned is what the screen shows, in the normal colour again.
  EXPECT_EQ(rig.Text(kRow, kCol, static_cast<int>(c.want_text.size())), c.want_text);
  for (int i = 0; i < static_cast<int>(c.want_text.size()); ++i)
    EXPECT_EQ(rig.Attr(kRow, kCol + i), 0x0F);
}

const std::string kB = kBackspace;

INSTANTIATE_TEST_SUITE_P(
    Rules, EditCases,
    ::testing::Values(
        Case{"OverwriteAndEnter", "abc  ", {"X", kEnter}, false, false, "Xbc  ", 3, 13},
        Case{"InsKeyInserts", "abcd ", {kIns, "X", kEnter}, false, false, "Xabcd", 5, 13},
        Case{"InsertDropsTheLastCell",
             "abcde",
             {kIns, "X", "Y", kEnter},
             false,
             false,
             "XYabc",
             5,
             13},
        Case{"TypingIntoLastCellEndsWithItsCode",
             "   ",
             {"a", "b", "c"},
             false,
             false,
             "abc",
             3,
             'c'},
        Case{"UpperCaseDrawsAndTypesCapitals",
             "ab  ",
             {kRight, kRight, "x", kEnter},
             false,
             true,
             "ABX ",
             3,
             13},
        Case{"DigitsOnlyIgnoresOtherKeys",
             "     ",
             {"a", "1", "z", "E", "-", "+", kEnter},
             true,
             false,
             "1E-+ ",
             4,
             13},
        Case{"DigitsOnlyTakesDotAndSmallE", "   ", {".", "e", "9"}, true, false, ".e9", 3, '9'},
        Case{"BackspaceInFirstCellEnds", "abc", {kB}, false, false, "abc", 3, 8},
        Case{"BackspaceDeletesLeft",
             "abcd",
             {kRight, kRight, kB, kEnter},
             false,
             false,
             "acd ",
             3,
             13},
        Case{"DelDeletesUnderCursor", "abcd", {kRight, kDel, kEnter}, false, false, "acd ", 3, 13},
        Case{"LeftInFirstCellEnds", "ab", {kLeft}, false, false, "ab", 2, -75},
        Case{"RightInLastCellEnds", "ab", {kRight, kRight}, false, false, "ab", 2, -77},
        Case{"LeftMovesBack",
             "abc",
             {kRight, kRight, kLeft, "X", kEnter},
             false,
             false,
             "aXc",
             3,
             13},
        Case{"EndGoesPastLastNonBlank", "ab   ", {kEnd, "X", kEnter}, false, false, "abX  ", 3, 13},
        Case{"EndOnFullFieldIsLastCell", "abc", {kEnd, "X"}, false, false, "abX", 3, 'X'},
        Case{"EndOnBlankFieldIsFirstCell", "   ", {kEnd, "X", kEnter}, false, false, "X  ", 1, 13},
        Case{
            "HomeGoesToFirstCell", "abc ", {kEnd, kHome, "X", kEnter}, false, false, "Xbc ", 3, 13},
        Case{"AltCBlanksTheField", "abc", {kRight, kAltC, "x", kEnter}, false, false, "x  ", 1, 13},
        Case{"AltRRestoresKeepingTheCursor",
             "abc",
             {"x", "y", kAltR, "z"},
             false,
             false,
             "abz",
             3,
             'z'},
        Case{"AltRRestoresUpperCasedStart",
             "ab ",
             {kAltC, kAltR, kEnter},
             false,
             true,
             "AB ",
             2,
             13},
        Case{"EscEnds", "ab", {kEsc}, false, false, "ab", 2, 27},
        Case{"OtherControlCharacterEnds", "ab", {test::keys::kCtrlA}, false, false, "ab", 2, 1},
        Case{"ExtendedKeyEndsNegative", "ab", {kF1}, false, false, "ab", 2, -59},
        Case{"UpEnds", "ab", {kUp}, false, false, "ab", 2, -72}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FieldEditor, InsertModeFollowsTheCursorShapeAndTheShapeComesBack) {
  test::SetupRig rig;
  FieldEditor editor(rig.console);
  std::vector<platform::CursorShape> shapes;
  std::vector<std::uint8_t> attrs;
  rig.keyboard.before_key = [&] {
    shapes.push_back(rig.screen.Shape());
    attrs.push_back(rig.Attr(kRow, kCol));
  };

  // A tall cursor at the start: insert mode (half-height block) until Ins,
  // then overwrite (underline).
  rig.screen.SetShape({0, 7});
  rig.keyboard.Press({"X", kIns, "Y", kEnter});
  int length = 0, key = 0;
  EXPECT_EQ(
      editor.Edit("abc ", length, key, FieldStyle{false, false, 0x4F, kEditingColour, kRow, kCol}),
      "XYbc");
  ASSERT_EQ(shapes.size(), 4u);
  EXPECT_EQ(shapes[0], (platform::CursorShape{4, 7}));
  EXPECT_EQ(shapes[2], (platform::CursorShape{6, 7}));
  EXPECT_EQ(attrs[0], kEditingColour);
  EXPECT_EQ(rig.screen.Shape(), (platform::CursorShape{0, 7}));
  EXPECT_EQ(rig.Attr(kRow, kCol), 0x4F);

  // The usual underline: overwrite mode.
  shapes.clear();
  rig.screen.SetShape({6, 7});
  rig.keyboard.Press({"Z", kEnter});
  EXPECT_EQ(
      editor.Edit("abc ", length, key, FieldStyle{false, false, 0x0F, kEditingColour, kRow, kCol}),
      "Zbc ");
  EXPECT_EQ(shapes[0], (platform::CursorShape{6, 7}));
}

TEST(FieldEditor, ResumeStartsWhereTheLastEditingEnded) {
  test::SetupRig rig;
  FieldEditor editor(rig.console);
  int length = 0, key = 0;
  rig.keyboard.Press({kRight, kRight, kF1});
  editor.Edit("abcde", length, key, FieldStyle{false, false, 0x0F, kEditingColour, kRow, kCol});
  ASSERT_EQ(key, -59);
  EXPECT_EQ(editor.LastColumn(), kCol + 2);

  key = kResume;
  rig.keyboard.Press({"X", kEnter});
  EXPECT_EQ(
      editor.Edit("abcde", length, key, FieldStyle{false, false, 0x0F, kEditingColour, kRow, kCol}),
      "abXde");

  // Any other value (2 included) starts in the first cell; a resume column
  // beyond a shorter field is held inside it.
  for (int start : {2, 0, 13}) {
    key = start;
    rig.keyboard.Press({"Q", kEnter});
    EXPECT_EQ(editor.Edit("abcde", length, key,
                          FieldStyle{false, false, 0x0F, kEditingColour, kRow, kCol}),
              "Qbcde")
        << start;
  }
  rig.keyboard.Press({kEnd, kF1});
  editor.Edit("abcde", length, key, FieldStyle{false, false, 0x0F, kEditingColour, kRow, kCol});
  key = kResume;
  rig.keyboard.Press({"Z"});
  EXPECT_EQ(
      editor.Edit("ab", length, key, FieldStyle{false, false, 0x0F, kEditingColour, kRow, kCol}),
      "aZ");
  EXPECT_EQ(key, 'Z');
}

TEST(FieldEditor, NeverWritesPastTheFieldOrTheScreen) {
  test::SetupRig rig;
  FieldEditor editor(rig.console);
  rig.screen.PutText(kRow, kCol + 3, "!", 0x07);
  int length = 0, key = 0;
  rig.keyboard.Press({kIns, "X", "Y", "Z"});
  editor.Edit("ab ", length, key, FieldStyle{false, false, 0x0F, kEditingColour, kRow, kCol});
  EXPECT_EQ(rig.Text(kRow, kCol, 4), "XYZ!");
  EXPECT_EQ(key, 'Z');

  // A field that would reach past column 80 is cut there.
  rig.keyboard.Press({kEnd, "Q"});
  const std::string got =
      editor.Edit("abcdef", length, key, FieldStyle{false, false, 0x0F, kEditingColour, kRow, 77});
  EXPECT_EQ(got, "abcQ");
  EXPECT_EQ(key, 'Q');
}

// A bounded field (a path): a text of 8 shown in 4 cells.
struct BoundedCase {
  const char* name;
  std::string text;
  std::vector<std::string> keys;
  bool start_at_end;
  std::string want_text;
  int want_key;
  unsigned want_bells;
  std::string shown_editing;  // the 4 cells as the last key was awaited
};

TEST(FieldEditor, ABoundedFieldScrollsAndRefusesWhatWouldNotFit) {
  const BoundedCase cases[] = {
      // Typing runs on past the cells; the last character is never typed
      // over: the ninth is refused, the cursor after the text.
      {"TypingScrolls", "        ", {"a", "b", "c", "d", "e", "f", "g", "h", "i", kEnter}, false,
       "abcdefgh", 13, 1, "fgh "},
      {"InsertIntoAFullTextIsRefused", "abcdefgh", {kIns, "X", kRight, kEnter}, false, "abcdefgh",
       13, 1, "abcd"},
      {"InsertWithRoomPushesBlanksOff", "abcdef  ", {kIns, "X", kEnter}, false, "Xabcdef ", 13, 0,
       "Xabc"},
      {"EndAndRightEnd", "abcdefgh", {kEnd, kRight}, false, "abcdefgh", -77, 0, "fgh "},
      {"HomeScrollsBack", "abcdefgh", {kEnd, kHome, "Z", kEnter}, false, "Zbcdefgh", 13, 0, "Zbcd"},
      {"BackspaceAtTheEnd", "abcdefgh", {kEnd, kBackspace, kEnter}, false, "abcdefg ", 13, 0, "fg  "},
      {"StartsAtTheEnd", "abc.    ", {"A", "N", "S", kEnter}, true, "abc.ANS ", 13, 0, "ANS "},
  };
  for (const BoundedCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::SetupRig rig;
    for (const auto& k : c.keys) rig.keyboard.Press(k);
    std::string shown;
    rig.keyboard.before_key = [&] { shown = rig.Text(kRow, kCol, 4); };
    FieldEditor editor(rig.console);
    int refusals = 0;
    editor.on_refusal = [&] { ++refusals; };
    FieldStyle style{false, false, 0x0F, kEditingColour, kRow, kCol};
    style.cells = 4;
    style.start_at_end = c.start_at_end;
    int length = 0, key = 0;
    rig.screen.PutText(kRow, kCol + 4, "!", 0x07);
    EXPECT_EQ(editor.Edit(c.text, length, key, style), c.want_text);
    EXPECT_EQ(key, c.want_key);
    EXPECT_EQ(rig.screen.BellCount(), c.want_bells);
    EXPECT_EQ(refusals, static_cast<int>(c.want_bells));
    EXPECT_EQ(shown, c.shown_editing);
    // Never past its cells; in the normal colour the text's beginning, "»"
    // marking more.
    EXPECT_EQ(rig.Text(kRow, kCol, 5), c.want_text.substr(0, 3) + "\xAF!");
  }
}

}  // namespace
}  // namespace lt::sysopkit
