#include "platform/hangup_signals.h"

#include <csignal>

namespace lt::platform {

namespace {

volatile std::sig_atomic_t g_hangup = 0;
bool g_installed = false;

extern "C" void OnHangupSignal(int) { g_hangup = 1; }

void SetHandler(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: blocking calls return with EINTR
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void InstallHangupSignals() {
  SetHandler(SIGHUP, OnHangupSignal);
  SetHandler(SIGTERM, OnHangupSignal);
  SetHandler(SIGPIPE, SIG_IGN);
  g_installed = true;
}

bool HangupRequested() { return g_hangup != 0; }

void ClearHangupRequest() { g_hangup = 0; }

void RestoreSignalDefaults() {
  SetHandler(SIGHUP, SIG_DFL);
  SetHandler(SIGTERM, SIG_DFL);
  SetHandler(SIGPIPE, SIG_DFL);
  g_installed = false;
}

bool HangupSignalsInstalled() { return g_installed; }

}  // namespace lt::platform
