#pragma once
// LT_EDIT's screens (data/screens/080-096, their numbers named in
// common/screen_numbers.h) and the places on them that the program fills in.

#include <cstdint>

#include "common/screen_numbers.h"

namespace lt::editor {

namespace screen = common::screen;

// The list window of screens 81 and 87: rows 6-15, columns 3-78.
inline constexpr int kListTop = 6, kListBottom = 15, kListColumn = 3, kListWidth = 76;
// The file's state line above the list frames, and its colour.
inline constexpr int kStateRow = 2;
inline constexpr std::uint8_t kStateColour = 0x0B;  // bright cyan on black
// The values of the record views (screens 89 and 91).
inline constexpr int kValueColumn = 33;
// A record's values on the views and in the typed fields: bright white on black.
inline constexpr std::uint8_t kValueColour = 0x0F;

}  // namespace lt::editor
