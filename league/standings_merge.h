#pragma once
// The hub's merging: results from every board into one list, where the same
// caller's same day on the same board counts once (the first result that
// came; a later one for it changes nothing), and the standings made from it.

#include <string>
#include <vector>

#include "common/league_config.h"
#include "common/league_standings.h"
#include "league/league_state.h"

namespace lt::league {

// Adds `r` unless the list holds its caller's day on its board already;
// true when it was added.
bool MergeResult(std::vector<MergedResult>& results, const MergedResult& r);

// Moves the results of months before `keep_from` into the all-time sums.
void FoldOldMonths(LeagueState& state, const common::LeagueMonth& keep_from);

// The board's name for the standings: the member list's, `hub_board` for the
// hub, the address for a board no longer listed. At most 30 characters.
std::string BoardName(const common::LeagueConfig& config, const std::string& hub_board,
                      const common::NodeAddress& board);

// The standings of `month` on `day`: the month's callers by total, all time
// by total, and the results of the month's latest day that has any; ties in
// the order the results came; at most kMaxStandingRows rows each. The
// header's addresses and serial are left for the sender to fill.
common::LeagueStandings MakeStandings(const LeagueState& state, const common::LeagueConfig& config,
                                      const std::string& hub_board,
                                      const common::LeagueMonth& month, int day);

}  // namespace lt::league
