// Fuzz target: LETRTIDE.CFG as the setup program loads it into its form. The
// fuzzer's bytes are the file; the real form start reads it (with the shipped
// screen library drawing the form). Invariants: loading ends normally or
// through the program's own end, never otherwise; every field holds no more
// than the form lets it hold (field 11 with its own final separator); and
// what the form saves, loaded and saved again, is the same file: one save
// settles a configuration.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/config_file.h"
#include "fuzz/fuzz_support.h"
#include "setup/form_fields.h"
#include "setup/setup_form.h"
#include "sysopkit/full_screen_console.h"
#include "tests/support/full_screen_harness.h"

namespace {

// The fields the form holds after loading `text` as LETRTIDE.CFG; false when
// the program ended instead.
bool Load(const std::string& text, lt::common::SetupFields& fields) {
  lt::fuzz::PutFile(lt::common::kConfigFileName, text);
  lt::test::SetupRig rig;
  lt::setup::SetupForm form(rig.console);
  try {
    form.Start();
  } catch (const lt::sysopkit::ProgramEnd&) {
    return false;
  }
  fields = form.fields();
  for (int n = 1; n <= lt::setup::kFieldCount; ++n) {
    const std::size_t holds = static_cast<std::size_t>(lt::setup::Field(n).Holds());
    LT_FUZZ_CHECK(fields[static_cast<std::size_t>(n - 1)].size() <= holds + (n == 11 ? 1 : 0));
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lt::fuzz::EnterWorkDir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const lt::fuzz::DescriptorWatch descriptors;
  lt::common::SetupFields first;
  if (!Load(std::string(lt::fuzz::Bytes(data, size)), first)) return 0;
  const std::string saved = lt::common::WriteConfigText(first);
  lt::common::SetupFields again;
  LT_FUZZ_CHECK(Load(saved, again));
  LT_FUZZ_CHECK(lt::common::WriteConfigText(again) == saved);
  descriptors.Check();
  return 0;
}
