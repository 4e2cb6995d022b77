// LT_LEAGUE: the league's work in the door directory. `LT_LEAGUE RUN` is
// the one command (the sysop's scheduler runs it); see league_run.h.

#include <cstdio>
#include <random>
#include <string>

#include "common/config_file.h"
#include "league/league_run.h"
#include "platform/system/clock.h"

int main(int argc, char** argv) {
  if (argc != 2 || lt::common::UpperCase(argv[1]) != "RUN") {
    std::printf("Usage: LT_LEAGUE RUN   (in the door directory, with LTLEAGUE.CFG there)\n");
    return 2;
  }
  lt::platform::SystemClock clock;
  std::random_device seed;
  std::mt19937 random(seed());
  const lt::league::RunReport report = lt::league::RunLeague(clock, random);
  for (const std::string& line : report.lines) std::printf("%s\n", line.c_str());
  return report.exit_status;
}
