// How much CPU an idle door uses: a DoorKit on the real waiter (poll on the
// keyboard and the line) waits in GetKey for ten seconds of the real clock,
// with no keyboard and a caller's line that delivers nothing until a byte is
// written to it after ten seconds. Prints the CPU seconds used and the number
// of wake-ups (returns from the waiter).
//
// Three times: headless with no sysop's console (the door as it waits with
// nothing local at all); with the sysop's console offered on its socket and
// nobody attached (what every FOSSIL visit now pays); and with a spy
// attached, which also gives the bytes the spy gets while the door idles and
// per key the caller types into a line of input (each echoed on the screen).

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "doorkit/door_kit.h"
#include "platform/console/console_server.h"
#include "platform/console/console_socket.h"
#include "platform/line/line.h"
#include "platform/screen/presenter.h"
#include "platform/screen/text_screen.h"
#include "platform/system/clock.h"
#include "platform/system/poll_waiter.h"
#include "platform/terminal/keyboard.h"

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

// A spy that takes everything the console sends and counts it.
class CountingSpy {
 public:
  explicit CountingSpy(const std::string& path) : fd_(lt::platform::ConnectSocket(path)) {
    reader_ = std::thread([this] {
      char buf[8192];
      for (;;) {
        const ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0) return;
        bytes += static_cast<std::size_t>(n);
      }
    });
  }
  ~CountingSpy() {
    shutdown(fd_, SHUT_RDWR);
    reader_.join();
    close(fd_);
  }
  std::atomic<std::size_t> bytes{0};

 private:
  int fd_;
  std::thread reader_;
};

void Measure(const char* label, lt::platform::Presenter& presenter,
             lt::platform::Keyboard& keyboard, CountingSpy* spy) {
  constexpr double kSeconds = 10.0;
  int fds[2];
  if (pipe(fds) != 0) return;
  fcntl(fds[0], F_SETFL, O_NONBLOCK);

  lt::platform::TextScreen screen;
  PipeLine line(fds[0]);
  lt::platform::SystemClock clock;
  lt::platform::PollWaiter poll_waiter(presenter, screen, keyboard, line);
  CountingWaiter waiter(poll_waiter);
  lt::platform::Machine machine{screen, keyboard, line, clock, waiter};

  lt::doorkit::DoorKit door(machine, nullptr);
  door.BaseName = "LETRTIDE";
  door.LocalMode = 0;
  door.Line.PortOpen = -1;
  door.DisplayMode = 1;
  door.RunPhase = 2;
  int minutes = 60;
  door.SetTimes(minutes);
  screen.SetWindow(1, 23);
  // An attached spy gets the whole screen first; that is not idle cost.
  presenter.Present(screen);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::size_t spy0 = spy != nullptr ? spy->bytes.load() : 0;

  std::thread caller([&] {
    std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
    const char key = 'k';
    if (write(fds[1], &key, 1) != 1) std::perror("write");
  });

  const long wakeups0 = waiter.wakeups;
  const auto wall0 = std::chrono::steady_clock::now();
  const double cpu0 = CpuSeconds();
  door.GetKey(0);
  const double cpu = CpuSeconds() - cpu0;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  caller.join();
  const long wakeups = waiter.wakeups - wakeups0;

  std::printf("idle_wait (%s): key \"%s\" after %.2f s of waiting in GetKey\n", label,
              door.InText.c_str(), wall);
  std::printf("idle_wait (%s): CPU seconds used: %.4f (aim: under 0.05 per 10 s)\n", label, cpu);
  std::printf("idle_wait (%s): wake-ups: %ld (%.1f per second)\n", label, wakeups,
              static_cast<double>(wakeups) / wall);
  std::printf("idle_wait (%s): bytes sent to the caller meanwhile: %zu\n", label, line.sent());
  if (spy != nullptr) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::printf("idle_wait (%s): bytes sent to the spy meanwhile: %zu\n", label, spy->bytes - spy0);

    // The caller types a line of 20 keys, each echoed at its place.
    constexpr int kKeys = 20;
    std::thread typist([&] {
      for (int i = 0; i < kKeys; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const char key = static_cast<char>('a' + i);
        if (write(fds[1], &key, 1) != 1) std::perror("write");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (write(fds[1], "\r", 1) != 1) std::perror("write");
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::size_t before = spy->bytes;
    int col = 10;
    door.GetInput(10, col, 15, 0, kKeys, 0, 0);
    typist.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::printf("idle_wait (%s): bytes to the spy per key typed into a line: %.1f\n", label,
                static_cast<double>(spy->bytes - before) / (kKeys + 1));
  }
  close(fds[0]);
  close(fds[1]);
}

}  // namespace

int main() {
  {
    lt::platform::NoKeyboard keyboard;
    lt::platform::HeadlessPresenter presenter;
    Measure("no sysop's console", presenter, keyboard, nullptr);
  }
  char dir[] = "/tmp/lt-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) return 1;
  const std::string path = std::string(dir) + "/LTNODE1.SOCK";
  {
    lt::platform::ConsoleServer console;
    if (console.Offer(path, "bench") != lt::platform::ListeningSocket::Status::kListening) return 1;
    Measure("console offered, nobody attached", console, console, nullptr);
  }
  {
    lt::platform::ConsoleServer console;
    if (console.Offer(path, "bench") != lt::platform::ListeningSocket::Status::kListening) return 1;
    CountingSpy spy(path);
    Measure("spy attached", console, console, &spy);
    lt::platform::TextScreen screen;
    console.End(screen, "end");
  }
  rmdir(dir);
  return 0;
}
