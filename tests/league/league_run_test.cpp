// LT_LEAGUE RUN at a hub and two members, the mailer played by the test: the
// files each board lists in its flow files are carried into the addressee's
// inbound. The month file, the results and the standings on their way, and
// every packet a board must refuse.

#include "league/league_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/crc32.h"
#include "common/league_door_files.h"
#include "common/league_results.h"
#include "common/league_standings.h"
#include "common/quote_record.h"
#include "league/inbound.h"
#include "platform/files/files.h"
#include "platform/files/little_endian.h"
#include "tests/support/fakes.h"
#include "tests/support/temp_dir.h"

namespace lt::league {
namespace {

namespace fs = std::filesystem;
using common::NodeAddress;
using test::ReadBytes;
using test::WriteBytes;

struct Board {
  std::string dir;
  NodeAddress address;
  std::string outbound() const { return dir + "/outbound"; }
  std::string inbound() const { return dir + "/inbound"; }
};

class LeagueRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (Board* b : {&hub_, &alpha_, &beta_}) {
      fs::create_directories(b->outbound());
      fs::create_directories(b->inbound());
    }
    const std::string common_lines = "league Tide League\r\nhub 2:5020/1\r\n";
    WriteBytes(hub_.dir + "/LTLEAGUE.CFG",
               common_lines + "address 2:5020/1\r\noutbound " + hub_.outbound() + "\r\ninbound " +
                   hub_.inbound() + "\r\nmember 2:5020/10 Alpha BBS\r\nmember 2:5020/20 Beta Board\r\n");
    for (Board* b : {&alpha_, &beta_}) {
      WriteBytes(b->dir + "/LTLEAGUE.CFG",
                 common_lines + "address " + common::FormatNodeAddress(b->address) +
                     "\r\noutbound " + b->outbound() + "\r\ninbound " + b->inbound() + "\r\n");
    }
    WriteBytes(hub_.dir + "/LETRTIDE.CFG", "Tide Hub\r\n");
    std::string library;
    for (int n = 1; n <= 40; ++n) library += common::EncodeQuoteRecord(Puzzle(n));
    WriteBytes(hub_.dir + "/LETRTIDE.QTS", library);
  }

  static common::QuoteRecord Puzzle(int n) {
    common::QuoteRecord r;
    r.text = "quote " + std::to_string(n);
    r.text.resize(30, ' ');
    r.solution.replace(0, 4, "WORD");
    r.pool.replace(0, 4, "WORD");
    return r;
  }

  RunReport RunAt(const Board& b) {
    const std::string back = fs::current_path();
    fs::current_path(b.dir);
    RunReport r = RunLeague(clock_, random_);
    fs::current_path(back);
    return r;
  }

  // The mailer: every file `from` lists for `to` goes into `to`'s inbound,
  // and is deleted where it was ('^'); the flow file goes.
  int Carry(const Board& from, const Board& to) {
    const std::string flo = from.outbound() + "/" + common::OutboundBaseName(to.address) + ".flo";
    if (!fs::exists(flo)) return 0;
    int carried = 0;
    for (const std::string& line : platform::SplitLines(ReadBytes(flo))) {
      EXPECT_EQ(line.substr(0, 1), "^");
      const fs::path path = line.substr(1);
      EXPECT_TRUE(path.is_absolute());
      if (!fs::exists(path)) continue;
      fs::copy_file(path, to.inbound() + "/" + path.filename().string());
      fs::remove(path);
      ++carried;
    }
    fs::remove(flo);
    return carried;
  }
  // A poll of the hub by both members: both ways.
  void Poll() {
    for (const Board* m : {&alpha_, &beta_}) {
      Carry(*m, hub_);
      Carry(hub_, *m);
    }
  }

  void Queue(const Board& b, const common::QueuedResult& q) {
    std::string bytes = ReadBytes(b.dir + "/LTLEAGUE.RES");
    WriteBytes(b.dir + "/LTLEAGUE.RES", bytes + common::EncodeQueuedResult(q));
  }

  std::vector<std::string> Files(const std::string& dir) const {
    std::vector<std::string> names;
    if (!fs::exists(dir)) return names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  int Warnings(const Board& b) const {
    int n = 0;
    for (const std::string& line : platform::SplitLines(ReadBytes(b.dir + "/LETRTIDE.ERR"))) {
      n += line.rfind("Lettertide WARNING", 0) == 0 ? 1 : 0;
    }
    return n;
  }

  // Before the month: the hub's month file for March reaches both members.
  void MonthFileDelivered() {
    clock_.SetDate("02-26-2027");
    ASSERT_EQ(RunAt(hub_).exit_status, 0);
    Poll();
    ASSERT_EQ(RunAt(alpha_).exit_status, 0);
    ASSERT_EQ(RunAt(beta_).exit_status, 0);
  }

  test::ScopedTempDir dir_;
  Board hub_{dir_.path() + "/hub", {2, 5020, 1}};
  Board alpha_{dir_.path() + "/alpha", {2, 5020, 10}};
  Board beta_{dir_.path() + "/beta", {2, 5020, 20}};
  test::FakeClock clock_{36000.0, "02-26-2027"};
  std::mt19937 random_{7};
};

TEST_F(LeagueRunTest, AMonthOfTheLeagueFromMonthFileToStandings) {
  MonthFileDelivered();
  // Both members hold the hub's February (sent for the running month) and
  // March; on March 2nd both boards' doors find the same puzzles.
  for (const Board* m : {&alpha_, &beta_}) {
    EXPECT_EQ(ReadBytes(m->dir + "/LTLEAGUE.NXT"), ReadBytes(hub_.dir + "/LTLEAGUE.NXT"));
    EXPECT_EQ(ReadBytes(m->dir + "/LTLEAGUE.NXT").size(), 31u * 222);
    EXPECT_EQ(Files(m->inbound() + "/processed").size(), 3u);  // February, March, standings
  }
  clock_.SetDate("03-02-2027");
  for (const Board* b : {&hub_, &alpha_, &beta_}) {
    fs::current_path(b->dir);
    EXPECT_EQ(common::LeaguePuzzleFile("Tide League", {2027, 3}, platform::Share::kNone).value_or(""),
              "LTLEAGUE.NXT");
  }
  fs::current_path(dir_.path());

  Queue(alpha_, {{2027, 3}, {"ALICE SMITH", 2, true, 9000}});
  Queue(beta_, {{2027, 3}, {"BOB JONES", 2, false, 3500}});
  Queue(hub_, {{2027, 3}, {"HANNAH", 1, false, 100}});
  RunAt(alpha_);
  RunAt(beta_);
  EXPECT_EQ(ReadBytes(alpha_.dir + "/LTLEAGUE.RES"), "");  // sent, emptied
  Poll();
  RunAt(hub_);
  Poll();
  RunAt(alpha_);
  RunAt(beta_);

  // Every board shows the same standings: both callers with score and board.
  for (const Board* b : {&hub_, &alpha_, &beta_}) {
    const std::string txt = ReadBytes(b->dir + "/LTLEAGUE.TXT");
    EXPECT_NE(txt.find("  1. ALICE SMITH           Alpha BBS                   9,000      1        1\r\n"),
              std::string::npos) << b->dir << "\n" << txt;
    EXPECT_NE(txt.find("  2. BOB JONES             Beta Board                  3,500      1        0\r\n"),
              std::string::npos) << txt;
    EXPECT_NE(txt.find("  3. HANNAH                Tide Hub                      100      1        0\r\n"),
              std::string::npos) << txt;
    EXPECT_NE(ReadBytes(b->dir + "/LTLEAGUE.ANS").find("\x1B[1;36mALICE SMITH"), std::string::npos);
    // Now March's own file: the door's puzzles moved into LTLEAGUE.QTS.
    EXPECT_FALSE(fs::exists(b->dir + "/LTLEAGUE.NXT"));
  }
  const std::string page = ReadBytes(hub_.dir + "/LTLEAGUE.HTM");
  EXPECT_NE(page.find("<td>ALICE SMITH</td><td>Alpha BBS</td><td class=\"n\">9,000</td>"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(Warnings(hub_) + Warnings(alpha_) + Warnings(beta_), 0);

  // Nothing new: a second round changes no file anywhere and sends nothing.
  const auto snapshot = [&] {
    std::vector<std::string> all;
    for (const Board* b : {&hub_, &alpha_, &beta_}) {
      for (const auto& e : fs::recursive_directory_iterator(b->dir)) {
        if (e.is_regular_file()) all.push_back(e.path().string() + "=" + ReadBytes(e.path()));
      }
    }
    std::sort(all.begin(), all.end());
    return all;
  };
  const auto before = snapshot();
  for (const Board* b : {&alpha_, &beta_, &hub_}) {
    EXPECT_NE(RunAt(*b).lines.back().find("0 packet(s) taken in, 0 refused, 0 sent"), std::string::npos);
  }
  Poll();
  EXPECT_EQ(snapshot(), before);
}

TEST_F(LeagueRunTest, AMemberWhoJoinsMidMonthGetsTheMonthAndTheStandings) {
  MonthFileDelivered();
  const Board gamma{dir_.path() + "/gamma", {2, 5020, 30}};
  fs::create_directories(gamma.outbound());
  fs::create_directories(gamma.inbound());
  WriteBytes(gamma.dir + "/LTLEAGUE.CFG", "league Tide League\r\nhub 2:5020/1\r\naddress 2:5020/30\r\noutbound " +
                                              gamma.outbound() + "\r\ninbound " + gamma.inbound() + "\r\n");
  WriteBytes(hub_.dir + "/LTLEAGUE.CFG", ReadBytes(hub_.dir + "/LTLEAGUE.CFG") + "member 2:5020/30 Gamma\r\n");
  clock_.SetDate("02-27-2027");
  RunAt(hub_);
  EXPECT_EQ(Carry(hub_, alpha_), 0);  // nothing new for those who have it
  EXPECT_EQ(Carry(hub_, gamma), 3);
  RunAt(gamma);
  EXPECT_EQ(ReadBytes(gamma.dir + "/LTLEAGUE.QTS"), ReadBytes(alpha_.dir + "/LTLEAGUE.QTS"));
  EXPECT_EQ(ReadBytes(gamma.dir + "/LTLEAGUE.NXT"), ReadBytes(alpha_.dir + "/LTLEAGUE.NXT"));
  EXPECT_TRUE(fs::exists(gamma.dir + "/LTLEAGUE.STD"));
  EXPECT_EQ(Warnings(gamma), 0);
}

TEST_F(LeagueRunTest, TheSameCallersSameDayCountsOnce) {
  MonthFileDelivered();
  clock_.SetDate("03-02-2027");
  Queue(alpha_, {{2027, 3}, {"ALICE SMITH", 2, true, 9000}});
  RunAt(alpha_);
  Queue(alpha_, {{2027, 3}, {"ALICE SMITH", 2, false, 100}});  // again for day 2: no count
  Queue(alpha_, {{2027, 3}, {"ALICE SMITH", 1, false, 500}});  // a made-up day counts
  RunAt(alpha_);
  Poll();
  RunAt(hub_);
  const auto s = [&] {
    fs::current_path(hub_.dir);
    auto standings = common::ReadStoredStandings("Tide League", platform::Share::kNone);
    fs::current_path(dir_.path());
    return standings;
  }();
  ASSERT_TRUE(s.has_value());
  ASSERT_EQ(s->month.size(), 1u);
  EXPECT_EQ(s->month[0].score, 9500);
  EXPECT_EQ(s->month[0].days, 2);
  EXPECT_EQ(s->month[0].perfect, 1);
  EXPECT_EQ(s->results_day, 2);
  ASSERT_EQ(s->day.size(), 1u);
  EXPECT_EQ(s->day[0].score, 9000);
}

TEST_F(LeagueRunTest, BadPacketsAreRefusedWholeEachWithAWarning) {
  MonthFileDelivered();
  clock_.SetDate("03-02-2027");
  Queue(alpha_, {{2027, 3}, {"ALICE SMITH", 2, true, 9000}});
  RunAt(alpha_);
  // Keep a copy of alpha's packet before the mailer carries it.
  const std::string flo = alpha_.outbound() + "/" + common::OutboundBaseName(hub_.address) + ".flo";
  const std::string sent_path = platform::SplitLines(ReadBytes(flo)).front().substr(1);
  const std::string good = ReadBytes(sent_path);
  Poll();
  RunAt(hub_);
  Poll();
  const std::string standings_before = ReadBytes(hub_.dir + "/LTLEAGUE.STD");
  const int warnings_before = Warnings(hub_);

  // Each fault below is whole but for one thing (the checksum made right
  // where the fault is elsewhere).
  const auto resealed = [](std::string b, std::size_t at, std::uint64_t v, std::size_t w) {
    std::string f;
    platform::PutLittleEndian(f, v, w);
    b.replace(at, w, f);
    std::string crc;
    platform::PutLittleEndian(crc, common::Crc32(b.substr(0, b.size() - 4)), 4);
    return b.replace(b.size() - 4, 4, crc);
  };
  std::string bad_crc = good;
  bad_crc[60] = 'X';
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"0000000a.ltl", good, "a packet replayed"},
      {"0000000b.LTL", good.substr(0, good.size() - 10), "cut short"},
      {"0000000c.ltl", bad_crc, "checksum"},
      {"0000000d.ltl", resealed(resealed(good, 12, 99, 2), 44, 50, 4), "2:5020/99, which is no member"},
      {"0000000e.ltl", resealed(resealed(good, 42, 1, 1), 44, 51, 4), "for January 2027, not for this month"},
  };
  for (const Case& c : cases) WriteBytes(hub_.inbound() + "/" + c.name, c.bytes);
  WriteBytes(hub_.inbound() + "/mail.pkt", "the board's own mail");
  const RunReport r = RunAt(hub_);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(ReadBytes(hub_.dir + "/LTLEAGUE.STD"), standings_before);
  EXPECT_EQ(Warnings(hub_), warnings_before + static_cast<int>(cases.size()));
  const std::string err = ReadBytes(hub_.dir + "/LETRTIDE.ERR");
  for (const Case& c : cases) {
    EXPECT_NE(err.find(std::string("the packet ") + c.name + " in the inbound is refused and moved to bad/"),
              std::string::npos) << c.name;
    EXPECT_NE(err.find(c.reason), std::string::npos) << c.reason;
  }
  EXPECT_EQ(Files(hub_.inbound() + "/bad").size(), cases.size());
  EXPECT_EQ(Files(hub_.inbound()), (std::vector<std::string>{"bad", "mail.pkt", "processed"}));
  Poll();  // nothing changed: nothing for the members
  EXPECT_TRUE(Files(alpha_.inbound() + "/bad").empty());
}

TEST_F(LeagueRunTest, AConfigurationThatCannotBeUsedStopsTheRunWithItsReason) {
  const std::string good = ReadBytes(alpha_.dir + "/LTLEAGUE.CFG");
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* entry;
  };
  const std::vector<Case> cases = {
      {"no LTLEAGUE.CFG", [&] { fs::remove(alpha_.dir + "/LTLEAGUE.CFG"); },
       "LT_LEAGUE: LTLEAGUE.CFG is missing from the door directory"},
      {"a bad line", [&] { WriteBytes(alpha_.dir + "/LTLEAGUE.CFG", good + "hub 2:5020\r\n"); },
       "LT_LEAGUE: LTLEAGUE.CFG line 6: `HUB` is given twice"},
      {"no outbound", [&] {
         WriteBytes(alpha_.dir + "/LTLEAGUE.CFG", good);
         fs::remove_all(alpha_.outbound());
       },
       "(LTLEAGUE.CFG `outbound`) is not there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(alpha_.dir + "/LETRTIDE.ERR");
    c.arrange();
    EXPECT_EQ(RunAt(alpha_).exit_status, 1);
    const std::string err = ReadBytes(alpha_.dir + "/LETRTIDE.ERR");
    EXPECT_EQ(err.rfind("Lettertide ERROR on 02-26-2027 at 10:00:00\r\n", 0), 0u) << err;
    EXPECT_NE(err.find(c.entry), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(alpha_.dir + "/LTLEAGUE.STA"));
  }
}

TEST_F(LeagueRunTest, MembersRefuseWhatOnlyTheHubMaySend) {
  MonthFileDelivered();
  // A standings packet "from" beta to alpha: a member takes the hub's only.
  fs::current_path(beta_.dir);
  common::LeagueStandings s;
  s.header.from = beta_.address;
  s.header.to = alpha_.address;
  s.header.league = "Tide League";
  s.header.month = {2027, 2};
  s.header.day = 26;
  s.header.serial = 1;
  fs::current_path(dir_.path());
  WriteBytes(alpha_.inbound() + "/12345678.ltl", common::EncodeStandingsPacket(s));
  const std::string before = ReadBytes(alpha_.dir + "/LTLEAGUE.STD");
  RunAt(alpha_);
  EXPECT_EQ(ReadBytes(alpha_.dir + "/LTLEAGUE.STD"), before);
  EXPECT_NE(ReadBytes(alpha_.dir + "/LETRTIDE.ERR").find("2:5020/20, which is not the league's hub"),
            std::string::npos);
  EXPECT_EQ(Files(alpha_.inbound() + "/bad"), std::vector<std::string>{"12345678.ltl"});
}

TEST_F(LeagueRunTest, HubDownForAWeekLosesNothing) {
  MonthFileDelivered();
  // From the 2nd to the 8th the members' runs send into an outbound nobody
  // collects; the mailer holds the hub's flow file busy part of the time.
  for (int day = 2; day <= 8; ++day) {
    clock_.SetDate("03-0" + std::to_string(day) + "-2027");
    Queue(alpha_, {{2027, 3}, {"ALICE SMITH", day, false, 1000}});
    Queue(beta_, {{2027, 3}, {"BOB JONES", day, false, 2000}});
    const std::string busy = alpha_.outbound() + "/" + common::OutboundBaseName(hub_.address) + ".bsy";
    if (day == 5) WriteBytes(busy, "123\n");
    RunAt(alpha_);
    RunAt(beta_);
    if (day == 5) fs::remove(busy);
  }
  clock_.SetDate("03-09-2027");
  RunAt(alpha_);  // lists what the busy flag kept back
  Poll();
  RunAt(hub_);
  fs::current_path(hub_.dir);
  const auto s = common::ReadStoredStandings("Tide League", platform::Share::kNone);
  fs::current_path(dir_.path());
  ASSERT_TRUE(s.has_value());
  ASSERT_EQ(s->month.size(), 2u);
  EXPECT_EQ(s->month[0].name, "BOB JONES");
  EXPECT_EQ(s->month[0].score, 14000);
  EXPECT_EQ(s->month[0].days, 7);
  EXPECT_EQ(s->month[1].score, 7000);
  EXPECT_EQ(Warnings(hub_), 0);
}

}  // namespace
}  // namespace lt::league
