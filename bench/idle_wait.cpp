// How much CPU an idle door uses: a DoorKit on the real waiter (poll on the
// keyboard and the line) waits in GetKey for ten seconds of the real clock,
// with no keyboard and a caller's line that delivers nothing until a byte is
// written to it after ten seconds. Prints the CPU seconds used and the number
// of wake-ups (returns from the waiter).

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "doorkit/door_kit.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/line.h"
#include "platform/poll_waiter.h"
#include "platform/presenter.h"
#include "platform/text_screen.h"

namespace {

// A caller's line on the read end of a pipe.
class PipeLine final : public lt::platform::Line {
 public:
  explicit PipeLine(int fd) : fd_(fd) {}
  int Open(const lt::platform::LineOpenParams&) override { return 0; }
  void SetCarrierMode(int) override {}
  void Send(std::string_view bytes) override { sent_ += bytes.size(); }
  bool DataWaiting() override {
    if (have_) return true;
    unsigned char b = 0;
    if (read(fd_, &b, 1) == 1) {
      byte_ = b;
      have_ = true;
    }
    return have_;
  }
  std::uint8_t ReadByte() override {
    have_ = false;
    return byte_;
  }
  bool CarrierLost() override { return false; }
  void FlushInput() override {}
  void Close() override {}
  int PollFd() const override { return fd_; }
  std::size_t sent() const { return sent_; }

 private:
  int fd_;
  bool have_ = false;
  std::uint8_t byte_ = 0;
  std::size_t sent_ = 0;
};

// Counts how often the real waiter returns.
class CountingWaiter final : public lt::platform::Waiter {
 public:
  explicit CountingWaiter(lt::platform::Waiter& inner) : inner_(inner) {}
  void Wait(double s) override {
    inner_.Wait(s);
    ++wakeups;
  }
  void Sleep(double s) override {
    inner_.Sleep(s);
    ++wakeups;
  }
  long wakeups = 0;

 private:
  lt::platform::Waiter& inner_;
};

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main() {
  constexpr double kSeconds = 10.0;
  int fds[2];
  if (pipe(fds) != 0) return 1;
  fcntl(fds[0], F_SETFL, O_NONBLOCK);

  lt::platform::TextScreen screen;
  lt::platform::NoKeyboard keyboard;
  PipeLine line(fds[0]);
  lt::platform::SystemClock clock;
  lt::platform::HeadlessPresenter presenter;
  lt::platform::PollWaiter poll_waiter(presenter, screen, keyboard, line);
  CountingWaiter waiter(poll_waiter);
  lt::platform::Machine machine{screen, keyboard, line, clock, waiter};

  lt::doorkit::DoorKit door(machine, nullptr);
  door.BaseName = "LETRTIDE";
  door.LocalMode = 0;
  door.PortOpen = -1;
  door.DisplayMode = 1;
  door.RunPhase = 2;
  int minutes = 60;
  door.SetTimes(minutes);
  screen.SetWindow(1, 23);

  std::thread caller([&] {
    std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
    const char key = 'k';
    if (write(fds[1], &key, 1) != 1) std::perror("write");
  });

  const auto wall0 = std::chrono::steady_clock::now();
  const double cpu0 = CpuSeconds();
  door.GetKey(0);
  const double cpu = CpuSeconds() - cpu0;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  caller.join();

  std::printf("idle_wait: key \"%s\" after %.2f s of waiting in GetKey\n", door.InText.c_str(), wall);
  std::printf("idle_wait: CPU seconds used: %.4f (aim: under 0.05 per 10 s)\n", cpu);
  std::printf("idle_wait: wake-ups: %ld (%.1f per second)\n", waiter.wakeups,
              static_cast<double>(waiter.wakeups) / wall);
  std::printf("idle_wait: bytes sent meanwhile: %zu\n", line.sent());
  close(fds[0]);
  close(fds[1]);
  return 0;
}
