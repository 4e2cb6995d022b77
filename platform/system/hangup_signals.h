#pragma once
// SIGHUP (the BBS's pseudo-terminal closing, or the modem hanging up) and
// SIGTERM (the BBS giving up on its caller) must never kill the door in the
// middle of a visit: they only raise a flag, which the caller's line reports
// as a lost carrier, so the visit ends in order (records saved, log written).
// SIGPIPE is ignored: a write to a closed pipe or socket fails with EPIPE,
// which the line also takes as a lost carrier. Other signals keep their
// defaults.
//
// The handlers are installed without SA_RESTART, so a blocking write or poll
// returns with EINTR and the line looks at the flag at once. A signal that
// arrives just before a wait blocks is not lost either: the handler also
// writes a byte to a pipe that every wait watches (HangupWakeFd).

namespace lt::platform {

// Installs the handlers (idempotent). Call before the sysop's terminal is
// opened: curses only takes over the signals it finds at their defaults.
void InstallHangupSignals();
// True once SIGHUP or SIGTERM has arrived (since the last ClearHangupRequest).
bool HangupRequested();
// Forgets an arrived signal (a new visit in the same process, i.e. tests).
void ClearHangupRequest();
// Puts SIGHUP, SIGTERM and SIGPIPE back to their defaults, so that a program
// started in this one's place does not inherit an ignored SIGPIPE.
void RestoreSignalDefaults();
// True while the handlers are installed.
bool HangupSignalsInstalled();
// The reading end of the wake pipe: readable once a hang-up signal has
// arrived since the last DrainHangupWake; -1 before InstallHangupSignals.
int HangupWakeFd();
// Empties the wake pipe (the flag stays), so that a wait after the one that
// was woken blocks again.
void DrainHangupWake();

}  // namespace lt::platform
