#include "platform/system/poll_waiter.h"

#include "platform/system/hangup_signals.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <thread>

namespace lt::platform {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double ThreadCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class Pipe {
 public:
  Pipe() { EXPECT_EQ(pipe(fds_), 0); }
  ~Pipe() {
    close(fds_[0]);
    close(fds_[1]);
  }
  int read_end() const { return fds_[0]; }
  void Put() const { ASSERT_EQ(write(fds_[1], "x", 1), 1); }

 private:
  int fds_[2] = {-1, -1};
};

class CountingPresenter final : public Presenter {
 public:
  void Present(TextScreen& screen) override {
    ++presents;
    screen.ClearDirty();
  }
  int presents = 0;
};

class FdKeyboard final : public Keyboard {
 public:
  std::string ReadKey() override { return {}; }
  int PollFd() const override { return fd; }
  int fd = -1;
};

class FdLine final : public NoLine {
 public:
  int PollFd() const override { return fd; }
  int fd = -1;
};

struct Rig {
  TextScreen screen;
  CountingPresenter presenter;
  FdKeyboard keyboard;
  FdLine line;
  PollWaiter waiter{presenter, screen, keyboard, line};
};

TEST(TimeoutMillis, RoundsUpToWholeMilliseconds) {
  const struct {
    double seconds;
    int ms;
  } cases[] = {
      {0.0, 0},    {-1.0, 0},  {std::nan(""), 0}, {0.0001, 1}, {0.001, 1},
      {0.0011, 2}, {0.2, 200}, {1.1, 1100},       {0.3, 300},  {1e12, INT_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeoutMillis(c.seconds), c.ms) << c.seconds;
}

TEST(PollWaiter, PresentsBeforeEveryWaitAndSleep) {
  Rig rig;
  rig.screen.Write("A");
  rig.waiter.Wait(0);
  EXPECT_EQ(rig.presenter.presents, 1);
  EXPECT_FALSE(rig.screen.AnyDirty());
  rig.waiter.Sleep(0);
  rig.waiter.Wait(0.001);
  EXPECT_EQ(rig.presenter.presents, 3);
}

TEST(PollWaiter, IdleWaitSleepsTheTimeoutWithoutUsingCpu) {
  Rig rig;
  Pipe keys, line;
  rig.keyboard.fd = keys.read_end();
  rig.line.fd = line.read_end();
  const double cpu = ThreadCpuSeconds();
  const auto start = Clock::now();
  rig.waiter.Wait(0.2);
  EXPECT_GE(SecondsSince(start), 0.19);
  EXPECT_LT(ThreadCpuSeconds() - cpu, 0.05);
}

TEST(PollWaiter, WithNoDescriptorStillSleeps) {
  Rig rig;  // keyboard and line both -1
  const double cpu = ThreadCpuSeconds();
  const auto start = Clock::now();
  rig.waiter.Wait(0.1);
  EXPECT_GE(SecondsSince(start), 0.09);
  EXPECT_LT(ThreadCpuSeconds() - cpu, 0.05);
}

// A byte arriving on either descriptor ends a long wait; the bound is far
// below the timeout, so only an ignored descriptor can fail it.
TEST(PollWaiter, ByteOnKeyboardOrLineWakesAtOnce) {
  for (bool on_line : {false, true}) {
    Rig rig;
    Pipe keys, line;
    rig.keyboard.fd = keys.read_end();
    rig.line.fd = line.read_end();
    std::thread writer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      (on_line ? line : keys).Put();
    });
    const auto start = Clock::now();
    rig.waiter.Wait(60.0);
    writer.join();
    EXPECT_LT(SecondsSince(start), 30.0) << (on_line ? "line" : "keyboard");
  }
}

// The line is opened after the waiter is built: its descriptor is asked for
// on every wait.
TEST(PollWaiter, TakesTheLineDescriptorKnownAtEachWait) {
  Rig rig;
  Pipe line;
  rig.waiter.Wait(0.001);  // no line yet
  line.Put();
  rig.line.fd = line.read_end();
  const auto start = Clock::now();
  rig.waiter.Wait(60.0);
  EXPECT_LT(SecondsSince(start), 30.0);
}

TEST(PollWaiter, SleepIgnoresWaitingInput) {
  Rig rig;
  Pipe keys;
  keys.Put();
  rig.keyboard.fd = keys.read_end();
  const auto start = Clock::now();
  rig.waiter.Sleep(0.15);
  EXPECT_GE(SecondsSince(start), 0.14);
}

void Ignore(int) {}

// A signal (a terminal resize, say) interrupts the sleep, which then goes on
// for the rest of its time.
TEST(PollWaiter, SleepResumesAfterASignal) {
  struct sigaction action {};
  struct sigaction previous {};
  action.sa_handler = Ignore;  // no SA_RESTART: the sleep sees EINTR
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);

  Rig rig;
  const pthread_t self = pthread_self();
  std::thread signaller([self] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    pthread_kill(self, SIGUSR1);
  });
  const auto start = Clock::now();
  rig.waiter.Sleep(0.2);
  const double slept = SecondsSince(start);
  signaller.join();
  sigaction(SIGUSR1, &previous, nullptr);
  EXPECT_GE(slept, 0.19);
}

// A hang-up signal ends a sleep and a wait at once, also one that arrived
// just before the wait began (the wake pipe keeps it); the wait after that
// blocks again rather than returning at once for ever.
TEST(PollWaiter, HangupSignalEndsSleepAndWaitOnce) {
  const bool installed = HangupSignalsInstalled();
  InstallHangupSignals();
  Rig rig;
  for (bool sleep : {true, false}) {
    ClearHangupRequest();
    raise(SIGHUP);  // before the wait
    auto start = Clock::now();
    if (sleep) {
      rig.waiter.Sleep(60.0);
    } else {
      rig.waiter.Wait(60.0);
    }
    EXPECT_LT(SecondsSince(start), 30.0) << (sleep ? "sleep" : "wait");
    EXPECT_TRUE(HangupRequested());
    start = Clock::now();
    rig.waiter.Sleep(0.1);
    EXPECT_GE(SecondsSince(start), 0.09) << "the wake was not taken";
  }
  ClearHangupRequest();
  if (!installed) RestoreSignalDefaults();
}

}  // namespace
}  // namespace lt::platform
