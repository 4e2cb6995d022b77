#pragma once
// The screen-library numbers of LT_EDIT's screens (data/screens/080-093),
// and the places on them that the program fills in.

namespace lt::editor {

namespace screen {
inline constexpr int kMenu = 80;
inline constexpr int kQuoteList = 81;
inline constexpr int kQuoteListHelp = 82;
inline constexpr int kQuoteView = 83;
inline constexpr int kQuoteViewHelp = 84;
inline constexpr int kQuoteAdd = 85;
inline constexpr int kQuoteAddHelp = 86;
inline constexpr int kCallerList = 87;
inline constexpr int kCallerListHelp = 88;
inline constexpr int kCallerView = 89;
inline constexpr int kCallerViewHelp = 90;
inline constexpr int kChampions = 91;
inline constexpr int kChampionsHelp = 92;
inline constexpr int kConfirm = 93;
}  // namespace screen

// The list window of screens 81 and 87: rows 6-15, columns 3-78.
inline constexpr int kListTop = 6, kListBottom = 15, kListColumn = 3, kListWidth = 76;
// The file's state line above the list frames, and its colour.
inline constexpr int kStateRow = 2;
// The values of the record views (screens 89 and 91).
inline constexpr int kValueColumn = 33;

}  // namespace lt::editor
