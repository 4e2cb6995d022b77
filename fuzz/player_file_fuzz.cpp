// Fuzz target: the player file LETRTIDE.DAT: its records, the month's
// ranking, and a visit's look-up and save of the caller's record. The
// fuzzer's bytes are the file. Invariants: every whole record encodes back to
// its stored bytes; the ranking is an ordering of all whole records, highest
// total first; the look-up and the save change the caller's record and no
// other caller's, and what is saved reads back as the record in memory.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/config_file.h"
#include "common/player_record.h"
#include "common/ranking.h"
#include "doorkit/program_end.h"
#include "fuzz/fuzz_support.h"
#include "game/game.h"
#include "platform/files/basic_error.h"
#include "tests/support/test_door.h"

using lt::common::kPlayerRecordSize;

namespace {

// The name as the look-up compares it: trailing blanks off.
std::string Key(std::string_view stored) {
  const std::size_t end = stored.find_last_not_of(' ');
  return lt::common::UpperCase(end == std::string_view::npos ? std::string_view{} : stored.substr(0, end + 1));
}

// Record n (from 1) of `bytes`, or "" when the file holds no such whole record.
std::string_view RecordOf(std::string_view bytes, int n) {
  const std::size_t at = static_cast<std::size_t>(n - 1) * kPlayerRecordSize;
  return at + kPlayerRecordSize <= bytes.size() ? bytes.substr(at, kPlayerRecordSize) : std::string_view{};
}

// A visit's look-up and save for `user`, checked against the file before.
void Visit(std::string_view before, const std::string& user) {
  const std::string path = "LETRTIDE.DAT";
  lt::fuzz::PutFile(path, before);
  lt::test::TestDoor t;
  t.door.hooks = &t.game;
  t.LocalRun();
  t.door.Caller.UserName = user;
  lt::game::Game g{t.door};
  g.Today = g.PlayDay = 15;
  lt::fuzz::RemoveFile("LETRTIDE.CHP");
  try {
    g.FindPlayer();
    g.Player.MonthScore ^= 1;  // any change, never an overflow
    g.SavePlayer();
  } catch (const lt::doorkit::ProgramEnd&) {
    return;  // the error trap's report: a designed way out
  } catch (const lt::platform::BasicError&) {
    return;
  }
  const std::string after = lt::fuzz::GetFile(path);
  const int old_count = lt::common::WholePlayerRecords(before);
  const int new_count = lt::common::WholePlayerRecords(after);
  LT_FUZZ_CHECK(g.RecordNumber >= 1 && g.RecordNumber <= new_count);
  LT_FUZZ_CHECK(new_count == old_count || (new_count == old_count + 1 && g.RecordNumber == new_count));
  LT_FUZZ_CHECK(Key(g.Player.PlayerName) == Key(std::string_view(user).substr(0, 30)));
  LT_FUZZ_CHECK(RecordOf(after, g.RecordNumber) == lt::common::EncodePlayerRecord(g.Player));
  for (int n = 1; n <= old_count; ++n) {
    if (n != g.RecordNumber) LT_FUZZ_CHECK(RecordOf(after, n) == RecordOf(before, n));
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

  const int count = lt::common::WholePlayerRecords(bytes);
  LT_FUZZ_CHECK(count == static_cast<int>(size / kPlayerRecordSize));
  for (int n = 1; n <= count; ++n) {
    const std::string_view stored = RecordOf(bytes, n);
    LT_FUZZ_CHECK(lt::common::EncodePlayerRecord(lt::common::DecodePlayerRecord(stored)) == stored);
    LT_FUZZ_CHECK(lt::common::PlayerRecordAt(bytes, n) == lt::common::DecodePlayerRecord(stored));
  }

  std::vector<int> ranked = lt::common::RankPlayerRecords(bytes);
  LT_FUZZ_CHECK(static_cast<int>(ranked.size()) == count);
  for (std::size_t i = 1; i < ranked.size(); ++i) {
    const auto& a = lt::common::PlayerRecordAt(bytes, ranked[i - 1]);
    const auto& b = lt::common::PlayerRecordAt(bytes, ranked[i]);
    LT_FUZZ_CHECK(a.MonthScore > b.MonthScore || (a.MonthScore == b.MonthScore && ranked[i - 1] < ranked[i]));
  }
  std::string file_order;
  for (const int n : ranked) file_order += RecordOf(bytes, n);
  LT_FUZZ_CHECK(lt::common::RankedPlayerFile(bytes) == file_order);
  std::sort(ranked.begin(), ranked.end());
  for (int n = 1; n <= count; ++n) LT_FUZZ_CHECK(ranked[static_cast<std::size_t>(n - 1)] == n);

  // A caller whose name the file holds (its last whole record), and a new one.
  if (count > 0) Visit(bytes, Key(RecordOf(bytes, count).substr(0, 30)));
  Visit(bytes, "FUZZ NEWCOMER");
  descriptors.Check();
  return 0;
}
