#pragma once
// LT_EDIT's champion file (LETRTIDE.CHP, record layout in
// common/champion_record.h): the two champions and the month's bookkeeping
// (screen 91), and resetting the all-time champion to the values of a new
// file ("Nobody" with 0), asked about first and written under the file's write
// lock. Only record 1 counts; a file shorter than one record is reported as
// damaged and not changed (the door completes it at its next daily check).

#include <optional>
#include <string>
#include <string_view>

#include "platform/system/waiter.h"
#include "sysopkit/full_screen_console.h"

namespace lt::editor {

// The file with record 1's all-time champion reset; every other byte kept.
// Nothing when the file is shorter than one record.
std::optional<std::string> ResetTopChampion(std::string_view file_bytes);

// A currency value (times 10000) as the whole number it holds, with
// separators; a fraction, which the door never stores, is shown after a point.
std::string CurrencyText(long long value);

class ChampionSection {
 public:
  ChampionSection(sysopkit::FullScreenConsole& console, platform::Waiter& waiter)
      : console_(console), waiter_(waiter) {}

  // Runs until Esc.
  void Run();

 private:
  sysopkit::FullScreenConsole& console_;
  platform::Waiter& waiter_;
};

}  // namespace lt::editor
