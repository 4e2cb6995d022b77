// Drawing one screen of the screen library on both screens: the texts'
// colour, blank-run and position commands, and the "@" tokens that show the
// game's and the board's names.

#include <string>
#include <string_view>
#include <utility>

#include "common/screen_library.h"
#include "common/screen_text.h"
#include "doorkit/door_kit.h"

namespace lt::doorkit {

std::string DoorKit::ScreenTokenValue(common::ScreenToken token) const {
  using common::ScreenToken;
  switch (token) {
    case ScreenToken::kGameName: return GameTitle;
    case ScreenToken::kVersion: return "Version " + GameVersion;
    case ScreenToken::kCopyright: return NoticeText;
    case ScreenToken::kBbsType:
      return Config.BbsType;
    case ScreenToken::kComment:
      return Config.Comment;
    case ScreenToken::kAdj:
      return std::to_string(Time.MinutesToMidnight);
    case ScreenToken::kConfigSysop:
    case ScreenToken::kSysop:
      return Config.SysopName;
    case ScreenToken::kConfigBbs:
    case ScreenToken::kBbs:
      return Config.BbsName;
    case ScreenToken::kFn: return BaseName;
  }
  return {};
}

void DoorKit::ShowScreen(int n, int clear) {
  using Kind = common::ScreenPiece::Kind;
  if (clear != 0) PrintAt(1, 1, 16, 0, 0);

  std::string text;
  const std::string path = BaseName + ".SLB";
  const platform::Share share = Config.MultiNode ? platform::Share::kRead : platform::Share::kNone;
  RetryShared([&] { text = common::ReadScreenText(path, n, share); });

  // Ordinary bytes collect in a run that goes out whole, one for each stretch
  // between commands and tokens.
  std::string run;
  const auto flush = [&] {
    if (!run.empty()) PrintHere(std::exchange(run, std::string()), -1, -1);
  };

  common::ScreenTextLexer lexer(text, common::ScreenDialect::kDoor);
  while (const auto piece = lexer.Next()) {
    switch (piece->kind) {
      case Kind::kText:
        run += piece->bytes;
        break;
      case Kind::kForeground:
        flush();
        ChangeColor(common::ScreenColour(piece->a), -1);
        break;
      case Kind::kBackground:
        flush();
        ChangeColor(-1, common::ScreenColour(piece->a));
        break;
      case Kind::kBlanks:
        flush();
        // A run of no blanks moves nothing (a cursor-forward of 0 would move
        // the caller's cursor one column).
        if (piece->a > 0) {
          PrintHere(std::string(1, common::kScreenEsc) + "J" + std::to_string(piece->a), -1, -1);
        }
        break;
      case Kind::kPosition:
        flush();
        PrintAt(piece->a, piece->b, -1, -1, 0);
        break;
      case Kind::kToken: {
        flush();
        const auto token = common::FindScreenToken(piece->bytes);
        PrintHere(common::ScreenTokenField(piece->bytes, token, token ? ScreenTokenValue(*token) : ""),
                  -1, -1);
        break;
      }
      case Kind::kStrayEsc:  // not a command: only the ESC goes
      case Kind::kCut:       // what is complete is drawn, the cut-off command dropped
        break;
    }
  }
  flush();
}

}  // namespace lt::doorkit
