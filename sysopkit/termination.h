#pragma once
// SIGTERM, SIGHUP and SIGINT while LT_SETUP or LT_EDIT runs: the program does
// not die on the spot (which would leave the sysop's terminal in raw mode) but
// notes the request; the next wait for a key ends the program in order,
// without writing its files.

namespace lt::sysopkit {

// Installs the handlers (without SA_RESTART, so a waiting poll() returns).
void InstallTerminationHandlers();
// True once one of the signals has arrived.
bool TerminationRequested();

}  // namespace lt::sysopkit
