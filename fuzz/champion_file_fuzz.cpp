// Fuzz target: the champion file LETRTIDE.CHP, its record and the champion
// check of a visit's end. The fuzzer's bytes are the file. Invariants: a
// whole record encodes back to its stored bytes; a short file reads as its
// bytes completed from the fill record; the check rewrites the record only
// when the caller's total passes the stored best, then with exactly the
// caller as the best, and never touches a byte past the record.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/champion_record.h"
#include "doorkit/program_end.h"
#include "fuzz/fuzz_support.h"
#include "game/champion_file.h"
#include "game/game.h"
#include "platform/files/files.h"
#include "tests/support/test_door.h"

using lt::common::ChampionRecord;
using lt::common::kChampionRecordSize;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lt::fuzz::EnterWorkDir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = lt::fuzz::Bytes(data, size);
  const lt::fuzz::DescriptorWatch descriptors;
  const std::string path = "LETRTIDE.CHP";
  lt::fuzz::PutFile(path, bytes);

  lt::test::TestDoor t;
  t.LocalRun();
  // The fill the champion check uses: a new record of today.
  const ChampionRecord fill = lt::game::NewChampionRecord(t.clock.Date(), t.door.DayNumber(), 15);
  std::string expected(bytes.substr(0, kChampionRecordSize));
  if (expected.size() < kChampionRecordSize) {
    expected += lt::common::EncodeChampionRecord(fill).substr(expected.size());
  }
  const ChampionRecord stored = lt::common::DecodeChampionRecord(expected);
  LT_FUZZ_CHECK(lt::common::EncodeChampionRecord(stored) == expected);
  {
    const lt::platform::File file = lt::platform::File::Open(path, lt::platform::OpenMode::kRead);
    bool short_file = false;
    LT_FUZZ_CHECK(lt::game::ReadChampion(file, fill, &short_file) == stored);
    LT_FUZZ_CHECK(short_file == (size < kChampionRecordSize));
  }

  lt::game::Game g{t.door};
  g.Today = g.PlayDay = 15;
  g.Player.PlayerName = "FUZZ CALLER";
  g.Player.PlayerName.resize(30, ' ');
  g.Player.MonthScore = 5000;
  try {
    g.CheckTopScore();
  } catch (const lt::doorkit::ProgramEnd&) {
    LT_FUZZ_CHECK(!"the champion check ended the visit");
  }
  const std::string after = lt::fuzz::GetFile(path);
  const bool passed = 5000 * lt::common::kCurrencyScale > stored.TopScore;
  if (passed) {
    ChampionRecord best = stored;
    best.TopName = g.Player.PlayerName;
    best.TopScore = 5000 * lt::common::kCurrencyScale;
    LT_FUZZ_CHECK(g.Champion == best);
    LT_FUZZ_CHECK(after.substr(0, kChampionRecordSize) == lt::common::EncodeChampionRecord(best));
    if (size > kChampionRecordSize) LT_FUZZ_CHECK(after.substr(kChampionRecordSize) == bytes.substr(kChampionRecordSize));
  } else {
    LT_FUZZ_CHECK(g.Champion == stored);
    LT_FUZZ_CHECK(after == bytes);
  }
  descriptors.Check();
  return 0;
}
