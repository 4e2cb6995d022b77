#pragma once
// Reading a screen-library text (the library's layout is in screen_library.h)
// into its pieces, and the door's token table. Every program that reads these
// texts (the door, the setup program, the compiler's preview and its dumper)
// reads them through ScreenTextLexer, so they cannot disagree on what a byte
// means; what each piece does on a screen is the reader's.
//
// A text is a byte string. ESC (1Bh) starts a command:
//   ESC 'F' c     foreground c         ESC 'J' n     a run of n blanks
//   ESC 'B' c     background c         ESC 'P' r c   position to row r, column c
// The arguments are raw byte values, except that the character '0' as a colour
// means colour 0 (ScreenColour). Every other byte is a character to draw.
//
// The two dialects differ where the door's screens need more than the setup
// program's:
//   kDoor    "@...@" (from an '@' to the next '@') is a token; an '@' with no
//            closing '@' makes the whole rest of the text plain characters,
//            ESC bytes included. An ESC followed by a byte that starts no
//            command is dropped alone: the byte after it is read anew.
//   kDirect  '@' is a character like any other. An ESC followed by a byte that
//            starts no command forms a two-byte stray pair; the setup program
//            draws its second byte (even when that is ESC again).
// In both, a text that ends inside a command (a lone ESC, F/B/J without their
// byte, P with fewer than two) ends with a kCut piece holding those bytes.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace lt::common {

inline constexpr char kScreenEsc = '\x1B';

enum class ScreenDialect { kDoor, kDirect };

struct ScreenPiece {
  enum class Kind { kText, kForeground, kBackground, kBlanks, kPosition, kToken, kStrayEsc, kCut };
  Kind kind = Kind::kText;
  std::string_view bytes;  // the piece's own bytes in the text
  int a = 0;               // colour byte, blank count or row (raw byte value)
  int b = 0;               // column (raw byte value)
};

class ScreenTextLexer {
 public:
  // `text` must outlive the lexer and the pieces it hands out.
  ScreenTextLexer(std::string_view text, ScreenDialect dialect) : text_(text), dialect_(dialect) {}

  // The next piece; nothing once the text is used up.
  std::optional<ScreenPiece> Next();

 private:
  ScreenPiece Take(ScreenPiece::Kind kind, std::size_t length, int a = 0, int b = 0);
  ScreenPiece Command();

  std::string_view text_;
  ScreenDialect dialect_;
  std::size_t at_ = 0;
};

// The colour a command's byte stands for: '0' is 0, any other byte its code.
constexpr int ScreenColour(int byte) { return byte == '0' ? 0 : byte; }

// The door's tokens, in the order the door looks for their words.
enum class ScreenToken {
  kGameName, kVersion, kCopyright, kBbsType, kComment, kAdj,
  kConfigSysop, kConfigBbs, kBbs, kSysop, kFn,
};
inline constexpr std::size_t kScreenTokenCount = 11;

// The word of each token, indexed by ScreenToken.
inline constexpr std::array<std::string_view, kScreenTokenCount> kScreenTokenWords = {
    "GAMENAME", "VERSION", "COPYRIGHT", "BBSTYPE", "COMMENT", "ADJ",
    "CONFIGSYSOP", "CONFIGBBS", "BBS", "SYSOP", "FN"};

// Every token in the table's order.
std::array<ScreenToken, kScreenTokenCount> AllScreenTokens();

constexpr std::string_view ScreenTokenWord(ScreenToken token) {
  return kScreenTokenWords[static_cast<std::size_t>(token)];
}

// The token whose word is found first, in the table's order, anywhere in the
// whole "@...@" (case matters); nothing when the token holds no word.
std::optional<ScreenToken> FindScreenToken(std::string_view token);

// What the door shows for a token of `token.size()` cells whose value is
// `value`: ADJ shows the value as it is (the field is as wide as the number);
// a token without a word shows blanks of its width; any other is the value in
// a blank field of the token's width, from the field's start or, when the
// token holds '~', centred (from cell (width - length + 1) / 2; a value that
// fills the field starts at its start), cut at the field's end.
std::string ScreenTokenField(std::string_view token, std::optional<ScreenToken> which,
                             std::string_view value);

}  // namespace lt::common
