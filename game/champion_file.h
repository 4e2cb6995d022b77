#pragma once
// Record 1 of the champion file LETRTIDE.CHP (layout in champion_record.h) as
// the daily check, the champion check and the bulletins read and write it.

#include <string>
#include <string_view>

#include "common/champion_record.h"
#include "platform/files/files.h"

namespace lt::game {

// The record a new champion file starts with: "No Champ" and "Nobody" with 0,
// the month stamp mm-01-yyyy of `date` (mm-dd-yyyy), the day number of the
// creation date and today's day of the month as the day of the last check.
common::ChampionRecord NewChampionRecord(std::string_view date, int day_number, int today);

// Record 1 of an open champion file. A file shorter than one record (cut short,
// or just created by another node that has not written it yet) is completed
// with the bytes of `fill`; `short_file` tells that this happened.
common::ChampionRecord ReadChampion(const platform::File& file, const common::ChampionRecord& fill,
                            bool* short_file = nullptr);

void WriteChampion(platform::File& file, const common::ChampionRecord& record);

// What makes a record unfit for the daily check, or "" when nothing does: a
// month stamp that is no date text mm-dd-yyyy of a month 1-12 and a day 1-31,
// or a check day outside 1-31.
std::string ChampionFieldProblem(const common::ChampionRecord& record);

}  // namespace lt::game
