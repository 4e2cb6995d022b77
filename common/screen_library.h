#pragma once
// The screen library LETRTIDE.SLB: every fixed screen of the door and of the
// setup program, addressed by number.
//
// Layout: an index of 28-byte entries from byte 0 (entry n, counted from 1, at
// byte (n - 1) * 28), followed by the screen texts. There is no header and no
// entry count.
//
//   Index entry (28 bytes)
//   offset  width  type              field
//        0      4  uint32 LE         text position: the text's first byte,
//                                    counting the file's first byte as 1
//        4      4  uint32 LE         text length in bytes
//        8     20  CP437, blank-pad  name (for people; no program reads it)
//
// A screen text is a byte string: every byte but ESC (1Bh) is a character to
// draw; ESC starts a command: ESC 'F' c foreground, ESC 'B' c background,
// ESC 'J' n run of n blanks, ESC 'P' r c position (raw byte values; the
// character '0' as a colour means 0). Drawing belongs to the door kit and to
// the setup program; this file only reads and writes the library.
//
// Where the index ends: the first text starts right after the index, so the
// index ends at the lowest text position of the entries before the one asked
// for. An entry lying at or past that point (or past the end of the file) is
// beyond the index.
//
// Bounds, all checked before anything is read: a screen number outside
// 1..kMaxScreenIndexEntries, an entry beyond the index, a text position of 0,
// a text that lies outside the file or inside the index, or a length above
// kMaxScreenTextLength is error 62 (input past end). A missing library is
// error 53 from platform::File::Open.
// A length of 0 is a valid, empty screen.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/files.h"

namespace lt::common {

inline constexpr std::size_t kScreenEntrySize = 28;
inline constexpr std::size_t kScreenNameSize = 20;
// No real screen comes near this (80 x 25 cells with a colour change at every
// cell is about 10 000 bytes); anything larger is a damaged index.
inline constexpr std::uint32_t kMaxScreenTextLength = 65535;
// The door's screen numbers are 16-bit: no index is read past this entry.
inline constexpr int kMaxScreenIndexEntries = 32767;
// Highest number the library builder accepts (the index grows with it).
inline constexpr int kMaxScreenNumber = 999;

// One entry of the index as stored.
struct ScreenEntry {
  int number = 0;
  std::uint32_t position = 0;  // 1-based; 0 = none
  std::uint32_t length = 0;
  std::string name;  // the 20 stored bytes, padding included
  // The text lies inside the file, after the index entry, and is not absurdly
  // long: ReadScreenText would return it.
  bool readable = false;
};

// A whole library as read back for the dump.
struct ScreenLibraryContents {
  std::vector<ScreenEntry> entries;  // entries 1..N of the index, in order
  std::vector<std::string> texts;    // texts[i] for entries[i] (empty when not readable)
  std::uint64_t file_size = 0;
};

// What the builder stores for one screen.
struct ScreenEntryData {
  int number = 0;
  std::string name;  // up to 20 bytes; blank-padded when stored
  std::string text;
};

// Reads screen n's text from the library at `path`. Throws BasicError 53 when
// the library is missing (and whatever File::Open throws otherwise), 62 for
// every bound named above.
std::string ReadScreenText(std::string_view path, int n, platform::Share share);

// The same on a library held in memory.
std::string ScreenTextFromBytes(std::string_view library, int n);

// Reads the whole index and every readable text.
ScreenLibraryContents ReadScreenLibrary(std::string_view path,
                                        platform::Share share = platform::Share::kNone);
ScreenLibraryContents ScreenLibraryFromBytes(std::string_view library);

// Builds a library: entries 1..N, N the highest number given; texts follow
// the index in number order. A number nobody gave gets length 0, a blank name
// and the position where the next text begins (so it reads as an empty screen).
// Throws std::invalid_argument for a number outside 1..kMaxScreenNumber, a
// number given twice, a name longer than 20 bytes or a text longer than
// kMaxScreenTextLength.
std::string BuildLibrary(const std::vector<ScreenEntryData>& screens);

// The name with its blank padding removed (trailing blanks only).
std::string TrimScreenName(std::string_view stored);

}  // namespace lt::common
