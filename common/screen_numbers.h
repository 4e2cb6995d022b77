#pragma once
// The numbers of the screens in the screen library LETRTIDE.SLB, named as the
// sources in data/screens/ are (NNN-words.scr gives number NNN and the name
// kWords). The setup program's screens are kSetupForm..kWriting, the data
// editor's kEditMenu..kEditCheckHelp; the door's help pages for the board run
// from kHelpThePuzzle to kHelpMakeUpDays. ProgramOfScreen says whose each is.

namespace lt::common::screen {

inline constexpr int kTitle = 1;
inline constexpr int kMidnight = 3;
inline constexpr int kColourQuestion = 9;
inline constexpr int kUsage = 10;
inline constexpr int kUnknownDropfile = 11;
inline constexpr int kConfigFailure = 13;
inline constexpr int kDropfileMissing = 15;
inline constexpr int kDropfileFailure = 16;
inline constexpr int kStartupFailure = 17;
inline constexpr int kHelpFrame = 18;
inline constexpr int kHelpMore = 19;
inline constexpr int kHelpEnd = 20;
inline constexpr int kCarrierLost = 21;
inline constexpr int kChatFrame = 22;
inline constexpr int kTimeUp = 23;
inline constexpr int kOpeningMenu = 36;
inline constexpr int kPuzzleBoard = 37;
inline constexpr int kBoardCommands = 38;
inline constexpr int kSetupForm = 39;
inline constexpr int kHelpBbsName = 40;
inline constexpr int kHelpSysop = 41;
inline constexpr int kHelpMultinode = 42;
inline constexpr int kHelpLog = 43;
inline constexpr int kHelpBbsType = 44;
inline constexpr int kHelpDropFile = 45;
inline constexpr int kHelpPlainBulletin = 46;
inline constexpr int kHelpAnsiBulletin = 47;
inline constexpr int kHelpComment = 48;
inline constexpr int kHelpNodeVariable = 49;
inline constexpr int kHelpNodeTable = 50;
inline constexpr int kHelpExtraDays = 51;
inline constexpr int kHelpAheadDay = 52;
inline constexpr int kDoor32Note = 53;
inline constexpr int kCreateNodeTable = 54;
inline constexpr int kDorinfoNote = 55;
inline constexpr int kNodeTableFrame = 56;
inline constexpr int kNodeTableHelp = 57;
inline constexpr int kNodePortHelp = 58;
inline constexpr int kNodeIrqHelp = 59;
inline constexpr int kNodeDirHelp = 60;
inline constexpr int kSetupDone = 61;
inline constexpr int kBadNodeDirectory = 62;
inline constexpr int kSaveQuestion = 63;
inline constexpr int kWriting = 64;
inline constexpr int kHelpThePuzzle = 65;
inline constexpr int kHelpTheBoard = 66;
inline constexpr int kHelpMoving = 67;
inline constexpr int kHelpDropping = 68;
inline constexpr int kHelpUndoTakeBack = 69;
inline constexpr int kHelpPlusCommands = 70;
inline constexpr int kHelpScoring = 71;
inline constexpr int kHelpCalendar = 72;
inline constexpr int kHelpMakeUpDays = 73;
inline constexpr int kEditMenu = 80;
inline constexpr int kEditQuoteList = 81;
inline constexpr int kEditQuoteListHelp = 82;
inline constexpr int kEditQuoteView = 83;
inline constexpr int kEditQuoteViewHelp = 84;
inline constexpr int kEditQuoteAdd = 85;
inline constexpr int kEditQuoteAddHelp = 86;
inline constexpr int kEditCallerList = 87;
inline constexpr int kEditCallerListHelp = 88;
inline constexpr int kEditCallerView = 89;
inline constexpr int kEditCallerViewHelp = 90;
inline constexpr int kEditChampions = 91;
inline constexpr int kEditChampionsHelp = 92;
inline constexpr int kEditConfirm = 93;
inline constexpr int kEditRenameHelp = 94;
inline constexpr int kEditMoveHelp = 95;
inline constexpr int kEditCheckHelp = 96;

// The setup program's screens, first and last.
inline constexpr int kFirstSetupScreen = kSetupForm;
inline constexpr int kLastSetupScreen = kWriting;
// The data editor's screens, first and last.
inline constexpr int kFirstEditorScreen = kEditMenu;
inline constexpr int kLastEditorScreen = kEditCheckHelp;

// The program that shows a screen of the shipped numbering.
enum class Program { kDoor, kSetup, kEditor };

constexpr Program ProgramOfScreen(int n) {
  if (n >= kFirstSetupScreen && n <= kLastSetupScreen) return Program::kSetup;
  if (n >= kFirstEditorScreen && n <= kLastEditorScreen) return Program::kEditor;
  return Program::kDoor;
}

}  // namespace lt::common::screen
