// Splitting screen-library texts into their pieces; the door's token table.
#include "common/screen_text.h"

#include <algorithm>

namespace lt::common {

// Cuts the piece at at_ and moves at_ past the bytes really cut. substr stops at the end of the
// text, so a length of npos means "all that is left" and at_ never passes text_.size().
ScreenPiece ScreenTextLexer::Take(ScreenPiece::Kind kind, std::size_t length, int a, int b) {
  ScreenPiece piece{kind, text_.substr(at_, length), a, b};
  at_ += piece.bytes.size();
  return piece;
}

std::optional<ScreenPiece> ScreenTextLexer::Next() {
  if (at_ >= text_.size()) return std::nullopt;
  const char c = text_[at_];
  if (c == kScreenEsc) return Command();
  if (c == '@' && dialect_ == ScreenDialect::kDoor) {
    const std::size_t close = text_.find('@', at_ + 1);
    if (close == std::string_view::npos) return Take(ScreenPiece::Kind::kText, std::string_view::npos);
    // Both '@' belong to the token: "@BBS@" gives 5 bytes, and "@@" is a token of 2.
    return Take(ScreenPiece::Kind::kToken, close - at_ + 1);
  }
  const std::string_view stops = dialect_ == ScreenDialect::kDoor ? "\x1B@" : "\x1B";
  // The search starts one byte on because the byte at at_ is already known to be plain, so a text
  // piece holds at least one byte and the lexer moves forward.
  std::size_t end = text_.find_first_of(stops, at_ + 1);
  if (end == std::string_view::npos) end = text_.size();
  return Take(ScreenPiece::Kind::kText, end - at_);
}

ScreenPiece ScreenTextLexer::Command() {
  using Kind = ScreenPiece::Kind;
  const std::size_t left = text_.size() - at_ - 1;  // bytes after the ESC
  if (left == 0) return Take(Kind::kCut, 1);
  // Going through unsigned char keeps bytes 80h to FFh at 128 to 255 where char is signed.
  const auto arg = [this](std::size_t k) { return static_cast<int>(static_cast<unsigned char>(text_[at_ + k])); };
  switch (text_[at_ + 1]) {
    case 'F':
      // left counts the command letter too, so one argument needs 2 and 'P' needs 3; a shorter
      // rest leaves the switch and becomes the kCut piece.
      if (left < 2) break;
      return Take(Kind::kForeground, 3, arg(2));
    case 'B':
      if (left < 2) break;
      return Take(Kind::kBackground, 3, arg(2));
    case 'J':
      if (left < 2) break;
      return Take(Kind::kBlanks, 3, arg(2));
    case 'P':
      if (left < 3) break;
      return Take(Kind::kPosition, 4, arg(2), arg(3));
    default:
      return Take(Kind::kStrayEsc, dialect_ == ScreenDialect::kDoor ? 1 : 2);
  }
  return Take(Kind::kCut, std::string_view::npos);
}

std::array<ScreenToken, kScreenTokenCount> AllScreenTokens() {
  std::array<ScreenToken, kScreenTokenCount> all{};
  // The cast holds only while the enumerators run from 0 without gaps and kScreenTokenCount
  // matches them.
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<ScreenToken>(i);
  return all;
}

std::optional<ScreenToken> FindScreenToken(std::string_view token) {
  for (const ScreenToken t : AllScreenTokens()) {
    // The table's order decides between words that contain each other: "@CONFIGSYSOP@" also holds
    // SYSOP, and "@BBSTYPE@" also holds BBS, but the longer word comes first.
    if (token.find(ScreenTokenWord(t)) != std::string_view::npos) return t;
  }
  return std::nullopt;
}

std::string ScreenTokenField(std::string_view token, std::optional<ScreenToken> which,
                             std::string_view value) {
  if (which == ScreenToken::kAdj) return std::string(value);
  const std::size_t width = token.size();
  std::string field(width, ' ');
  if (!which) return field;
  std::size_t start = 0;
  if (token.find('~') != std::string_view::npos && value.size() < width) {
    // Zero-based start: width 10 and a 4-byte value give (10 - 4 + 1) / 2 - 1 = 2, the third cell.
    // The size test above matters, since an equal size would give 0 - 1 and wrap round.
    start = (width - value.size() + 1) / 2 - 1;
  }
  field.replace(start, std::min(value.size(), width - start), value.substr(0, width - start));
  return field;
}

}  // namespace lt::common
