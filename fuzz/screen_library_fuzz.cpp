// Fuzz target: the screen library LETRTIDE.SLB, read from the file by screen
// number and whole (the dump). The fuzzer's bytes are the library.
// Invariants: a screen reads from the file exactly as from the same bytes in
// memory, and fails only with error 62; a screen reads exactly when the whole
// reading calls its entry readable, with the same text; and a library built
// from the readable screens reads back with the same texts.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/screen_library.h"
#include "fuzz/fuzz_support.h"
#include "platform/files/basic_error.h"

namespace {

// Screen n from the file, nothing when it is error 62.
std::optional<std::string> FromFile(const std::string& path, int n) {
  try {
    return lt::common::ReadScreenText(path, n, lt::platform::Share::kNone);
  } catch (const lt::platform::BasicError& e) {
    LT_FUZZ_CHECK(e.code() == lt::platform::error_code::kInputPastEnd);
    return std::nullopt;
  }
}

std::optional<std::string> FromBytes(std::string_view library, int n) {
  try {
    return lt::common::ScreenTextFromBytes(library, n);
  } catch (const lt::platform::BasicError& e) {
    LT_FUZZ_CHECK(e.code() == lt::platform::error_code::kInputPastEnd);
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lt::fuzz::EnterWorkDir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = lt::fuzz::Bytes(data, size);
  const lt::fuzz::DescriptorWatch descriptors;
  const std::string path = "LETRTIDE.SLB";
  lt::fuzz::PutFile(path, bytes);

  const lt::common::ScreenLibraryContents all = lt::common::ReadScreenLibrary(path);
  LT_FUZZ_CHECK(all.file_size == size);
  LT_FUZZ_CHECK(all.entries.size() == all.texts.size());
  LT_FUZZ_CHECK(all.entries.size() * lt::common::kScreenEntrySize <= size);

  std::vector<lt::common::ScreenEntryData> rebuilt;
  const int last = static_cast<int>(all.entries.size()) + 1;
  for (int n = -1; n <= last; ++n) {
    const std::optional<std::string> file = FromFile(path, n);
    LT_FUZZ_CHECK(file == FromBytes(bytes, n));
    if (n < 1 || n > static_cast<int>(all.entries.size())) {
      LT_FUZZ_CHECK(!file.has_value());
      continue;
    }
    const lt::common::ScreenEntry& entry = all.entries[static_cast<std::size_t>(n - 1)];
    LT_FUZZ_CHECK(entry.number == n);
    LT_FUZZ_CHECK(entry.readable == file.has_value());
    if (!file) continue;
    LT_FUZZ_CHECK(*file == all.texts[static_cast<std::size_t>(n - 1)]);
    LT_FUZZ_CHECK(file->size() == entry.length);
    if (n <= lt::common::kMaxScreenNumber) {
      rebuilt.push_back({n, lt::common::TrimScreenName(entry.name), *file});
    }
  }

  const std::string library = lt::common::BuildLibrary(rebuilt);
  for (const lt::common::ScreenEntryData& screen : rebuilt) {
    LT_FUZZ_CHECK(FromBytes(library, screen.number) == screen.text);
  }
  descriptors.Check();
  return 0;
}
