#pragma once
// The sysop's terminal as the PC's local console: it shows the text-screen
// model (Presenter) and reads the local keyboard (Keyboard).
//
// The terminal is driven through curses, which no other file of the project
// sees. Showing: only the rows the model marks dirty are redrawn; CP437 is
// drawn as the matching Unicode glyphs; the 16 foregrounds and 8 backgrounds
// are colour pairs (bright foregrounds become bold on an 8-colour terminal,
// reverse video and bold stand in on a terminal without colour); the blink
// bit is shown as blinking text; the cursor follows the model (hidden, an
// underline, or a block for a tall cursor); every bell the model counted is
// rung once. A terminal smaller than 80 x 25 shows the part that fits, and a
// resized terminal is redrawn whole.
//
// Reading: keys come back as the PC's codes (keyboard.h, key_codes.h). Esc
// waits about 100 ms for a key that follows, so Alt-letters (sent as Esc and
// the letter) and split escape sequences still parse.
//
// The terminal is put back as it was found when the console is closed or
// destroyed, and also when the program leaves through exit() or
// std::terminate while a console is open.

#include <memory>
#include <string>

#include "platform/screen/presenter.h"
#include "platform/screen/text_screen.h"
#include "platform/terminal/keyboard.h"

namespace lt::platform {

class TerminalConsole final : public Presenter, public Keyboard {
 public:
  // Opens the terminal on the given descriptors (the program's standard
  // input and output by default). The descriptors are duplicated, so closing
  // the console leaves them open. Returns nullptr when either is not a
  // terminal or the terminal type ($TERM) is not known: the caller then runs
  // headless. Only one console can be open at a time; a second Open while one
  // is open returns nullptr.
  static std::unique_ptr<TerminalConsole> Open(int in_fd = 0, int out_fd = 1);

  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;
  ~TerminalConsole() override;

  void Present(TextScreen& screen) override;
  std::string ReadKey() override;
  // The terminal's input descriptor; while keys already read from it are
  // waiting to be taken, a descriptor that is always readable, so that a
  // waiter does not sleep on them; -1 once the terminal has hung up (it would
  // stay readable for ever without a key to read).
  int PollFd() const override;

  // Whether the terminal shows colour (eight colours or more).
  bool HasColour() const;

  // Ends the terminal session and puts the terminal back (before starting
  // another program in this one's place, say). Present and ReadKey do nothing
  // afterwards. Called by the destructor; safe to call twice.
  void Close();

  struct Impl;

 private:
  explicit TerminalConsole(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace lt::platform
