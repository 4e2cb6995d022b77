// Fuzz target: the opening picture (LETRTIDE.ANS for colour callers,
// LETRTIDE.ASC for monochrome ones) shown by the door to a caller on line and
// in a LOCAL run. The fuzzer's bytes are the picture file. Invariants: the
// door shows it without failing; a caller on line is sent the whole file but
// its last byte (the first screen clear taken out), unchanged; the sysop's
// status rows under the text window survive whatever the picture draws.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "doorkit/program_end.h"
#include "fuzz/fuzz_support.h"
#include "platform/screen/text_screen.h"
#include "tests/support/test_door.h"

namespace {

void Show(std::string_view bytes, int display_mode, bool local) {
  lt::test::TestDoor t;
  if (local) t.LocalRun();
  t.door.DisplayMode = display_mode;
  t.screen.PutText(24, 1, "status row 24", 0x70);
  t.screen.PutText(25, 1, "status row 25", 0x70);
  const lt::platform::Region status = t.screen.Save(24, 1, 25, 80);
  try {
    t.door.DisplayAnsAsc();
  } catch (const lt::doorkit::ProgramEnd&) {
    LT_FUZZ_CHECK(!"a picture ended the visit");
  }
  LT_FUZZ_CHECK(t.screen.Save(24, 1, 25, 80) == status);
  if (local) return;
  std::string shown(bytes.substr(0, bytes.empty() ? 0 : bytes.size() - 1));
  if (const std::size_t at = shown.find("\x1B[2J"); at != std::string::npos) shown.erase(at, 4);
  LT_FUZZ_CHECK(t.line.Sent().find(shown) != std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lt::fuzz::EnterWorkDir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = lt::fuzz::Bytes(data, size);
  const lt::fuzz::DescriptorWatch descriptors;
  lt::fuzz::PutFile("LETRTIDE.ANS", bytes);
  lt::fuzz::PutFile("LETRTIDE.ASC", bytes);
  Show(bytes, 1, false);
  Show(bytes, 2, false);
  Show(bytes, 1, true);
  descriptors.Check();
  return 0;
}
