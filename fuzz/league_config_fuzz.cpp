// Fuzz target: LTLEAGUE.CFG as LT_LEAGUE and the door read it. The fuzzer's
// bytes are the file. Invariants: a configuration read without problems
// holds a league name, addresses and members within their bounds (no member
// twice, none the hub, all in this board's zone, at least one at the hub).

#include <cstddef>
#include <cstdint>
#include <set>

#include "common/league_config.h"
#include "common/league_packet.h"
#include "fuzz/fuzz_support.h"
#include "platform/files/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const lt::common::LeagueConfigReading r =
      lt::common::ParseLeagueConfig(lt::platform::SplitLines(lt::fuzz::Bytes(data, size)));
  if (!r.problems.empty()) return 0;
  const lt::common::LeagueConfig& c = r.config;
  LT_FUZZ_CHECK(lt::common::IsEntryName(c.league, lt::common::kLeagueNameSize));
  LT_FUZZ_CHECK(!c.outbound.empty() && !c.inbound.empty());
  LT_FUZZ_CHECK(c.hub.zone == c.address.zone);
  LT_FUZZ_CHECK(!c.IsHub() || !c.members.empty());
  LT_FUZZ_CHECK(c.members.size() <= lt::common::kMaxLeagueMembers);
  std::set<lt::common::NodeAddress> seen;
  for (const lt::common::LeagueMember& m : c.members) {
    LT_FUZZ_CHECK(seen.insert(m.address).second);
    LT_FUZZ_CHECK(m.address != c.hub && m.address.zone == c.address.zone);
    LT_FUZZ_CHECK(lt::common::IsEntryName(m.board, lt::common::kEntryNameSize));
    LT_FUZZ_CHECK(c.Member(m.address) == &m);
  }
  return 0;
}
