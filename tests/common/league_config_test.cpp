// LTLEAGUE.CFG, the board addresses in it, and the league's files in the door
// directory (the month stamp and the door's result queue).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/crc32.h"
#include "common/league_config.h"
#include "common/league_door_files.h"
#include "tests/support/temp_dir.h"

namespace lt::common {
namespace {

TEST(LeagueAddressTest, ParsedFormattedAndNamedInTheOutbound) {
  struct Case {
    const char* text;
    bool ok;
  };
  for (const Case& c : std::vector<Case>{{"2:5020/1042", true}, {"1:1/0", true},
                                         {"2:5020/1042.0", true}, {"2:5020/1042.1", false},
                                         {"0:1/1", false}, {"2:5020", false}, {"2/5020:1", false},
                                         {"2:5020/32768", false}, {"2:-1/3", false},
                                         {"2:50 20/1", false}, {"", false}}) {
    EXPECT_EQ(ParseNodeAddress(c.text).has_value(), c.ok) << c.text;
  }
  EXPECT_EQ(FormatNodeAddress(*ParseNodeAddress("2:5020/1042.0")), "2:5020/1042");
  EXPECT_EQ(OutboundBaseName({2, 5020, 1042}), "139c0412");
  EXPECT_EQ(OutboundBaseName({1, 0, 65 * 0 + 1}), "00000001");
}

TEST(LeagueConfigTest, HubAndMemberFiles) {
  const LeagueConfigReading hub = ParseLeagueConfig({
      "; the league",
      "league  Tide League ",
      "ADDRESS 2:5020/1",
      "hub 2:5020/1",
      "outbound /var/spool/binkd/outbound",
      "inbound /var/spool/binkd/inbound",
      "",
      "member 2:5020/1042 Harbour Light BBS",
      "member 2:5020/77 Quay",
  });
  ASSERT_TRUE(hub.problems.empty()) << hub.problems.front();
  EXPECT_TRUE(hub.config.IsHub());
  EXPECT_EQ(hub.config.league, "Tide League");
  ASSERT_EQ(hub.config.members.size(), 2u);
  EXPECT_EQ(hub.config.Member({2, 5020, 1042})->board, "Harbour Light BBS");
  EXPECT_EQ(hub.config.Member({2, 5020, 2}), nullptr);
  EXPECT_EQ(hub.config.inbound, "/var/spool/binkd/inbound");

  const LeagueConfigReading member = ParseLeagueConfig(
      {"league Tide League", "address 2:5020/77", "hub 2:5020/1", "outbound o", "inbound i"});
  ASSERT_TRUE(member.problems.empty());
  EXPECT_FALSE(member.config.IsHub());
}

TEST(LeagueConfigTest, EachFaultIsNamed) {
  const std::vector<std::string> base = {"league L", "address 2:1/2", "hub 2:1/1", "outbound o",
                                         "inbound i"};
  struct Case {
    std::vector<std::string> extra;
    const char* problem;
  };
  for (const Case& c : std::vector<Case>{
           {{"league M"}, "line 6: `LEAGUE` is given twice"},
           {{"member 2:1/3"}, "line 6: the board's name"},
           {{"member Quay 2:1/3"}, "line 6: a member line is"},
           {{"member 2:1/3 A", "member 2:1/3 B"}, "line 7: 2:1/3 is a member twice"},
           {{"member 2:1/3 \x1b[2J"}, "line 6: the board's name"},
           {{"colour blue"}, "line 6: unknown keyword \"COLOUR\""},
           {{"member 3:1/3 Far"}, "member 3:1/3 is in another zone"},
           {{"member 2:1/1 Self"}, "the hub is listed as a member"},
       }) {
    std::vector<std::string> lines = base;
    lines.insert(lines.end(), c.extra.begin(), c.extra.end());
    const LeagueConfigReading r = ParseLeagueConfig(lines);
    ASSERT_FALSE(r.problems.empty()) << c.problem;
    EXPECT_EQ(r.problems.front().rfind(c.problem, 0), 0u) << r.problems.front();
  }
  EXPECT_EQ(ParseLeagueConfig({"league L", "address 2:1", "hub 2:1/1", "outbound o", "inbound i"})
                .problems.front(),
            "line 2: \"2:1\" is no address of the form zone:net/node");
  EXPECT_EQ(ParseLeagueConfig({"league L", "hub 2:1/1"}).problems,
            (std::vector<std::string>{"the `address` line is missing",
                                      "the `outbound` line is missing",
                                      "the `inbound` line is missing"}));
  EXPECT_EQ(ParseLeagueConfig({"league L", "address 2:1/1", "hub 2:1/1", "outbound o",
                               "inbound i"})
                .problems,
            (std::vector<std::string>{"the hub lists no `member`"}));
}

TEST(LeagueDoorFilesTest, APuzzleFileCountsOnlyForItsLeagueMonthAndBytes) {
  test::ScopedTempDir dir;
  const std::string jan(31 * 222, 'J'), feb(28 * 222, 'F');
  test::WriteBytes("LTLEAGUE.QTS", jan);
  test::WriteBytes("LTLEAGUE.NXT", feb);
  test::WriteBytes("LTLEAGUE.MON",
                   FormatMonthStamp({{kLeaguePuzzles, {2027, 1}, Crc32(jan), "Tide"},
                                     {kLeagueNextPuzzles, {2027, 2}, Crc32(feb), "Tide"}}));
  const auto file = [](const char* league, LeagueMonth m) {
    return LeaguePuzzleFile(league, m, platform::Share::kNone).value_or("none");
  };
  EXPECT_EQ(file("Tide", {2027, 1}), "LTLEAGUE.QTS");
  EXPECT_EQ(file("Tide", {2027, 2}), "LTLEAGUE.NXT");
  EXPECT_EQ(file("Tide", {2027, 3}), "none");
  EXPECT_EQ(file("Other", {2027, 1}), "none");
  // RUN has put February in place of January but not yet rewritten the
  // stamp: January's line no longer matches, February's next file still does.
  test::WriteBytes("LTLEAGUE.QTS", feb);
  EXPECT_EQ(file("Tide", {2027, 1}), "none");
  EXPECT_EQ(file("Tide", {2027, 2}), "LTLEAGUE.NXT");
  EXPECT_EQ(ParseMonthStamp("LTLEAGUE.QTS 2027-13 00000000 Tide\r\nX 2027-01 00000000 T\r\n"),
            std::vector<StampLine>{});
}

TEST(LeagueDoorFilesTest, QueueReadsWholeValidRecordsOnly) {
  const QueuedResult a{{2027, 2}, {"ALICE", 2, true, 9000}};
  const QueuedResult b{{2027, 2}, {"BOB", 28, false, 0}};
  std::string bad = EncodeQueuedResult(a);
  bad[4 + 30] = 29;  // day 29 of February 2027
  const std::string bytes = EncodeQueuedResult(a) + bad + EncodeQueuedResult(b) +
                            EncodeQueuedResult(a).substr(0, 39);
  EXPECT_EQ(DecodeQueue(bytes), (std::vector<QueuedResult>{a, b}));
}

}  // namespace
}  // namespace lt::common
