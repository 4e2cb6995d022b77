#include "platform/system/hangup_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace lt::platform {

namespace {

volatile std::sig_atomic_t g_hangup = 0;
bool g_installed = false;
int g_wake_read = -1;
volatile std::sig_atomic_t g_wake_write = -1;

extern "C" void OnHangupSignal(int) {
  g_hangup = 1;
  const int saved = errno;
  const int fd = g_wake_write;
  // A full pipe already says enough.
  if (fd >= 0) (void)!::write(fd, "h", 1);
  errno = saved;
}

void OpenWakePipe() {
  if (g_wake_read >= 0) return;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  g_wake_read = fds[0];
  g_wake_write = fds[1];
}

void SetHandler(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: blocking calls return with EINTR
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void InstallHangupSignals() {
  OpenWakePipe();
  SetHandler(SIGHUP, OnHangupSignal);
  SetHandler(SIGTERM, OnHangupSignal);
  SetHandler(SIGPIPE, SIG_IGN);
  g_installed = true;
}

bool HangupRequested() { return g_hangup != 0; }

void ClearHangupRequest() {
  g_hangup = 0;
  DrainHangupWake();
}

void RestoreSignalDefaults() {
  SetHandler(SIGHUP, SIG_DFL);
  SetHandler(SIGTERM, SIG_DFL);
  SetHandler(SIGPIPE, SIG_DFL);
  g_installed = false;
}

bool HangupSignalsInstalled() { return g_installed; }

int HangupWakeFd() { return g_wake_read; }

void DrainHangupWake() {
  if (g_wake_read < 0) return;
  char buf[64];
  while (::read(g_wake_read, buf, sizeof buf) > 0) {
  }
}

}  // namespace lt::platform
