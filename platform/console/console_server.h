#pragma once
// A text-screen console offered on a Unix-domain socket (console_socket.h),
// for one viewer at a time, speaking the frames of console_frames.h: the
// viewer is shown the screen as the program's presenter is asked to show it
// (screen_frames.h), and its keys come out of ReadKey like any keyboard's.
//
// It costs nothing while nobody is attached: PollFd is a descriptor that
// becomes readable only when someone connects (or, once attached, sends or
// can take more), Present sends nothing and makes no system call, ReadKey
// one accept() that finds nobody.
//
// Who may attach: only a peer of the program's own user (checked with the
// kernel's peer credentials; the socket file is owner-only as well). A peer
// of another user is told it is refused; a second viewer while one is
// attached is told who that is (pid, user, terminal); both are then
// disconnected. The viewer's terminal name comes from its hello frame.
//
// Everything is bounded, so that a viewer can never disturb the program:
// input is read at most kReadPerPass bytes at a time through a one-frame
// reader, at most kMaxKeysWaiting keys wait (more are dropped), a frame that
// is not a hello or a valid key ends the viewer's attachment, and output that
// a viewer does not read piles up to kMaxOutput bytes, after which changes
// wait until it has read them (it then gets the screen as it is by then).
// Nothing ever blocks except End, which gives a viewer at most a second or
// two to take the last frames.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "platform/console/console_frames.h"
#include "platform/console/console_socket.h"
#include "platform/console/screen_frames.h"
#include "platform/screen/presenter.h"
#include "platform/screen/text_screen.h"
#include "platform/terminal/keyboard.h"

namespace lt::platform {

class ConsoleServer final : public Presenter, public Keyboard {
 public:
  static constexpr std::size_t kReadPerPass = 4096;
  static constexpr std::size_t kMaxKeysWaiting = 64;
  static constexpr std::size_t kMaxOutput = 64 * 1024;

  ConsoleServer() = default;
  ConsoleServer(const ConsoleServer&) = delete;
  ConsoleServer& operator=(const ConsoleServer&) = delete;
  ~ConsoleServer() override;

  // Starts listening at `path`. `welcome` is the text an attaching viewer
  // is greeted with. On kFailed errno says why.
  ListeningSocket::Status Offer(const std::string& path, std::string welcome);
  bool Offered() const { return listener_.Listening(); }
  // What the last Offer found in the way (ListeningSocket::HolderUid and
  // FoundInstead).
  uid_t HolderUid() const { return listener_.HolderUid(); }
  const std::string& FoundInstead() const { return listener_.FoundInstead(); }
  bool Attached() const { return viewer_fd_ >= 0; }

  // Takes in connections and the viewer's input, sends the viewer what
  // changed on `screen`, and clears the screen's dirty marks.
  void Present(TextScreen& screen) override;
  // Takes in connections and the viewer's input; the next key the viewer
  // sent, or "".
  std::string ReadKey() override;
  // Readable when a key is waiting here, someone connects, the viewer sends
  // or can take output that waits; -1 when not offered.
  int PollFd() const override;

  // Ends the console: a viewer gets the screen as it is and `notice` in an
  // 'e' frame, then the socket file is removed. Safe to call twice.
  void End(const TextScreen& screen, std::string_view notice);

 private:
  void Service();
  void TakeConnections();
  void ReadViewer();
  void Flush();
  void DropViewer();
  void WatchViewer();
  void EnsureReadyFd();

  ListeningSocket listener_;
  int epoll_fd_ = -1;
  int ready_fd_ = -1;  // always readable: keys are waiting in keys_
  std::string welcome_;
  int viewer_fd_ = -1;
  PeerCredentials viewer_{};
  std::string viewer_tty_;
  bool watching_output_ = false;
  FrameReader reader_;
  ScreenSync sync_;
  std::string out_;
  std::deque<std::string> keys_;
};

}  // namespace lt::platform
