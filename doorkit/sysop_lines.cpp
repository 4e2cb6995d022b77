// The sysop's status lines: rows 24 and 25 of the local screen, black on
// light grey. They never go to the caller.
//
//   row 24  col 2   "Baud: " speed [" F" with the FOSSIL line] [" / Node " n]
//           centred GameTitle " " GameVersion, at column (79 - length) / 2
//           col 64  "KeyBrd" (ToggleKeyBoard)   col 72 "Time:"
//           col 77  minutes left (CheckTime)
//   row 25  col 2   "User: [" name, cut to 19, " ", "*" up to 18 letters, "]"
//           col 31 "[F1]=TimeUp"  col 45 "[F2]=TimeDn"  col 59 "[F7]=Chat"
//           col 71 "[F10]=BBS"

#include <algorithm>
#include <string>

#include "doorkit/door_kit.h"

namespace lt::doorkit {

namespace {

constexpr std::uint8_t kStatusAttr = 0x70;
constexpr std::size_t kNameShown = 19;
constexpr int kNameField = 18;

// Moves on to `col` of the current row, or of the next row when the text
// written so far already stands past it (how the status line's parts are
// tabbed into place).
void TabTo(platform::TextScreen& screen, int col) {
  col = std::clamp(col, 1, platform::TextScreen::kCols);
  if (screen.CursorCol() > col) screen.NewLine();
  screen.MoveCursor(screen.CursorRow(), col);
}

}  // namespace

void DoorKit::SysopLines() {
  LastProcedure = "SysopLines";
  platform::TextScreen& screen = machine.screen;

  screen.SetWindow(1, 25);
  screen.ClearWindow();
  screen.SetWindow(24, 25);
  screen.SetAttr(kStatusAttr);
  screen.ClearWindow();

  std::string baud = "Baud: " + Caller.ConnectSpeed;
  if (Line.UseFossil != 0) baud += " F";
  if (!Caller.NodeNumber.empty()) baud += " / Node " + Caller.NodeNumber;
  screen.MoveCursor(24, 2);
  screen.Write(baud);

  const std::string title = GameTitle + " " + GameVersion;
  TabTo(screen, (79 - static_cast<int>(title.size())) / 2);
  screen.Write(title);
  TabTo(screen, 72);
  screen.Write("Time:");

  std::string user = "User: [" + Caller.UserName.substr(0, kNameShown) + " ";
  const int stars =
      kNameField - static_cast<int>(std::min<std::size_t>(Caller.UserName.size(), 1000));
  if (stars > 0) user += std::string(static_cast<std::size_t>(stars), '*');
  user += "]";
  screen.MoveCursor(25, 2);
  screen.Write(user);
  screen.MoveCursor(25, 31);
  screen.Write("[F1]=TimeUp");
  screen.MoveCursor(25, 45);
  screen.Write("[F2]=TimeDn");
  screen.MoveCursor(25, 59);
  screen.Write("[F7]=Chat");
  screen.MoveCursor(25, 71);
  screen.Write("[F10]=BBS");

  screen.SetWindow(1, 23);
  screen.MoveCursor(1, 1);
  screen.ShowCursor(true);
}

}  // namespace lt::doorkit
