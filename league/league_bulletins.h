#pragma once
// The league's bulletins, LTLEAGUE.TXT (plain) and LTLEAGUE.ANS (ANSI
// colours, as the door's bulletins draw), and the hub's web page
// LTLEAGUE.HTM: the month's standings, one line per caller with the board,
// the score written as the score board writes it ("3,500"), days played and
// perfect games; the all-time best; the day's results.

#include <string>

#include "common/league_standings.h"

namespace lt::league {

struct BulletinTexts {
  std::string plain;
  std::string ansi;
};

// `standings` nothing yet: the heading and a line saying so.
BulletinTexts MakeLeagueBulletins(const std::string& league,
                                  const common::LeagueStandings* standings);

// Plain HTML and CSS (no script), readable on a phone; names CP437 shown
// as UTF-8, with &, <, > and quotes escaped.
std::string MakeStandingsPage(const common::LeagueStandings& standings);

// 3500 -> "3,500".
std::string ScoreText(std::int64_t score);
// "February 2027".
std::string MonthTitle(const common::LeagueMonth& month);

}  // namespace lt::league
