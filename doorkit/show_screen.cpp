// Drawing one screen of the screen library on both screens: the texts'
// colour, blank-run and position commands, and the "@" tokens that show the
// game's and the board's names.

#include <string>
#include <string_view>

#include "common/screen_library.h"
#include "doorkit/door_kit.h"

namespace lt::doorkit {

namespace {

constexpr char kEsc = '\x1B';

// A colour byte of ESC F / ESC B: the character "0" means colour 0.
int ColourCode(char c) { return c == '0' ? 0 : static_cast<unsigned char>(c); }

}  // namespace

void DoorKit::ShowScreen(int n, int clear) {
  if (clear != 0) PrintAt(1, 1, 16, 0, 0);

  std::string text;
  const std::string path = BaseName + ".SLB";
  const platform::Share share = MultiNode != 0 ? platform::Share::kRead : platform::Share::kNone;
  RetryShared([&] { text = common::ReadScreenText(path, n, share); });

  // Ordinary bytes collect in OutText and go out in runs, one for each stretch
  // between commands and tokens.
  const auto flush = [this] {
    if (!OutText.empty()) PrintHere(-1, -1);
  };

  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    const char c = text[i];
    if (c == kEsc) {
      // A text that ends inside a command: what is complete is drawn, the
      // cut-off command is dropped.
      if (i + 1 >= size) break;
      const char command = text[i + 1];
      switch (command) {
        case 'F':
        case 'B': {
          if (i + 2 >= size) {
            i = size;
            break;
          }
          flush();
          const int colour = ColourCode(text[i + 2]);
          if (command == 'F') {
            ChangeColor(colour, -1);
          } else {
            ChangeColor(-1, colour);
          }
          i += 3;
          break;
        }
        case 'J': {
          if (i + 2 >= size) {
            i = size;
            break;
          }
          flush();
          const int count = static_cast<unsigned char>(text[i + 2]);
          // A run of no blanks moves nothing (a cursor-forward of 0 would
          // move the caller's cursor one column).
          if (count > 0) {
            OutText = std::string(1, kEsc) + "J" + std::to_string(count);
            PrintHere(-1, -1);
          }
          i += 3;
          break;
        }
        case 'P': {
          if (i + 3 >= size) {
            i = size;
            break;
          }
          flush();
          PrintAt(static_cast<unsigned char>(text[i + 2]), static_cast<unsigned char>(text[i + 3]), -1, -1,
                  0);
          i += 4;
          break;
        }
        default:
          // Not a command: only the ESC goes; the next byte is looked at anew.
          i += 1;
          break;
      }
      continue;
    }

    if (c == '@') {
      const std::size_t close = text.find('@', i + 1);
      if (close == std::string::npos) {  // no closing "@": ordinary text
        OutText.append(text, i, std::string::npos);
        break;
      }
      flush();
      const std::string_view token(text.data() + i, close - i + 1);
      const auto holds = [&token](std::string_view word) {
        return token.find(word) != std::string_view::npos;
      };
      std::string value;
      bool known = true;
      bool adj = false;
      // The first word of the table found anywhere in the token wins.
      if (holds("GAMENAME")) value = GameTitle;
      else if (holds("VERSION")) value = "Version " + GameVersion;
      else if (holds("COPYRIGHT")) value = NoticeText;
      else if (holds("BBSTYPE")) value = BbsType;
      else if (holds("COMMENT")) value = Comment;
      else if (holds("ADJ")) { value = std::to_string(MinutesToMidnight); adj = true; }
      else if (holds("CONFIGSYSOP")) value = SysopName;
      else if (holds("CONFIGBBS")) value = BbsName;
      else if (holds("BBS")) value = BbsName;
      else if (holds("SYSOP")) value = SysopName;
      else if (holds("FN")) value = BaseName;
      else known = false;

      if (adj) {
        OutText = value;  // the field is exactly as wide as the number
      } else {
        const std::size_t width = token.size();
        std::string field(width, ' ');
        if (known) {
          std::size_t start = 0;  // 0-based
          if (holds("~")) {
            const long pos = (static_cast<long>(width) - static_cast<long>(value.size()) + 1) / 2;
            // A value that fills its field is shown from its start, cut.
            if (pos >= 1) start = static_cast<std::size_t>(pos - 1);
          }
          field.replace(start, std::min(value.size(), width - start), value, 0, width - start);
        }
        OutText = field;  // an unknown token shows blanks of its field
      }
      PrintHere(-1, -1);
      i = close + 1;
      continue;
    }

    OutText += c;
    ++i;
  }
  flush();
}

}  // namespace lt::doorkit
