#pragma once
// The league month file: the hub's puzzles of one month, one a day, sent to
// every member before the month starts (envelope: league_packet.h).
//
//   kind 1; count = the number of days of the header's month (28..31);
//   payload = count quote records of 222 bytes (quote_record.h), record d the
//   puzzle of day d. Every record must be one the board can play
//   (CheckQuoteRecord finds nothing).
//
// A member keeps the records as LTLEAGUE.QTS, a quote file of the door's
// record format.

#include <string>
#include <string_view>
#include <vector>

#include "common/league_packet.h"
#include "common/quote_record.h"

namespace lt::common {

struct LeagueMonthFile {
  PacketHeader header;
  std::vector<QuoteRecord> days;  // days[d - 1] is day d's puzzle
};

// PacketError for anything but a whole, valid month file.
LeagueMonthFile DecodeMonthFile(std::string_view bytes);

// Sets the header's kind and count; std::invalid_argument when the records
// are not the month's number of playable puzzles.
std::string EncodeMonthFile(PacketHeader header, const std::vector<QuoteRecord>& days);

}  // namespace lt::common
