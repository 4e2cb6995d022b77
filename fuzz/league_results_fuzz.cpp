// Fuzz target: a board's results packet: 1 to 4096 results in bounds. The fuzzer's bytes are the packet as it arrives in
// the inbound. Invariants: the reader either refuses it with a PacketError or
// takes it, and what it takes writes back to exactly the same bytes (nothing
// in a packet is read loosely); no packet larger than the bound is taken.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/league_results.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(lt::fuzz::Bytes(data, size));
  try {
    const auto p = lt::common::DecodeResultsPacket(bytes);
    LT_FUZZ_CHECK(size <= lt::common::kMaxPacketSize);
    LT_FUZZ_CHECK(lt::common::EncodeResultsPacket(p.header, p.results) == bytes);
  } catch (const lt::common::PacketError&) {
  }
  return 0;
}
