// The league end to end: a hub and two member boards on loopback, each with
// its own door directory and a real binkd (Debian's) with a BSO outbound, a
// secure inbound and a session password per link; LT_LEAGUE and the door run
// under faketime's preload library. The month file reaches both members
// before the 1st, a caller on each board plays the same puzzle on the 2nd,
// and after RUN, a poll, RUN at the hub and another poll both boards'
// bulletins list both callers; the hub's web page is read in headless
// Chromium. Then the packets a hub must refuse, and the hub down for a week.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/crc32.h"
#include "common/league_door_files.h"
#include "common/quote_file.h"
#include "common/quote_record.h"
#include "platform/files/little_endian.h"
#include "tests/e2e/league_boards.h"
#include "tests/e2e/visit_steps.h"

namespace lt::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBeforeMonth = "@2027-02-26 10:00:00";
constexpr const char* kSecond = "@2027-03-02 10:00:00";
constexpr const char* kSecondLater = "@2027-03-02 11:00:00";

class LeagueE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::HaveFaketime()) << "needs faketime (scripts/install-deps.sh)";
    ASSERT_TRUE(fs::exists(kBinkd)) << "needs binkd (scripts/install-deps.sh)";
    hub_.door.config.bbs_name = "Tide Hub";
    alpha_.door.config.bbs_name = "Alpha BBS";
    beta_.door.config.bbs_name = "Beta Board";
    for (LeagueBoard* b : {&hub_, &alpha_, &beta_}) b->door.WriteConfig();
    hub_.SetUpMailer({&alpha_, &beta_}, true);
    alpha_.SetUpMailer({&hub_}, false);
    beta_.SetUpMailer({&hub_}, false);
    hub_.WriteLeagueConfig(hub_.Addr(), "member " + alpha_.Addr() + " Alpha BBS\r\nmember " +
                                            beta_.Addr() + " Beta Board\r\n");
    alpha_.WriteLeagueConfig(hub_.Addr(), "");
    beta_.WriteLeagueConfig(hub_.Addr(), "");
  }
  void TearDown() override { hub_binkd_.reset(); }

  void StartHubMailer() {
    hub_binkd_ = std::make_unique<Child>(std::vector<std::string>{kBinkd, "-s", hub_.BinkdConfig()},
                                         hub_.door.path(), std::vector<std::pair<std::string, std::string>>{},
                                         hub_.Mail("binkd.out"));
    ++hub_starts_;
    ASSERT_TRUE(WaitForLog(hub_.BinkdLog(), "listen on 127.0.0.1:" + std::to_string(hub_.port), hub_starts_))
        << ReadFileBytes(hub_.BinkdLog());
  }
  void StopHubMailer() { hub_binkd_.reset(); }

  // A member's binkd polls the hub once and quits; true when the session
  // ended well ("done ... OK" in its log).
  bool Poll(LeagueBoard& m) {
    const std::string log = m.BinkdLog();
    const int done_before = Count(ReadFileBytes(log), "done (to " + hub_.Addr());
    Child poll({kBinkd, "-p", "-P", hub_.Addr(), m.BinkdConfig()}, m.door.path(), {}, m.Mail("poll.out"));
    EXPECT_EQ(poll.Wait(60), 0) << ReadFileBytes(log);
    return Count(ReadFileBytes(log), "done (to " + hub_.Addr()) > done_before &&
           ReadFileBytes(log).rfind("OK, S/R") != std::string::npos;
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  void Run(LeagueBoard& b, const char* when) {
    std::string out;
    ASSERT_EQ(LeagueRun(b, when, &out), 0) << b.name << ":\n" << out;
  }

  // Before the 1st: the hub's month file on its way to both members.
  void MonthFileBeforeThe1st() {
    StartHubMailer();
    Run(hub_, kBeforeMonth);
    ASSERT_TRUE(Poll(alpha_));
    ASSERT_TRUE(Poll(beta_));
    Run(alpha_, kBeforeMonth);
    Run(beta_, kBeforeMonth);
    for (LeagueBoard* m : {&alpha_, &beta_}) {
      ASSERT_EQ(m->door.Read("LTLEAGUE.NXT").size(), 31u * common::kQuoteRecordSize) << m->name;
      ASSERT_EQ(m->door.Read("LTLEAGUE.NXT"), hub_.door.Read("LTLEAGUE.NXT")) << m->name;
    }
  }

  static std::string Queued(const std::string& name, int day, int score) {
    return common::EncodeQueuedResult({{2027, 3}, {name, day, false, score}});
  }
  // A caller's line of LTLEAGUE.TXT's month table.
  static std::string Listed(int rank, const std::string& name, const std::string& board, long long score,
                            int days, int perfect) {
    const auto pad = [](std::string t, std::size_t n) {
      t.resize(n, ' ');
      return t;
    };
    const auto right = [](const std::string& t, std::size_t n) {
      return t.size() >= n ? t : std::string(n - t.size(), ' ') + t;
    };
    return "  " + std::to_string(rank) + ". " + pad(name, 21) + " " + pad(board, 21) +
           right(WithCommas(score), 12) + right(std::to_string(days), 7) +
           right(std::to_string(perfect), 9) + "\r\n";
  }
  static int Warnings(const LeagueBoard& b) {
    return Count(b.door.Read("LETRTIDE.ERR"), "Lettertide WARNING");
  }

  LeagueBoard hub_{"Tide Hub", {2, 5020, 1}};
  LeagueBoard alpha_{"Alpha BBS", {2, 5020, 10}};
  LeagueBoard beta_{"Beta Board", {2, 5020, 20}};
  std::unique_ptr<Child> hub_binkd_;
  int hub_starts_ = 0;
};

// A caller's visit on the 2nd: the league's puzzle of day 2 solved; the
// board's rows as the caller saw them before the first key on the board.
std::string PlayLeagueDay(LeagueBoard& b, const std::string& caller, int* score) {
  b.door.WriteDoorSys(caller);
  DoorRun::Options options;
  options.faketime = kSecond;
  DoorRun run(b.door.path(), options);
  EXPECT_TRUE(run.Started());
  EXPECT_TRUE(ToMenu(run));
  EXPECT_TRUE(ToBoard(run));
  std::string board;
  for (int row = 3; row <= 16; ++row) board += run.Caller().RowText(row) + "\n";
  const common::QuoteRecord puzzle =
      common::ReadQuoteRecord(b.door.File("LTLEAGUE.NXT"), 2, platform::Share::kNone);
  const std::string keys = PerfectKeys(puzzle);
  *score = 100 * LetterCellCount(puzzle) + 1000;
  run.Send(keys);
  EXPECT_TRUE(run.WaitForText(PerfectScoreLine(LetterCellCount(puzzle)), 19)) << Screen(run);
  EXPECT_TRUE(run.SendUntil(" ", [&] { return run.CallerShows(kCheckQuestion, 19); })) << Screen(run);
  run.Send("n");
  EXPECT_TRUE(run.WaitForText(kGameOver, 19)) << Screen(run);
  run.Send("y");
  EXPECT_TRUE(run.WaitForText(kScoreBoardEnd, 21)) << Screen(run);
  run.Send(" ");
  // The league's page after the board's own, at the same pause.
  EXPECT_TRUE(run.WaitForText("- Lettertide League -", 1)) << Screen(run);
  EXPECT_TRUE(run.WaitForText(kScoreBoardEnd, 21)) << Screen(run);
  run.Send(" ");
  EXPECT_TRUE(run.WaitExit()) << Screen(run);
  return board;
}

TEST_F(LeagueE2E, OneMonthAcrossThreeBoardsOverBinkd) {
  // The members' own libraries differ from the league's draw on day 2.
  for (LeagueBoard* m : {&alpha_, &beta_}) {
    std::string own = m->door.Read("LETRTIDE.QTS");
    common::QuoteRecord r;
    r.solution.replace(0, 5, "OWNER");
    r.pool.replace(0, 5, "OWNER");
    own.replace(common::kQuoteRecordSize, common::kQuoteRecordSize, common::EncodeQuoteRecord(r));
    WriteFileBytes(m->door.File("LETRTIDE.QTS"), own);
  }
  MonthFileBeforeThe1st();

  int ann = 0, bob = 0;
  const std::string alpha_board = PlayLeagueDay(alpha_, "Ann Reader", &ann);
  const std::string beta_board = PlayLeagueDay(beta_, "Bob Writer", &bob);
  EXPECT_EQ(alpha_board, beta_board);  // the same puzzle on both boards
  EXPECT_EQ(alpha_.door.Read("LTLEAGUE.RES").size(), common::kQueueRecordSize);

  Run(alpha_, kSecondLater);
  Run(beta_, kSecondLater);
  ASSERT_TRUE(Poll(alpha_));
  ASSERT_TRUE(Poll(beta_));
  Run(hub_, kSecondLater);
  ASSERT_TRUE(Poll(alpha_));
  ASSERT_TRUE(Poll(beta_));
  Run(alpha_, kSecondLater);
  Run(beta_, kSecondLater);

  const std::string ann_score = WithCommas(ann), bob_score = WithCommas(bob);
  for (LeagueBoard* b : {&hub_, &alpha_, &beta_}) {
    const std::string txt = b->door.Read("LTLEAGUE.TXT");
    // Both perfect: the higher score (more letters) first, ties in the order
    // the results came (alpha's run first).
    const bool ann_first = ann >= bob;
    EXPECT_NE(txt.find(Listed(ann_first ? 1 : 2, "ANN READER", "Alpha BBS", ann, 1, 1)), std::string::npos)
        << b->name << "\n" << txt;
    EXPECT_NE(txt.find(Listed(ann_first ? 2 : 1, "BOB WRITER", "Beta Board", bob, 1, 1)), std::string::npos)
        << b->name << "\n" << txt;
    EXPECT_NE(b->door.Read("LTLEAGUE.ANS").find("\x1B[1;36mANN READER"), std::string::npos);
    EXPECT_EQ(Warnings(*b), 0) << b->door.Read("LETRTIDE.ERR");
  }

  // The hub's page in a headless browser: the text the DOM holds, and a
  // screenshot at a phone's width.
  const std::string profile = hub_.door.File("browser-profile");
  std::vector<std::string> flags = {"/usr/bin/chromium", "--headless", "--disable-gpu", "--no-first-run",
                                    "--disable-background-networking", "--disable-component-update",
                                    "--disable-sync", "--user-data-dir=" + profile};
  if (::geteuid() == 0) flags.push_back("--no-sandbox");
  const std::string page = "file://" + hub_.door.File("LTLEAGUE.HTM");
  std::vector<std::string> dump = flags;
  dump.insert(dump.end(), {"--dump-dom", page});
  Child dom(dump, hub_.door.path(), {}, hub_.door.File("dom.html"));
  ASSERT_EQ(dom.Wait(120), 0) << hub_.door.Read("dom.html");
  const std::string dom_text = hub_.door.Read("dom.html");
  EXPECT_NE(dom_text.find("<td>ANN READER</td><td>Alpha BBS</td><td class=\"n\">" + ann_score + "</td>"),
            std::string::npos) << dom_text;
  EXPECT_NE(dom_text.find("<td>BOB WRITER</td><td>Beta Board</td><td class=\"n\">" + bob_score + "</td>"),
            std::string::npos);
  EXPECT_EQ(dom_text.find("<script"), std::string::npos);
  std::vector<std::string> shot = flags;
  const std::string png = hub_.door.File("standings.png");
  shot.insert(shot.end(), {"--window-size=390,844", "--hide-scrollbars", "--screenshot=" + png, page});
  Child picture(shot, hub_.door.path(), {}, hub_.door.File("shot.out"));
  ASSERT_EQ(picture.Wait(120), 0) << hub_.door.Read("shot.out");
  const std::string png_bytes = ReadFileBytes(png);
  ASSERT_GT(png_bytes.size(), 1000u);
  EXPECT_EQ(png_bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
  if (const char* keep = std::getenv("LT_LEAGUE_SCREENSHOT")) fs::copy_file(png, keep, fs::copy_options::overwrite_existing);
}

// Whole but for one thing: the field at `at` changed, the checksum right.
std::string Resealed(std::string b, std::size_t at, std::uint64_t value, std::size_t width) {
  std::string field;
  platform::PutLittleEndian(field, value, width);
  b.replace(at, width, field);
  std::string crc;
  platform::PutLittleEndian(crc, common::Crc32(b.substr(0, b.size() - 4)), 4);
  return b.replace(b.size() - 4, 4, crc);
}

TEST_F(LeagueE2E, PacketsTheHubMustRefuseChangeNothing) {
  MonthFileBeforeThe1st();
  WriteFileBytes(alpha_.door.File("LTLEAGUE.RES"), Queued("ANN READER", 2, 7000));
  Run(alpha_, kSecond);
  ASSERT_TRUE(Poll(alpha_));
  Run(hub_, kSecond);
  ASSERT_TRUE(Poll(alpha_));
  ASSERT_TRUE(Poll(beta_));
  const std::vector<std::string> processed = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(hub_.Mail("in/processed"))) names.push_back(e.path().string());
    return names;
  }();
  ASSERT_EQ(processed.size(), 1u);
  const std::string good = ReadFileBytes(processed[0]);
  const std::string standings = hub_.door.Read("LTLEAGUE.STD");
  const int warnings = Warnings(hub_);

  // Alpha's mailer carries five bad packets to the hub.
  std::string bad_crc = good;
  bad_crc[70] ^= 0x01;
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"0000000a.ltl", good},                                      // replayed
      {"0000000b.ltl", good.substr(0, good.size() - 7)},           // cut short
      {"0000000c.ltl", bad_crc},                                   // bad checksum
      {"0000000d.ltl", Resealed(Resealed(good, 12, 99, 2), 44, 90, 4)},  // from 2:5020/99
      {"0000000e.ltl", Resealed(Resealed(good, 42, 4, 1), 44, 91, 4)},   // for April
  };
  std::string flow;
  for (const auto& [name, bytes] : bad) {
    WriteFileBytes(alpha_.Mail(name), bytes);
    flow += "^" + alpha_.Mail(name) + "\n";
  }
  WriteFileBytes(alpha_.FlowTo(hub_), flow);
  ASSERT_TRUE(Poll(alpha_));
  std::string out;
  ASSERT_EQ(LeagueRun(hub_, kSecondLater, &out), 0) << out;
  EXPECT_NE(out.find("0 packet(s) taken in, 5 refused, 0 sent"), std::string::npos) << out;
  EXPECT_EQ(hub_.door.Read("LTLEAGUE.STD"), standings);
  EXPECT_EQ(Warnings(hub_), warnings + 5);
  const std::string err = hub_.door.Read("LETRTIDE.ERR");
  for (const char* why : {"a packet replayed", "cut short", "checksum does not match",
                          "2:5020/99, which is no member", "for April 2027, not for this month"}) {
    EXPECT_NE(err.find(why), std::string::npos) << why << "\n" << err;
  }
  std::size_t in_bad = 0;
  for (const auto& e : fs::directory_iterator(hub_.Mail("in/bad"))) in_bad += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(in_bad, bad.size());
  ASSERT_TRUE(Poll(beta_));  // nothing new for the members
  EXPECT_FALSE(fs::exists(beta_.Mail("in/bad")));
}

TEST_F(LeagueE2E, HubDownForAWeekLosesNothing) {
  MonthFileBeforeThe1st();
  StopHubMailer();
  for (int day = 2; day <= 8; ++day) {
    const std::string when = "@2027-03-0" + std::to_string(day) + " 20:00:00";
    for (LeagueBoard* m : {&alpha_, &beta_}) {
      const std::string name = m == &alpha_ ? "ANN READER" : "BOB WRITER";
      WriteFileBytes(m->door.File("LTLEAGUE.RES"), m->door.Read("LTLEAGUE.RES") +
                                                       Queued(name, day, m == &alpha_ ? 1000 : 2000));
      Run(*m, when.c_str());
      EXPECT_FALSE(Poll(*m));  // refused: the hub is down
    }
  }
  EXPECT_TRUE(WaitForLog(alpha_.BinkdLog(), "Connection refused", 7));
  StartHubMailer();
  ASSERT_TRUE(Poll(alpha_));
  ASSERT_TRUE(Poll(beta_));
  Run(hub_, "@2027-03-09 08:00:00");
  ASSERT_TRUE(Poll(alpha_));
  Run(alpha_, "@2027-03-09 08:30:00");
  const std::string txt = alpha_.door.Read("LTLEAGUE.TXT");
  EXPECT_NE(txt.find(Listed(1, "BOB WRITER", "Beta Board", 14000, 7, 0)), std::string::npos) << txt;
  EXPECT_NE(txt.find(Listed(2, "ANN READER", "Alpha BBS", 7000, 7, 0)), std::string::npos) << txt;
  EXPECT_EQ(Warnings(hub_), 0) << hub_.door.Read("LETRTIDE.ERR");
}

}  // namespace
}  // namespace lt::e2e
