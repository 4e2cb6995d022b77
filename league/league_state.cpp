#include "league/league_state.h"

#include <charconv>
#include <optional>

#include "common/league_packet.h"
#include "platform/files/files.h"

namespace lt::league {

namespace {

// The next blank-separated word of `rest` (taken off it).
std::string Word(std::string_view& rest) {
  const std::size_t space = rest.find(' ');
  const std::string word(rest.substr(0, space));
  rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
  return word;
}

std::optional<std::uint64_t> Number(const std::string& text, std::uint64_t max) {
  std::uint64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || v > max) {
    return std::nullopt;
  }
  return v;
}

std::set<std::uint32_t> ParseRanges(std::string_view text) {
  std::set<std::uint32_t> serials;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string range(text.substr(0, comma));
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    const std::size_t dash = range.find('-');
    const auto a = Number(range.substr(0, dash), 0xFFFFFFFF);
    const auto b = dash == std::string::npos ? a : Number(range.substr(dash + 1), 0xFFFFFFFF);
    if (!a || !b || *b < *a || *b - *a > 10000000) continue;
    for (std::uint64_t s = *a; s <= *b; ++s) serials.insert(static_cast<std::uint32_t>(s));
  }
  return serials;
}

std::string FormatRanges(const std::set<std::uint32_t>& serials) {
  std::string text;
  for (auto it = serials.begin(); it != serials.end();) {
    const std::uint32_t first = *it;
    std::uint32_t last = first;
    while (++it != serials.end() && *it == last + 1) last = *it;
    if (!text.empty()) text += ',';
    text += std::to_string(first);
    if (last != first) text += "-" + std::to_string(last);
  }
  return text;
}

// "result <month> <day> <board> <score> <perfect> <name>", or nothing for a
// line that is not whole.
std::optional<MergedResult> ResultLine(std::string_view rest) {
  MergedResult r;
  const auto m = common::ParseLeagueMonth(Word(rest));
  const auto day = Number(Word(rest), 31);
  const auto board = common::ParseNodeAddress(Word(rest));
  const auto score = Number(Word(rest), common::kMaxGameScore);
  const auto perfect = Number(Word(rest), 1);
  r.name = std::string(rest);
  if (!m || !day || *day < 1 || !board || !score || !perfect ||
      !common::IsEntryName(r.name, common::kEntryNameSize)) {
    return std::nullopt;
  }
  r.month = *m;
  r.day = static_cast<int>(*day);
  r.board = *board;
  r.score = static_cast<int>(*score);
  r.perfect = *perfect == 1;
  return r;
}

// "alltime <board> <score> <name>", or nothing for a line that is not whole.
std::optional<AllTimeEntry> AllTimeLine(std::string_view rest) {
  AllTimeEntry e;
  const auto board = common::ParseNodeAddress(Word(rest));
  const auto score = Number(Word(rest), 0xFFFFFFFF);
  e.name = std::string(rest);
  if (!board || !score || !common::IsEntryName(e.name, common::kEntryNameSize)) return std::nullopt;
  e.board = *board;
  e.score = static_cast<std::int64_t>(*score);
  return e;
}

}  // namespace

LeagueState ParseLeagueState(std::string_view text) {
  LeagueState s;
  for (const std::string& line : platform::SplitLines(text)) {
    std::string_view rest = line;
    const std::string key = Word(rest);
    if (key == "serial") {
      if (const auto n = Number(Word(rest), 0xFFFFFFFF); n && *n > 0) s.serial = static_cast<std::uint32_t>(*n);
    } else if (key == "seen") {
      if (const auto a = common::ParseNodeAddress(Word(rest))) s.seen[*a] = ParseRanges(rest);
    } else if (key == "standings") {
      if (const auto n = Number(Word(rest), 0xFFFFFFFF)) s.standings = static_cast<std::uint32_t>(*n);
    } else if (key == "sent") {
      const auto a = common::ParseNodeAddress(Word(rest));
      const auto n = Number(Word(rest), 0xFFFFFFFF);
      if (a && n) s.sent[*a] = static_cast<std::uint32_t>(*n);
    } else if (key == "month-sent") {
      const auto m = common::ParseLeagueMonth(Word(rest));
      const auto a = common::ParseNodeAddress(Word(rest));
      if (m && a) s.months_sent.insert({*m, *a});
    } else if (key == "pending") {
      const auto a = common::ParseNodeAddress(Word(rest));
      const std::string file = Word(rest);
      if (a && !file.empty() && file.find('/') == std::string::npos) s.pending.push_back({*a, file});
    } else if (key == "result") {
      if (auto r = ResultLine(rest)) s.results.push_back(std::move(*r));
    } else if (key == "alltime") {
      if (auto e = AllTimeLine(rest)) s.all_time.push_back(std::move(*e));
    }
  }
  return s;
}

std::string FormatLeagueState(const LeagueState& s) {
  std::string t = "serial " + std::to_string(s.serial) + "\r\n";
  for (const auto& [from, serials] : s.seen) {
    t += "seen " + common::FormatNodeAddress(from) + " " + FormatRanges(serials) + "\r\n";
  }
  if (s.standings != 0) t += "standings " + std::to_string(s.standings) + "\r\n";
  for (const auto& [to, crc] : s.sent) {
    t += "sent " + common::FormatNodeAddress(to) + " " + std::to_string(crc) + "\r\n";
  }
  for (const auto& [m, to] : s.months_sent) {
    t += "month-sent " + common::FormatLeagueMonth(m) + " " + common::FormatNodeAddress(to) + "\r\n";
  }
  for (const PendingPacket& p : s.pending) {
    t += "pending " + common::FormatNodeAddress(p.to) + " " + p.file + "\r\n";
  }
  for (const MergedResult& r : s.results) {
    t += "result " + common::FormatLeagueMonth(r.month) + " " + std::to_string(r.day) + " " +
         common::FormatNodeAddress(r.board) + " " + std::to_string(r.score) + " " +
         (r.perfect ? "1" : "0") + " " + r.name + "\r\n";
  }
  for (const AllTimeEntry& e : s.all_time) {
    t += "alltime " + common::FormatNodeAddress(e.board) + " " + std::to_string(e.score) + " " +
         e.name + "\r\n";
  }
  return t;
}

}  // namespace lt::league
