#pragma once
// The 13 fields of the setup form, field n being line n of LETRTIDE.CFG.
// Each is edited at column 28 of its row; its help is library screen
// 39 + n (kHelpBbsName ..), drawn in the help area.
//
// The paths (fields 7, 8 and 11) hold what a line of the configuration
// holds, more than their 40 cells show: they scroll within their cells
// (setup/field_editor.h, a bounded field). Field 11 holds one character less,
// so that the separator the form appends still fits the line.

#include <array>
#include <cstdint>

#include "common/config_file.h"
#include "common/screen_numbers.h"

namespace lt::setup {

inline constexpr int kFieldCount = 13;
inline constexpr int kFieldColumn = 28;
inline constexpr int kFormScreen = common::screen::kSetupForm;

struct FormField {
  int row;
  int width;  // cells
  bool digits_only;
  bool upper_case;
  std::uint8_t normal;  // normal colour (foreground + 16 * background)
  int help;             // library screen
  int holds = 0;        // characters, for a path: more than its cells (0: its width)

  int Holds() const { return holds > 0 ? holds : width; }
};

// What a line of LETRTIDE.CFG holds as the setup program reads it.
inline constexpr int kPathHolds = static_cast<int>(common::kSetupLineWidth);

// Fields 1..13 at [0..12].
inline constexpr std::array<FormField, kFieldCount> kFormFields{{
    {2, 40, false, false, 0x0F, common::screen::kHelpBbsName},   //  1 BBS name
    {3, 40, false, false, 0x0F, common::screen::kHelpSysop},   //  2 sysop name
    {4, 1, false, true, 0x0F, common::screen::kHelpMultinode},     //  3 multi-node Y/N
    {5, 1, false, true, 0x0F, common::screen::kHelpLog},     //  4 log Y/N
    {6, 20, false, false, 0x0F, common::screen::kHelpBbsType},   //  5 BBS type
    {7, 12, false, true, 0x0F, common::screen::kHelpDropFile},    //  6 drop file name
    {8, 40, false, true, 0x0F, common::screen::kHelpPlainBulletin, kPathHolds},  //  7 plain bulletin path
    {9, 40, false, true, 0x0F, common::screen::kHelpAnsiBulletin, kPathHolds},   //  8 ANSI bulletin path
    {10, 50, false, false, 0x0F, common::screen::kHelpComment},  //  9 comment
    {11, 20, false, true, 0x0F, common::screen::kHelpNodeVariable},   // 10 node-number environment variable
    {12, 40, false, true, 0x4F, common::screen::kHelpNodeTable, kPathHolds - 1},  // 11 node table directory
    {14, 2, true, false, 0x0F, common::screen::kHelpExtraDays},    // 12 extra days per day
    {15, 2, true, false, 0x0F, common::screen::kHelpAheadDay},    // 13 play-ahead day
}};

inline const FormField& Field(int n) { return kFormFields[static_cast<std::size_t>(n - 1)]; }

}  // namespace lt::setup
