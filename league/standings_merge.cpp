#include "league/standings_merge.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace lt::league {

namespace {

using Key = std::pair<common::NodeAddress, std::string>;  // board, caller

// Rows in first-seen order, then sorted by score, ties keeping that order.
struct Table {
  std::vector<common::StandingRow> rows;
  std::vector<Key> keys;
  std::map<Key, std::size_t> index;

  common::StandingRow& Row(const Key& key) {
    const auto [it, added] = index.try_emplace(key, rows.size());
    if (added) {
      rows.emplace_back();
      keys.push_back(key);
    }
    return rows[it->second];
  }
  std::vector<common::StandingRow> Ranked(const common::LeagueConfig& config,
                                          const std::string& hub_board) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      rows[i].name = keys[i].second;
      rows[i].board = BoardName(config, hub_board, keys[i].first);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.score > b.score; });
    if (rows.size() > common::kMaxStandingRows) rows.resize(common::kMaxStandingRows);
    return rows;
  }
};

}  // namespace

bool MergeResult(std::vector<MergedResult>& results, const MergedResult& r) {
  for (const MergedResult& have : results) {
    if (have.month == r.month && have.day == r.day && have.board == r.board && have.name == r.name) {
      return false;
    }
  }
  results.push_back(r);
  return true;
}

void FoldOldMonths(LeagueState& state, const common::LeagueMonth& keep_from) {
  std::vector<MergedResult> kept;
  for (const MergedResult& r : state.results) {
    if (r.month >= keep_from) {
      kept.push_back(r);
      continue;
    }
    auto it = std::find_if(state.all_time.begin(), state.all_time.end(), [&](const AllTimeEntry& e) {
      return e.board == r.board && e.name == r.name;
    });
    if (it == state.all_time.end()) {
      state.all_time.push_back({r.board, 0, r.name});
      it = state.all_time.end() - 1;
    }
    it->score += r.score;
  }
  state.results = std::move(kept);
}

std::string BoardName(const common::LeagueConfig& config, const std::string& hub_board,
                      const common::NodeAddress& board) {
  std::string name;
  if (const common::LeagueMember* m = config.Member(board)) {
    name = m->board;
  } else if (board == config.hub && common::IsEntryName(hub_board, common::kEntryNameSize)) {
    name = hub_board;
  } else {
    name = common::FormatNodeAddress(board);
  }
  return name.substr(0, common::kEntryNameSize);
}

common::LeagueStandings MakeStandings(const LeagueState& state, const common::LeagueConfig& config,
                                      const std::string& hub_board,
                                      const common::LeagueMonth& month, int day) {
  common::LeagueStandings s;
  s.header.league = config.league;
  s.header.month = month;
  s.header.day = day;
  Table month_table, all_time, day_table;
  std::map<Key, std::set<int>> days_played;
  for (const AllTimeEntry& e : state.all_time) all_time.Row({e.board, e.name}).score += e.score;
  for (const MergedResult& r : state.results) {
    all_time.Row({r.board, r.name}).score += r.score;
    if (r.month != month) continue;
    common::StandingRow& row = month_table.Row({r.board, r.name});
    row.score += r.score;
    row.perfect += r.perfect ? 1 : 0;
    days_played[{r.board, r.name}].insert(r.day);
    s.results_day = std::max(s.results_day, r.day);
  }
  for (std::size_t i = 0; i < month_table.rows.size(); ++i) {
    month_table.rows[i].days = static_cast<int>(days_played[month_table.keys[i]].size());
  }
  for (const MergedResult& r : state.results) {
    if (r.month != month || r.day != s.results_day) continue;
    common::StandingRow& row = day_table.Row({r.board, r.name});
    row.score = r.score;
    row.perfect = r.perfect ? 1 : 0;
  }
  s.month = month_table.Ranked(config, hub_board);
  s.all_time = all_time.Ranked(config, hub_board);
  s.day = day_table.Ranked(config, hub_board);
  for (common::StandingRow& r : s.all_time) r.score = std::min<std::int64_t>(r.score, 0xFFFFFFFFLL);
  return s;
}

}  // namespace lt::league
