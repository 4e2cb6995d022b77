#pragma once
// LT_LEAGUE RUN: one round of the league's work in the door directory (the
// current directory), safe to run at any time and as often as wanted; a run
// with nothing new changes nothing.
//
// Every board: the packets in the secure inbound are checked (the envelope,
// the kind this board takes, the sender: the hub at a member, a listed member
// at the hub; the addressee, the league, the month, a serial not seen
// before) and taken in whole or refused whole (one warning in LETRTIDE.ERR
// each), then moved to processed/ or bad/; packets the mailer's busy flag
// kept from their flow file earlier are listed.
//
// A member: a month file becomes LTLEAGUE.QTS (this month) or LTLEAGUE.NXT
// (the next); standings become LTLEAGUE.STD; the door's queued results go to
// the hub; the bulletins LTLEAGUE.TXT and LTLEAGUE.ANS are written.
//
// The hub: from the 25th (and for the running month when it has none) the
// month's puzzles are drawn from LETRTIDE.QTS, shuffled as the roll-over
// shuffles, and sent to every member as a month file; results (the members'
// and the hub's own callers') are merged; new standings are sent to every
// member; the bulletins and LTLEAGUE.HTM are written.

#include <random>
#include <string>
#include <vector>

#include "platform/system/clock.h"

namespace lt::league {

inline constexpr const char* kPacketFolder = "LTOUT";
inline constexpr int kMonthFileFromDay = 25;

struct RunReport {
  int exit_status = 0;
  std::vector<std::string> lines;  // what the run did, for the scheduler's log
};

RunReport RunLeague(platform::Clock& clock, std::mt19937& random);

}  // namespace lt::league
