// Whole visits of the real LETRTIDE with the caller on a pseudo-terminal
// (FOSSIL runs): what the caller sees at each step, and the player file,
// champion file, log and bulletins the visit leaves behind.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/e2e/door_directory.h"
#include "tests/e2e/perfect_play.h"
#include "tests/e2e/visit_harness.h"
#include "tests/e2e/visit_steps.h"

namespace lt::e2e {
namespace {

// The test framework builds a new fixture object for each test, so no test sees another's player
// file, log or bulletins. Inside a test the order matters: configuration, drop file and seeded
// records are written first, then Start runs the door on them, and the files are compared at
// points where the door has already written them.
class VisitTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so a missing tool or data file is
  // reported here once and not as a string of screen timeouts.
  void SetUp() override {
    ASSERT_TRUE(HaveFaketime()) << "the end-to-end tests need faketime (scripts/install-deps.sh)";
    ASSERT_TRUE(dir.Has("LETRTIDE.SLB") && dir.Has("LETRTIDE.QTS"))
        << "build the shipped data first (targets screen_library, quote_library)";
  }

  // Each call starts another door process on the same directory, so a second Start in one test
  // sees the files the first visit left. The checks inside use EXPECT because ASSERT needs a
  // function returning void; a failed start is recorded and the caller still gets the object.
  std::unique_ptr<DoorRun> Start(const std::string& faketime = kMidMonth) {
    DoorRun::Options options;
    options.faketime = faketime;
    auto run = std::make_unique<DoorRun>(dir.path(), options);
    EXPECT_TRUE(run->Started());
    return run;
  }

  // Players of this month (March 2026) as earlier visits left them.
  void Seed(const std::vector<common::PlayerRecord>& players, int check_day = 15) {
    // The month stamp matches the faked month, so the seeded players count as current ones. A test
    // faking another day than the 15th passes its own check_day, as the play-ahead test does with
    // 25.
    dir.WriteChampion(MakeChampion("03-01-2026", check_day, "KIM TALLOW", 9000));
    dir.WritePlayers(players);
  }

  // As a fixture member the directory outlives every DoorRun held in a test body, so its files are
  // still there while a run is being torn down.
  DoorDirectory dir;
};

// Fills with blanks on the right to exactly n characters, and cuts a longer string: "KIM TALLOW"
// at 21 gets 11 blanks.
std::string Padded(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// Unlike Padded it never cuts: a string of n or more characters comes back whole. That test also
// keeps the unsigned n - s.size() from wrapping round to a huge count.
std::string RightAligned(const std::string& s, std::size_t n) {
  return s.size() >= n ? s : std::string(n - s.size(), ' ') + s;
}

// ------------------------------------------------------------ first visit

TEST_F(VisitTest, FirstVisitPlaysTodayPerfectlyAndLeavesEveryRecord) {
  dir.WriteDoorSys("Kim Tallow");
  auto run = Start();
  ASSERT_TRUE(run->WaitForText(kTitlePrompt, 23)) << Screen(*run);
  EXPECT_EQ(run->Caller().RowText(23).substr(25, 29), "* Press Any Key to continue *");
  ASSERT_TRUE(run->SendUntil(" ", [&] { return run->CallerShows(kMenuMarker); })) << Screen(*run);
  EXPECT_TRUE(run->CallerShows("Harbor Light BBS", 2)) << Screen(*run);

  ASSERT_TRUE(ToBoard(*run));
  // The first visit of a new board shuffled the quotations before it drew
  // the board: today's puzzle is the 15th record as it stands now.
  const common::QuoteRecord puzzle = dir.Puzzle(15);
  const int letters = LetterCellCount(puzzle);
  const int score = 100 * letters + 1000;
  EXPECT_EQ(run->Caller().RowText(21).substr(11, 10), "KIM TALLOW");
  EXPECT_EQ(run->Caller().RowText(22).substr(15, 11), "March 15th ");
  // The cursor stands on the first letter cell of the top row, in 0 on 7.
  int first = 0;
  while (IsBlock(puzzle, first)) ++first;
  EXPECT_EQ(run->Caller().At(10, 17 + 2 * first).attr, 0x70);

  ASSERT_TRUE(PlayPerfect(*run, dir, 15, kCheckQuestion));
  // The solved board is signed with the quotation's author (the record's
  // text field) on the frame's bottom line: a brown dash, the name in yellow.
  std::string author = puzzle.text;
  author.erase(author.find_last_not_of(' ') + 1);
  ASSERT_FALSE(author.empty());
  const int author_col = 15 + (51 - static_cast<int>(author.size()) - 4) / 2;
  EXPECT_NE(run->CallerBytes().find("\x1B[0;33m\x1B[40m\x1B[17;" + std::to_string(author_col) +
                                    "H - \x1B[1;33m\x1B[40m" + author + " "),
            std::string::npos)
      << author;
  EXPECT_EQ(run->Caller().RowText(17).substr(static_cast<std::size_t>(author_col - 1),
                                             author.size() + 4),
            " - " + author + " ");
  EXPECT_EQ(run->Caller().At(17, author_col + 3).attr, 0x0E);
  // The question replaced the score lines; the monthly score field shows the total.
  EXPECT_EQ(run->Caller().RowText(19).substr(14, 50),
            "Check For Missed Or Play Ahead Days ? [Y]es / [N]o");
  EXPECT_EQ(run->Caller().RowText(22).substr(31, 17), RightAligned(WithCommas(score), 17));
  EXPECT_EQ(Trim(run->Caller().RowText(18)), "");

  run->Send("n");
  ASSERT_TRUE(run->WaitForText(kGameOver, 19)) << Screen(*run);
  EXPECT_EQ(run->Caller().RowText(19).substr(19, 41), kGameOver);
  run->Send("Y");
  ASSERT_TRUE(run->WaitForText(kScoreBoardEnd, 21)) << Screen(*run);
  EXPECT_EQ(Trim(run->Caller().RowText(1)), "- Lettertide Score Card -");
  EXPECT_EQ(Trim(run->Caller().RowText(3)), "All Time Champion is KIM TALLOW with " + WithCommas(score));
  EXPECT_EQ(Trim(run->Caller().RowText(5)), "Last Months Champion is No Champ with 0");
  EXPECT_EQ(run->Caller().RowText(10).substr(1, 39),
            " 1. " + Padded("KIM TALLOW", 21) + RightAligned(WithCommas(score), 15).substr(1));
  run->Send(" ");
  ASSERT_TRUE(run->WaitExit()) << Screen(*run);
  EXPECT_TRUE(run->ExitedCleanly());
  EXPECT_EQ(Trim(run->Caller().RowText(1)), "Updating Records & Bulletins.....");
  EXPECT_EQ(Trim(run->Caller().RowText(3)),
            "Closing the Lighthouse Door and Returning to Harbor Light BBS...");
  EXPECT_EQ(Trim(run->Caller().RowText(5)), "Please Wait...");

  // The player file: one record, today taken and scored.
  const auto players = dir.Players();
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0], MakePlayer("KIM TALLOW", score, 1, kMidMonthDate, PlayMapWith({15}), 0, 1));
  EXPECT_EQ(dir.Read("LETRTIDE.DAT").size(), 81u);

  // The champion file: made on this first run, the caller now all-time champion.
  const common::ChampionRecord champ = dir.Champion();
  EXPECT_EQ(champ.LastChampName, Padded("No Champ", 30));
  EXPECT_EQ(champ.LastChampScore, 0);
  EXPECT_EQ(champ.MonthStamp, "03-01-2026");
  EXPECT_EQ(champ.TopName, Padded("KIM TALLOW", 30));
  EXPECT_EQ(champ.TopScore, static_cast<std::int64_t>(score) * 10000);
  EXPECT_EQ(champ.CheckDay, 15);

  // The log entry.
  const auto log = dir.LogLines();
  ASSERT_EQ(log.size(), 3u) << dir.Read("LETRTIDE.LOG");
  EXPECT_EQ(log[0], std::string(58, '='));
  EXPECT_EQ(log[1], "IN: KIM TALLOW 10:00 03-15-2026 38400 Color");
  EXPECT_TRUE(std::regex_match(log[2], std::regex("OUT: 10:0[0-9] Normal Exit"))) << log[2];

  // The bulletins: the caller ranked first in both.
  const std::string entry = "  1. " + Padded("KIM TALLOW", 21) + RightAligned(WithCommas(score), 14) +
                            std::string(8, ' ') + "15th" + RightAligned("1", 11) + RightAligned("1", 13);
  const auto plain = CrLfLines(dir.Read("LTBULL.TXT"));
  ASSERT_EQ(plain.size(), 12u) << dir.Read("LTBULL.TXT");
  EXPECT_EQ(plain[0], "\f");
  EXPECT_EQ(plain[1], std::string(27, ' ') + "- Lettertide Score Card -");
  EXPECT_EQ(Trim(plain[3]), "All Time Champion is KIM TALLOW with " + WithCommas(score));
  EXPECT_EQ(plain[10], entry);
  EXPECT_EQ(plain[11], std::string(79, '\xDF'));
  const auto ansi = CrLfLines(dir.Read("LTBULL.ANS"));
  ASSERT_EQ(ansi.size(), 13u) << dir.Read("LTBULL.ANS");
  EXPECT_EQ(ansi.front(), "\x1B[2J");
  EXPECT_EQ(ansi.back(), "\x1B[0m");
  EXPECT_NE(ansi[10].find("KIM TALLOW"), std::string::npos);
}

// ------------------------------------------------- line 12, second visit

TEST_F(VisitTest, WithNoExtraGamesTheSecondVisitOfTheDayIsSentAwayUntouched) {
  dir.config.extra_games = "0";
  dir.WriteConfig();
  dir.WriteDoorSys("Kim Tallow");
  {
    // The first visit has a scope of its own, so its DoorRun is gone before the files are read and
    // the second door starts in the same directory.
    auto run = Start();
    ASSERT_TRUE(ToMenu(*run));
    ASSERT_TRUE(ToBoard(*run));
    // No extra games: game over follows the score at once, row 18 cleared.
    ASSERT_TRUE(PlayPerfect(*run, dir, 15, kGameOver));
    EXPECT_EQ(Trim(run->Caller().RowText(18)), "");
    ASSERT_TRUE(EndAtGameOver(*run, false));
  }
  // Copies taken between the visits: the second one must leave all three files the same byte for
  // byte.
  const std::string dat = dir.Read("LETRTIDE.DAT");
  const std::string chp = dir.Read("LETRTIDE.CHP");
  const std::string bulletin = dir.Read("LTBULL.TXT");
  ASSERT_EQ(dat.size(), 81u);

  auto run = Start("@2026-03-15 11:30:00");
  ASSERT_TRUE(ToMenu(*run));
  run->Send("1");
  ASSERT_TRUE(run->WaitForText("This Game May Only Be Played Once A Day", 14)) << Screen(*run);
  EXPECT_EQ(run->Caller().RowText(16).substr(17, 43), "You've Played Today And Used All Extra Days");
  EXPECT_EQ(Trim(run->Caller().RowText(11)), "\xDB           Lettertide           \xDB");
  // The five-second pause is cut short by a key.
  ASSERT_TRUE(run->SendUntil(" ", [&] { return run->Exited(); })) << Screen(*run);
  EXPECT_TRUE(run->CallerShows("Closing the Lighthouse Door", 3));
  EXPECT_FALSE(run->CallerShows("Updating Records"));
  EXPECT_EQ(dir.Read("LETRTIDE.DAT"), dat);
  EXPECT_EQ(dir.Read("LETRTIDE.CHP"), chp);
  EXPECT_EQ(dir.Read("LTBULL.TXT"), bulletin);
  const auto entry = LastLogEntry(dir);
  ASSERT_EQ(entry.size(), 3u);
  EXPECT_EQ(entry[1], "IN: KIM TALLOW 11:30 03-15-2026 38400 Color");
  EXPECT_TRUE(std::regex_match(entry[2], std::regex("OUT: 11:3[0-9] Already Played Today"))) << entry[2];
  // Three lines for each visit: the second entry is added after the first and does not replace it.
  EXPECT_EQ(dir.LogLines().size(), 6u);
}

// ----------------------------------------------- missed days, day prompt

TEST_F(VisitTest, MissedDaysComeFirstAndTheDayPromptTakesOnlyPlayableDays) {
  // Played today already (and days 1-9); days 10-14 missed, 16-31 ahead.
  Seed({MakePlayer("ANN OTHER", 500, 1, "03-15-2026", PlayMapWith({15})),
                    MakePlayer("KIM TALLOW", 9000, 10, "03-15-2026",
                               PlayMapWith({1, 2, 3, 4, 5, 6, 7, 8, 9, 15}), 0, 1)});
  // Small letters here must still find the seeded "KIM TALLOW"; otherwise a third player would
  // appear and the count of two at the end would fail.
  dir.WriteDoorSys("kim tallow");
  auto run = Start();
  ASSERT_TRUE(ToMenu(*run));
  run->Send("1");
  ASSERT_TRUE(run->WaitForText("Make-Up Missed Days? [Y]es / [N]o", 17)) << Screen(*run);
  EXPECT_EQ(run->Caller().RowText(21).substr(14, 51), "You've Played Today, But Have Missed Days Available");
  EXPECT_FALSE(run->CallerShows(kCheckQuestion));  // no question for a caller who played today
  // Make-up mode: played days X, open days O up to today, U after it.
  EXPECT_EQ(run->Caller().RowText(7).substr(19, 4), " 8 X");
  // The calendar has seven days to a line, lines two rows apart and days six columns apart. Day d
  // is at row 5 + 2 * ((d - 1) / 7), offset 19 + 6 * ((d - 1) % 7): for day 10 that is row 7,
  // offset 31.
  EXPECT_EQ(run->Caller().RowText(7).substr(31, 4), "10 O");
  EXPECT_EQ(run->Caller().RowText(9).substr(19, 4), "15 X");
  EXPECT_EQ(run->Caller().RowText(9).substr(25, 4), "16 U");
  EXPECT_EQ(run->Caller().RowText(16).substr(27, 2), "03");  // extra games allowed

  run->Send("y");
  ASSERT_TRUE(run->WaitForText(kDayPrompt, 19)) << Screen(*run);
  // Refused entries are wiped and asked again: beyond the month, played, after today.
  for (const std::string entry : {"16", "45", "9"}) {
    run->Send(entry + "\r");
    ASSERT_TRUE(run->WaitFor([&] { return Trim(run->Caller().RowText(19).substr(47)).empty(); }))
        << entry << "\n" << Screen(*run);
    EXPECT_FALSE(run->CallerShows(kBoardMarker, 19));
  }
  run->Send("12\r");
  ASSERT_TRUE(run->WaitForText(kBoardMarker, 19)) << Screen(*run);
  EXPECT_EQ(run->Caller().RowText(22).substr(15, 11), "March 12th ");
  // The day is taken and written before its puzzle is shown.
  EXPECT_EQ(dir.Players()[1].PlayMap, PlayMapWith({1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15}));
  // A make-up day uses up an extra game as soon as it is chosen, not when its board is finished.
  EXPECT_EQ(dir.Players()[1].ExtraGamesToday, 1);

  ASSERT_TRUE(PlayPerfect(*run, dir, 12, kCheckQuestion));
  run->Send("Y");
  ASSERT_TRUE(run->WaitForText("Make-Up Missed Days?", 17)) << Screen(*run);
  EXPECT_EQ(run->Caller().RowText(7).substr(43, 4), "12 X");
  run->Send("y");
  ASSERT_TRUE(run->WaitForText(kDayPrompt, 19)) << Screen(*run);
  run->Send("0\r");  // 0 ends the visit, records kept (exit reason 0)
  ASSERT_TRUE(run->WaitExit()) << Screen(*run);
  EXPECT_TRUE(run->CallerShows("Updating Records & Bulletins", 1));

  const int score = 100 * LetterCellCount(dir.Puzzle(12)) + 1000;
  const auto players = dir.Players();
  ASSERT_EQ(players.size(), 2u);
  EXPECT_EQ(players[0], MakePlayer("ANN OTHER", 500, 1, "03-15-2026", PlayMapWith({15})));
  EXPECT_EQ(players[1], MakePlayer("KIM TALLOW", 9000 + score, 11, "03-15-2026",
                                   PlayMapWith({1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15}), 1, 2));
  const auto entry = LastLogEntry(dir);
  ASSERT_EQ(entry.size(), 3u);
  // regex_match must cover the whole line, so this passes only when nothing follows the blank
  // after the time: exit reason 0 has no text.
  EXPECT_TRUE(std::regex_match(entry[2], std::regex("OUT: 10:[0-9][0-9] "))) << "[" << entry[2] << "]";
}

TEST_F(VisitTest, MissedDaysDeclinedByACallerWhoPlayedTodayEndsWithoutUpdating) {
  Seed({MakePlayer("KIM TALLOW", 700, 1, "03-15-2026", PlayMapWith({15}))});
  dir.WriteDoorSys("Kim Tallow");
  const std::string dat = dir.Read("LETRTIDE.DAT");
  auto run = Start();
  ASSERT_TRUE(ToMenu(*run));
  run->Send("1");
  ASSERT_TRUE(run->WaitForText("Make-Up Missed Days?", 17)) << Screen(*run);
  run->Send("n");
  ASSERT_TRUE(run->WaitExit()) << Screen(*run);
  EXPECT_FALSE(run->CallerShows("Updating Records"));
  EXPECT_EQ(dir.Read("LETRTIDE.DAT"), dat);
  EXPECT_FALSE(dir.Has("LTBULL.TXT"));
  // "OUT: 10:00 " is 11 characters long, so substr(11) leaves the reason alone. Declining the
  // make-up days logs the same reason as being sent away for having no extra games.
  EXPECT_EQ(LastLogEntry(dir).at(2).substr(11), "Already Played Today");
}

// ---------------------------------------- play ahead, quitting in the board

TEST_F(VisitTest, PlayAheadFromTheConfiguredDayAndQuitInTheBoard) {
  // The 25th, ahead from the 20th: nothing missed, today played.
  std::initializer_list<int> played = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                                       14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
  Seed({MakePlayer("KIM TALLOW", 20000, 25, "03-25-2026", PlayMapWith(played))}, 25);
  dir.WriteDoorSys("Kim Tallow");
  auto run = Start("@2026-03-25 21:00:00");
  ASSERT_TRUE(ToMenu(*run));
  run->Send("1");
  ASSERT_TRUE(run->WaitForText("Play Days Ahead? [Y]es / [N]o", 17)) << Screen(*run);
  EXPECT_EQ(run->Caller().RowText(21).substr(17, 44), "You've Played Today, But Can Play Days Ahead");
  EXPECT_EQ(run->Caller().RowText(11).substr(43, 4), "26 O");  // ahead mode: no U
  run->Send("Y");
  ASSERT_TRUE(run->WaitForText(kDayPrompt, 19)) << Screen(*run);
  run->Send("28\r");
  ASSERT_TRUE(run->WaitForText(kBoardMarker, 19)) << Screen(*run);
  EXPECT_EQ(run->Caller().RowText(22).substr(15, 11), "March 28th ");

  // Two right letters, then + Q: N goes back to the board, Y scores it as it is.
  const std::string keys = PerfectKeys(dir.Puzzle(28));
  // The key string can hold moves between cells as well as letters, so only letters are counted;
  // cut ends just past the second one.
  std::size_t letters = 0, cut = 0;
  while (letters < 2) letters += std::isalpha(static_cast<unsigned char>(keys[cut++])) ? 1 : 0;
  run->Send(keys.substr(0, cut) + "+q");
  ASSERT_TRUE(run->WaitForText("Quit Game [Y]es / [N]o", 19)) << Screen(*run);
  run->Send("n");
  ASSERT_TRUE(run->WaitForText(kBoardMarker, 19)) << Screen(*run);
  run->Send("+Q");
  ASSERT_TRUE(run->WaitForText("Quit Game [Y]es / [N]o", 19)) << Screen(*run);
  run->Send("y");
  ASSERT_TRUE(run->WaitForText(kScoreLine, 19)) << Screen(*run);
  const int cells = LetterCellCount(dir.Puzzle(28));
  EXPECT_EQ(Trim(run->Caller().RowText(18)), "2 Correct, 0 Mistakes, " + std::to_string(cells - 2) +
                                                   " Blank out of " + std::to_string(cells) +
                                                   " Possible and 0 Misses.");
  // Two right letters make 200. Blank cells cost nothing, but a board left unfinished gets no
  // bonus.
  EXPECT_EQ(Trim(run->Caller().RowText(19)),
            "You Score 200 / 0 Subtracted For 0 Misses And 0 Mistakes / 0 Bonus.");
  ASSERT_TRUE(run->SendUntil(" ", [&] { return run->CallerShows(kGameOver, 19); })) << Screen(*run);
  ASSERT_TRUE(EndAtGameOver(*run, false));
  // 20000 + 200 points and 25 + 1 days: quitting the board still takes day 28 and uses an extra
  // game, but the count of perfect boards does not rise.
  EXPECT_EQ(dir.Players().at(0), MakePlayer("KIM TALLOW", 20200, 26, "03-25-2026",
                                            PlayMapWith({1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                                         15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 28}),
                                            1));
  EXPECT_EQ(LastLogEntry(dir).at(2).substr(11), "Normal Exit");
}

TEST_F(VisitTest, EnterAloneAtTheDayPromptEndsTheVisitAndKeepsTheRecords) {
  Seed({MakePlayer("KIM TALLOW", 700, 1, "03-15-2026", PlayMapWith({15}))});
  dir.WriteDoorSys("Kim Tallow");
  auto run = Start();
  ASSERT_TRUE(ToMenu(*run));
  run->Send("1");
  ASSERT_TRUE(run->WaitForText("Make-Up Missed Days?", 17)) << Screen(*run);
  run->Send("y");
  ASSERT_TRUE(run->WaitForText(kDayPrompt, 19)) << Screen(*run);
  run->Send("\r");
  ASSERT_TRUE(run->WaitExit()) << Screen(*run);
  EXPECT_TRUE(run->CallerShows("Updating Records & Bulletins", 1));
  EXPECT_TRUE(dir.Has("LTBULL.TXT"));
  // The records are written again, yet the player's is unchanged: no day was chosen, so none is
  // taken and no extra game is used.
  EXPECT_EQ(dir.Players().at(0), MakePlayer("KIM TALLOW", 700, 1, "03-15-2026", PlayMapWith({15})));
  EXPECT_TRUE(std::regex_match(LastLogEntry(dir).at(2), std::regex("OUT: 10:0[0-9] ")));
}

// -------------------------------------------------------- quit at the menu

TEST_F(VisitTest, QuittingAtTheMenuLeavesNoRecord) {
  dir.WriteDoorSys("Kim Tallow");
  auto run = Start();
  ASSERT_TRUE(ToMenu(*run));
  run->Send("x9");  // not a choice: nothing happens
  // Sent straight after the two ignored keys, so the question appearing also shows that they did
  // not block the menu.
  run->Send("4");
  ASSERT_TRUE(run->WaitForText("quit before you play?", 13)) << Screen(*run);
  run->Send("n");
  ASSERT_TRUE(run->WaitFor([&] { return !run->CallerShows("quit before you play?"); })) << Screen(*run);
  EXPECT_TRUE(run->CallerShows(kMenuMarker));
  run->Send("4");
  ASSERT_TRUE(run->WaitForText("quit before you play?", 13)) << Screen(*run);
  run->Send("Y");
  ASSERT_TRUE(run->WaitExit()) << Screen(*run);
  EXPECT_FALSE(run->CallerShows("Updating Records"));
  EXPECT_FALSE(dir.Has("LTBULL.TXT"));
  EXPECT_EQ(dir.Read("LETRTIDE.DAT"), "");  // FindPlayer never ran
  EXPECT_EQ(LastLogEntry(dir).at(2).substr(11), "Quit Before Playing");
}

// ------------------------------------------------------------ carrier loss

TEST_F(VisitTest, CarrierDroppedInAMakeUpPuzzleKeepsTheDayTaken) {
  Seed({MakePlayer("KIM TALLOW", 700, 1, "03-15-2026", PlayMapWith({15}))});
  dir.WriteDoorSys("Kim Tallow");
  {
    auto run = Start();
    ASSERT_TRUE(ToMenu(*run));
    run->Send("1");
    ASSERT_TRUE(run->WaitForText("Make-Up Missed Days?", 17)) << Screen(*run);
    run->Send("y");
    ASSERT_TRUE(run->WaitForText(kDayPrompt, 19)) << Screen(*run);
    run->Send("3\r");
    ASSERT_TRUE(run->WaitForText(kBoardMarker, 19)) << Screen(*run);
    run->Send(PerfectKeys(dir.Puzzle(3)).substr(0, 5));
    run->Settle();
    run->HangUp();
    ASSERT_TRUE(run->WaitExit()) << "the door did not end after the hang-up";
    EXPECT_TRUE(run->ExitedCleanly()) << "wait status " << run->Status();
  }
  // The day count goes from 1 to 2, day 3 is marked and an extra game is used, but the score stays
  // at 700: letters typed before the carrier was lost earn nothing.
  EXPECT_EQ(dir.Players().at(0), MakePlayer("KIM TALLOW", 700, 2, "03-15-2026", PlayMapWith({3, 15}), 1));
  EXPECT_EQ(LastLogEntry(dir).at(2).substr(11), "Carrier Dropped");
  EXPECT_TRUE(dir.Has("LTBULL.TXT"));

  // The next visit offers the make-up days without day 3.
  auto run = Start("@2026-03-15 12:00:00");
  ASSERT_TRUE(ToMenu(*run));
  run->Send("1");
  ASSERT_TRUE(run->WaitForText("Make-Up Missed Days?", 17)) << Screen(*run);
  EXPECT_EQ(run->Caller().RowText(5).substr(31, 4), " 3 X");
  // The offer of days was all this visit had to show, so it is ended by hanging up at the
  // question; the door must exit from there as well.
  run->HangUp();
  ASSERT_TRUE(run->WaitExit());
}

}  // namespace
}  // namespace lt::e2e
