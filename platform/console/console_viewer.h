#pragma once
// The viewer's side of a socket console (console_server.h): shows the
// owner's screen through a presenter and sends the keys of a keyboard, until
// the viewer's own detach key, the owner's end, or the connection's loss.

#include <string>
#include <string_view>

#include "platform/console/console_frames.h"
#include "platform/screen/presenter.h"
#include "platform/screen/text_screen.h"
#include "platform/terminal/keyboard.h"

namespace lt::platform {

class ConsoleViewer {
 public:
  enum class End {
    kDetached,  // the detach key was pressed; the owner goes on
    kEnded,     // the owner ended the console (text: its notice)
    kLost,      // the connection went without an end (the owner died)
    kBroken,    // the owner sent something that is no frame of ours
    kHungUp,    // the viewer's own terminal went away (SIGHUP / SIGTERM)
  };
  struct Outcome {
    End end = End::kLost;
    std::string text;
  };

  // Takes over a connected socket (closed by the destructor).
  explicit ConsoleViewer(int fd) : fd_(fd) {}
  ConsoleViewer(const ConsoleViewer&) = delete;
  ConsoleViewer& operator=(const ConsoleViewer&) = delete;
  ~ConsoleViewer();

  // Says who is viewing (the terminal's name, for the owner's "busy").
  bool Hello(std::string_view tty);
  // The owner's first frame (welcome, busy or refused) within `seconds`;
  // false when none came, the connection ended or the stream is broken.
  bool Greeting(double seconds, Frame& frame);
  // Shows the screen and sends keys until one of the ends above. Keys go out
  // as the keyboard gives them, except `detach_key`.
  Outcome Run(Presenter& presenter, Keyboard& keyboard, std::string_view detach_key);

  const TextScreen& Screen() const { return screen_; }

 private:
  // Reads what has arrived (waiting up to `millis`); false on end of stream.
  bool Receive(int millis);
  bool Send(char type, std::string_view payload);

  int fd_;
  FrameReader reader_;
  TextScreen screen_;
};

}  // namespace lt::platform
