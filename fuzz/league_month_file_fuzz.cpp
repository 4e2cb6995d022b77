// Fuzz target: the league month file: one playable puzzle a day of its month. The fuzzer's bytes are the packet as it arrives in
// the inbound. Invariants: the reader either refuses it with a PacketError or
// takes it, and what it takes writes back to exactly the same bytes (nothing
// in a packet is read loosely); no packet larger than the bound is taken.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/league_month_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(lt::fuzz::Bytes(data, size));
  try {
    const auto p = lt::common::DecodeMonthFile(bytes);
    LT_FUZZ_CHECK(size <= lt::common::kMaxPacketSize);
    LT_FUZZ_CHECK(lt::common::EncodeMonthFile(p.header, p.days) == bytes);
  } catch (const lt::common::PacketError&) {
  }
  return 0;
}
