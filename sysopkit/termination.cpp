#include "sysopkit/termination.h"

#include <csignal>
#include <initializer_list>

namespace lt::sysopkit {

namespace {

volatile std::sig_atomic_t g_requested = 0;

extern "C" void NoteTermination(int) { g_requested = 1; }

}  // namespace

void InstallTerminationHandlers() {
  struct sigaction action {};
  action.sa_handler = NoteTermination;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaction(sig, &action, nullptr);
}

bool TerminationRequested() { return g_requested != 0; }

}  // namespace lt::sysopkit
