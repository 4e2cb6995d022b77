#include "league/league_bulletins.h"

#include <initializer_list>
#include <utility>

#include "common/display_text.h"
#include "platform/screen/cp437.h"

namespace lt::league {

namespace {

constexpr int kWidth = 79;
constexpr const char* kEnd = "\r\n";
const std::string kBrightWhite = "\x1B[1;37m";
const std::string kBrightYellow = "\x1B[1;33m";
const std::string kBrightCyan = "\x1B[1;36m";
const std::string kBrown = "\x1B[0;33m";
const std::string kCyan = "\x1B[0;36m";
const std::string kRed = "\x1B[0;31m";

std::string Pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}
std::string Right(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}
std::string Centred(const std::string& text) {
  const int p = (kWidth - static_cast<int>(text.size())) / 2;
  return std::string(static_cast<std::size_t>(p > 0 ? p : 0), ' ') + text;
}
std::string Rank(std::size_t k) {
  return std::string(" ") + (k < 10 ? " " : "") + std::to_string(k) + ". ";
}

struct Both {
  std::string plain, ansi;
  void Line(std::initializer_list<std::pair<std::string, std::string>> pieces) {
    for (const auto& [colour, text] : pieces) {
      ansi += colour + text;
      plain += text;
    }
    plain += kEnd;
    ansi += kEnd;
  }
};

std::string Escaped(const std::string& cp437) {
  std::string out;
  for (const char c : platform::Cp437ToUtf8(cp437)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string ScoreText(std::int64_t score) {
  const std::string digits = common::GroupThousands(std::to_string(score < 0 ? -score : score));
  return score < 0 ? "-" + digits : digits;
}

std::string MonthTitle(const common::LeagueMonth& month) {
  if (month.month < 1 || month.month > 12) return common::FormatLeagueMonth(month);
  return common::MonthName(month.month) + " " + std::to_string(month.year);
}

BulletinTexts MakeLeagueBulletins(const std::string& league,
                                  const common::LeagueStandings* s) {
  Both b;
  b.ansi += "\x1B[2J";
  b.ansi += kEnd;
  b.plain += "\f";
  b.plain += kEnd;
  b.Line({{kBrightWhite, Centred("- Lettertide League: " + league + " -")}});
  b.Line({{kBrown, std::string(kWidth, '\xDF')}});
  if (s == nullptr) {
    b.Line({{kBrightYellow, Centred("No standings from the league's hub yet.")}});
  } else {
    b.Line({{kBrightYellow, Centred(MonthTitle(s->header.month) + ", as of day " +
                                    std::to_string(s->header.day))}});
    b.Line({{kBrown, std::string(kWidth, '\xCD')}});
    b.Line({{kCyan, " Rank  Player                Board                       Score   Days  Perfect"}});
    b.Line({{kBrown, std::string(kWidth, '\xCD')}});
    for (std::size_t k = 1; k <= s->month.size(); ++k) {
      const common::StandingRow& r = s->month[k - 1];
      b.Line({{kBrightWhite, Rank(k)},
              {kBrightCyan, Pad(r.name.substr(0, 21), 21)},
              {kCyan, " " + Pad(r.board.substr(0, 21), 21)},
              {kBrightWhite, Right(ScoreText(r.score), 12)},
              {kBrightYellow, Right(std::to_string(r.days), 7)},
              {kBrightYellow, Right(std::to_string(r.perfect), 9)}});
    }
    if (!s->all_time.empty()) {
      b.Line({{kBrown, "     " + std::string(70, '\xC4')}});
      b.Line({{kBrightYellow, " All time"}});
      for (std::size_t k = 1; k <= s->all_time.size() && k <= 10; ++k) {
        const common::StandingRow& r = s->all_time[k - 1];
        b.Line({{kBrightWhite, Rank(k)},
                {kBrightCyan, Pad(r.name.substr(0, 21), 21)},
                {kCyan, " " + Pad(r.board.substr(0, 21), 21)},
                {kBrightWhite, Right(ScoreText(r.score), 12)}});
      }
    }
    if (!s->day.empty()) {
      b.Line({{kBrown, "     " + std::string(70, '\xC4')}});
      b.Line({{kBrightYellow, " Day " + std::to_string(s->results_day)}});
      for (const common::StandingRow& r : s->day) {
        b.Line({{kBrightCyan, "      " + Pad(r.name.substr(0, 21), 21)},
                {kCyan, " " + Pad(r.board.substr(0, 21), 21)},
                {kBrightWhite, Right(ScoreText(r.score), 12)},
                {kRed, r.perfect ? "  perfect" : ""}});
      }
    }
  }
  b.Line({{kBrown, std::string(kWidth, '\xDF')}});
  b.ansi += "\x1B[0m";
  b.ansi += kEnd;
  return {b.plain, b.ansi};
}

std::string MakeStandingsPage(const common::LeagueStandings& s) {
  const std::string league = Escaped(s.header.league);
  std::string h =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>" + league + ": standings</title>\n<style>\n"
      "body{font-family:system-ui,sans-serif;margin:0 auto;padding:1em;max-width:48em;"
      "background:#101418;color:#e8e8e8;line-height:1.4}\n"
      "h1{font-size:1.6em;margin:.2em 0;color:#ffd75f}h2{font-size:1.2em;margin:1.2em 0 .4em;"
      "color:#5fd7ff}\n"
      ".wrap{overflow-x:auto}table{border-collapse:collapse;width:100%}\n"
      "th,td{padding:.35em .5em;text-align:left;border-bottom:1px solid #333}\n"
      "th{color:#87afaf;font-weight:600}td.n,th.n{text-align:right;white-space:nowrap}\n"
      "tr:nth-child(even) td{background:#181e24}\n"
      "@media (max-width:30em){body{padding:.5em}th,td{padding:.3em .25em;font-size:.92em}}\n"
      "</style>\n</head>\n<body>\n<h1>" + league + "</h1>\n<p>Standings of " +
      MonthTitle(s.header.month) + ", as of day " + std::to_string(s.header.day) + ".</p>\n";
  const auto table = [&h](const char* title, const std::vector<common::StandingRow>& rows,
                          bool month, bool day) {
    h += std::string("<h2>") + title + "</h2>\n";
    if (rows.empty()) {
      h += "<p>No results yet.</p>\n";
      return;
    }
    h += "<div class=\"wrap\"><table>\n<tr><th class=\"n\">#</th><th>Player</th><th>Board</th>"
         "<th class=\"n\">Score</th>";
    if (month) h += "<th class=\"n\">Days</th><th class=\"n\">Perfect</th>";
    if (day) h += "<th>Perfect</th>";
    h += "</tr>\n";
    for (std::size_t k = 1; k <= rows.size(); ++k) {
      const common::StandingRow& r = rows[k - 1];
      h += "<tr><td class=\"n\">" + std::to_string(k) + "</td><td>" + Escaped(r.name) +
           "</td><td>" + Escaped(r.board) + "</td><td class=\"n\">" + ScoreText(r.score) + "</td>";
      if (month) {
        h += "<td class=\"n\">" + std::to_string(r.days) + "</td><td class=\"n\">" +
             std::to_string(r.perfect) + "</td>";
      }
      if (day) h += std::string("<td>") + (r.perfect ? "perfect" : "") + "</td>";
      h += "</tr>\n";
    }
    h += "</table></div>\n";
  };
  table("This month", s.month, true, false);
  table("All time", s.all_time, false, false);
  table(s.day.empty() ? "The day's results"
                      : ("Results of day " + std::to_string(s.results_day)).c_str(),
        s.day, false, true);
  h += "</body>\n</html>\n";
  return h;
}

}  // namespace lt::league
