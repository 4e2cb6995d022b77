// Fuzz target: the daily check with the monthly roll-over on a damaged
// champion file. The fuzzer's first byte picks the day of the visit in March
// 2026 (low five bits: day 1 + n % 31), single or multi-node (bit 5) and
// whether there is a champion file at all (bit 6); the rest is LETRTIDE.CHP.
// Beside it lie a small player file of four callers and a quote file of 31
// records. Invariants: the check returns or gives the designed failure report
// (a champion record whose fields make no date), nothing else; after a report
// no file has changed but a record completed from a short file; otherwise the
// visit finds either the old month whole (every caller's record as it was,
// the check day today) or the new month whole (the player file gone, the
// ranked month kept in LETRTIDE.OLD, last month's champion its best, the
// month stamp today's date, the all-time champion kept), and the roll-over
// happens exactly when the day and the month of the record say so. The quote
// file keeps exactly its records; no lock, journal or shuffle file is left.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/champion_record.h"
#include "common/config_file.h"
#include "common/player_record.h"
#include "common/ranking.h"
#include "doorkit/program_end.h"
#include "fuzz/fuzz_support.h"
#include "game/champion_file.h"
#include "game/game.h"
#include "platform/files/basic_error.h"
#include "tests/support/test_door.h"

namespace {

using lt::common::ChampionRecord;
using lt::common::kChampionRecordSize;
using lt::common::PlayerRecord;

constexpr std::size_t kQuoteRecordSize = 222;

PlayerRecord Player(const char* name, int score) {
  PlayerRecord r;
  r.PlayerName = name;
  r.PlayerName.resize(30, ' ');
  r.MonthScore = score;
  r.DaysPlayed = 2;
  r.LastPlayed = "02-10-2026";
  return r;
}

// The month's callers, in the order they first came; two tied at the top.
std::string PlayerFile() {
  std::string bytes;
  for (const PlayerRecord& r : {Player("ANN OTHER", 300), Player("KIM TALLOW", 900),
                                Player("LOW TIDE", -5), Player("TIED SECOND", 900)}) {
    bytes += lt::common::EncodePlayerRecord(r);
  }
  return bytes;
}

std::string QuoteFile() {
  std::string bytes;
  for (int i = 0; i < 31; ++i) bytes += std::string(kQuoteRecordSize, static_cast<char>('A' + i));
  return bytes;
}

std::vector<std::string> Records(const std::string& bytes, std::size_t size) {
  std::vector<std::string> records;
  for (std::size_t at = 0; at + size <= bytes.size(); at += size) records.push_back(bytes.substr(at, size));
  std::sort(records.begin(), records.end());
  return records;
}

std::string TwoDigits(int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lt::fuzz::EnterWorkDir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int today = 1 + (data[0] & 0x1F) % 31;
  const bool multi = (data[0] & 0x20) != 0;
  const bool have_champion_file = (data[0] & 0x40) == 0;
  const std::string_view chp = lt::fuzz::Bytes(data + 1, size - 1);
  const std::string date = "03-" + TwoDigits(today) + "-2026";

  for (const char* name : {"LETRTIDE.OLD", "LETRTIDE.JNL", "LETRTIDE.XXX", "LETRTIDE.TMP", "LETRTIDE.CHP"}) {
    lt::fuzz::RemoveFile(name);
  }
  const std::string players = PlayerFile();
  const std::string quotes = QuoteFile();
  lt::fuzz::PutFile("LETRTIDE.DAT", players);
  lt::fuzz::PutFile("LETRTIDE.QTS", quotes);
  if (have_champion_file) lt::fuzz::PutFile("LETRTIDE.CHP", chp);

  const lt::fuzz::DescriptorWatch descriptors;
  lt::test::TestDoor t;
  t.door.hooks = &t.game;
  t.LocalRun();
  t.clock.SetDate(date);
  t.door.Config.MultiNode = multi;
  lt::game::Game g{t.door};

  const ChampionRecord fill = lt::game::NewChampionRecord(date, t.door.DayNumber(), today);
  // The record as the check reads it: a short file completed from the fill.
  std::string whole(chp.substr(0, kChampionRecordSize));
  if (whole.size() < kChampionRecordSize) whole += lt::common::EncodeChampionRecord(fill).substr(whole.size());
  const ChampionRecord stored = lt::common::DecodeChampionRecord(whole);
  const std::string rest = chp.size() > kChampionRecordSize ? std::string(chp.substr(kChampionRecordSize)) : "";

  bool reported = false;
  try {
    g.DailyCheck();
  } catch (const lt::platform::BasicError& e) {
    LT_FUZZ_CHECK(e.code() == lt::platform::error_code::kDoorOwn);
    reported = true;
  } catch (const lt::doorkit::ProgramEnd&) {
    LT_FUZZ_CHECK(!"the daily check ended the visit");
  }
  descriptors.Check();
  for (const char* name : {"LETRTIDE.JNL", "LETRTIDE.XXX", "LETRTIDE.TMP"}) {
    LT_FUZZ_CHECK(lt::fuzz::GetFile(name).empty());
  }
  LT_FUZZ_CHECK(Records(lt::fuzz::GetFile("LETRTIDE.QTS"), kQuoteRecordSize) == Records(quotes, kQuoteRecordSize));

  const std::string chp_after = lt::fuzz::GetFile("LETRTIDE.CHP");
  if (!have_champion_file) {
    // The first run: a new champion file, the player file kept as the backup.
    LT_FUZZ_CHECK(!reported);
    LT_FUZZ_CHECK(chp_after == lt::common::EncodeChampionRecord(fill));
    LT_FUZZ_CHECK(lt::fuzz::GetFile("LETRTIDE.DAT").empty());
    LT_FUZZ_CHECK(lt::fuzz::GetFile("LETRTIDE.OLD") == players);
    return 0;
  }

  LT_FUZZ_CHECK(reported == !lt::game::ChampionFieldProblem(stored).empty());
  if (reported) {
    // Nothing taken for a month: the callers and the record stay (a short
    // record completed).
    LT_FUZZ_CHECK(lt::fuzz::GetFile("LETRTIDE.DAT") == players);
    LT_FUZZ_CHECK(lt::fuzz::GetFile("LETRTIDE.OLD").empty());
    LT_FUZZ_CHECK(chp_after == (chp.size() < kChampionRecordSize ? whole : std::string(chp)));
    return 0;
  }

  LT_FUZZ_CHECK(chp_after.size() == kChampionRecordSize + rest.size());
  LT_FUZZ_CHECK(chp_after.substr(kChampionRecordSize) == rest);
  const ChampionRecord after = lt::common::DecodeChampionRecord(chp_after.substr(0, kChampionRecordSize));
  LT_FUZZ_CHECK(g.Champion == after);
  LT_FUZZ_CHECK(after.CheckDay == today);
  const bool new_month = stored.CheckDay != today && lt::common::IntegerValue(stored.MonthStamp.substr(0, 2)) != 3;
  ChampionRecord expected = stored;
  expected.CheckDay = static_cast<std::int16_t>(today);
  if (!new_month) {
    LT_FUZZ_CHECK(after == expected);
    LT_FUZZ_CHECK(lt::fuzz::GetFile("LETRTIDE.DAT") == players);
    LT_FUZZ_CHECK(lt::fuzz::GetFile("LETRTIDE.OLD").empty());
    return 0;
  }
  // The new month: every caller's record kept, ranked, in the backup; the
  // first of the two tied at the top is last month's champion.
  const std::string ranked = lt::common::RankedPlayerFile(players);
  LT_FUZZ_CHECK(Records(ranked, lt::common::kPlayerRecordSize) == Records(players, lt::common::kPlayerRecordSize));
  LT_FUZZ_CHECK(lt::fuzz::GetFile("LETRTIDE.OLD") == ranked);
  LT_FUZZ_CHECK(lt::fuzz::GetFile("LETRTIDE.DAT").empty());
  expected.LastChampName = Player("KIM TALLOW", 0).PlayerName;
  expected.LastChampScore = 900 * lt::common::kCurrencyScale;
  expected.MonthStamp = date;
  LT_FUZZ_CHECK(after == expected);
  return 0;
}
