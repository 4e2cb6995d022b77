// The socket console's viewer: frames in, the screen shown, keys out.

#include "platform/console/console_viewer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/console/screen_frames.h"
#include "platform/system/hangup_signals.h"
#include "platform/system/poll_waiter.h"

namespace lt::platform {

ConsoleViewer::~ConsoleViewer() {
  if (fd_ >= 0) ::close(fd_);
}

bool ConsoleViewer::Send(char type, std::string_view payload) {
  const std::string bytes = EncodeFrame(type, payload);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool ConsoleViewer::Hello(std::string_view tty) { return Send(frame_type::kHello, FrameText(tty)); }

bool ConsoleViewer::Receive(int millis) {
  pollfd p{fd_, POLLIN, 0};
  const int rc = ::poll(&p, 1, millis);
  if (rc <= 0) return true;  // nothing yet (or a signal): not the end
  char buf[4096];
  const ssize_t n = ::recv(fd_, buf, std::min(sizeof buf, reader_.Room()), MSG_DONTWAIT);
  if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  if (n == 0) return false;
  reader_.Feed(std::string_view(buf, static_cast<std::size_t>(n)));
  return true;
}

bool ConsoleViewer::Greeting(double seconds, Frame& frame) {
  const int total = TimeoutMillis(seconds);
  for (int waited = 0; waited <= total; waited += 100) {
    const FrameReader::Result r = reader_.Next(frame);
    if (r == FrameReader::Result::kFrame) {
      return frame.type == frame_type::kWelcome || frame.type == frame_type::kBusy ||
             frame.type == frame_type::kRefused || frame.type == frame_type::kEnded;
    }
    if (r == FrameReader::Result::kBroken || !Receive(100)) return false;
  }
  return false;
}

ConsoleViewer::Outcome ConsoleViewer::Run(Presenter& presenter, Keyboard& keyboard,
                                          std::string_view detach_key) {
  for (;;) {
    Frame frame;
    FrameReader::Result r;
    while ((r = reader_.Next(frame)) == FrameReader::Result::kFrame) {
      if (frame.type == frame_type::kEnded) {
        presenter.Present(screen_);
        return {End::kEnded, FrameText(frame.payload)};
      }
      if (!ApplyScreenFrame(frame, screen_)) return {End::kBroken, {}};
    }
    if (r == FrameReader::Result::kBroken) return {End::kBroken, {}};
    presenter.Present(screen_);

    for (std::string key = keyboard.ReadKey(); !key.empty(); key = keyboard.ReadKey()) {
      if (key == detach_key) return {End::kDetached, {}};
      if (!Send(frame_type::kKey, key)) return {End::kLost, {}};
    }
    if (HangupRequested()) return {End::kHungUp, {}};

    pollfd fds[2] = {{fd_, POLLIN, 0}, {keyboard.PollFd(), POLLIN, 0}};
    const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
    (void)::poll(fds, count, 1000);
    if (HangupRequested()) return {End::kHungUp, {}};
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !Receive(0)) {
      // Frames that came before the end still count: an end frame among them.
      while (reader_.Next(frame) == FrameReader::Result::kFrame) {
        if (frame.type == frame_type::kEnded) {
          presenter.Present(screen_);
          return {End::kEnded, FrameText(frame.payload)};
        }
        (void)ApplyScreenFrame(frame, screen_);
      }
      presenter.Present(screen_);
      return {End::kLost, {}};
    }
  }
}

}  // namespace lt::platform
