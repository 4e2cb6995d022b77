// One caller's visit: the game settings, the title menu, the first day, the
// after-game choice with the calendar and the day prompt, the once-a-day
// screen, game over, the closing routine and the time warning. A game on a
// test door, with the player, champion and quote files in a fresh directory.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/champion_record.h"
#include "common/player_record.h"
#include "common/quote_record.h"
#include "common/screen_library.h"
#include "doorkit/error_trap.h"
#include "game/game.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"
#include "platform/screen/text_screen.h"
#include "tests/support/door_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_door.h"

namespace lt::game {
namespace {

const std::string E = "\x1B";
constexpr int kToday = 15;  // the fake clock's date is 03-15-2026

// The caller has nothing more to type: the test leaves the visit here.
struct NoMoreKeys {};

std::string At(int row, int col) {
  return std::string{'\x1B', 'P', static_cast<char>(row), static_cast<char>(col)};
}
std::string Fg(int colour) { return std::string{'\x1B', 'F', static_cast<char>(colour)}; }

// The opening menu's artwork: rows 4-20, columns 23-62, row r all of letter
// 'A' + r - 4; "|" just outside it at columns 22 and 63.
std::string MenuScreen() {
  std::string text = Fg(7);
  for (int row = 4; row <= 20; ++row) {
    text += At(row, 22) + "|" + std::string(40, static_cast<char>('A' + row - 4)) + "|";
  }
  return text + At(22, 23) + "MENU 1-5";
}

std::string VisitLibrary() {
  std::vector<common::ScreenEntryData> screens = {
      {18, "help frame", At(1, 30) + "Instructions"},
      {19, "more", At(23, 20) + "More"},
      {20, "end", At(23, 20) + "End"},
      {21, "carrier lost", At(10, 1) + "CARRIER LOST"},
      {23, "time up", At(10, 1) + "TIME IS UP"},
      {36, "menu", MenuScreen()},
      {37, "board", Fg(3) + At(1, 33) + "Lettertide" + Fg(6) + At(8, 25) + std::string(31, '\xB1')},
      {22, "chat", At(6, 17) + "CHAT WITH THE SYSOP"},
      {38, "commands", Fg(7) + At(19, 1) + "[C]heck [R]edraw [H]elp [Q]uit [A]nsi [D]one"},
  };
  for (int n = 65; n <= 73; ++n) screens.push_back({n, "help", At(5, 5) + "Help page " + std::to_string(n)});
  return common::BuildLibrary(screens);
}

// Every day's puzzle is the single letter A in the top left cell: one key
// ("a") completes it.
void WriteQuoteFile() {
  QuoteRecord record;
  record.solution[0] = 'A';
  record.pool[0] = 'A';
  std::string bytes;
  for (int i = 0; i < 31; ++i) bytes += EncodeQuoteRecord(record);
  test::WriteBytes("LETRTIDE.QTS", bytes);
}

// A play map with the given days played.
std::string Map(std::initializer_list<int> played) {
  std::string map(31, 'O');
  for (int d : played) map[static_cast<std::size_t>(d - 1)] = 'X';
  return map;
}
std::string MapUpTo(int last, std::initializer_list<int> also = {}, std::initializer_list<int> except = {}) {
  std::string map(31, 'O');
  for (int d = 1; d <= last; ++d) map[static_cast<std::size_t>(d - 1)] = 'X';
  for (int d : also) map[static_cast<std::size_t>(d - 1)] = 'X';
  for (int d : except) map[static_cast<std::size_t>(d - 1)] = 'O';
  return map;
}

std::string Text(const platform::TextScreen& s, int row, int col, std::size_t n) {
  return s.RowText(row).substr(static_cast<std::size_t>(col - 1), n);
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct Arrival {
  std::string play_map;
  int extra_today = 0;
  std::string last_played = "03-15-2026";  // today: already played
  std::string extra_per_day = "2";         // configuration line 12
  std::string ahead_from = "31";           // configuration line 13
};

// One visit in its own directory: the door, the game, the files, and a
// caller who answers each key request with the next entry of `keys`.
class Visit {
 public:
  Visit() {
    test::WriteBytes("LETRTIDE.SLB", VisitLibrary());
    WriteQuoteFile();
    // This month's champion file, checked today: the daily check has nothing to do.
    ChampionRecord champion;
    champion.LastChampName = "No Champ";
    champion.MonthStamp = "03-01-2026";
    champion.TopName = "Nobody";
    champion.CheckDay = kToday;
    test::WriteBytes("LETRTIDE.CHP", EncodeChampionRecord(champion));

    d.ConfigFileName = "LETRTIDE.CFG";
    d.Config.LogOption = "LOG";
    d.LogInLine = "IN: JANE CALLER 09:58 03-15-2026 2400 Color";
    d.Config.BbsType = "Wildcat";
    d.Config.BbsName = "Harbor Light BBS";
    d.Caller.UserName = "JANE CALLER";
    d.Config.AnsiBulletinFile = "LTBULL.ANS";
    d.Config.PlainBulletinFile = "LTBULL.TXT";
    t.waiter.on_wait = [this] { OnWait(); };
  }

  // The start of a visit up to the caller's record: the settings, the daily
  // check and FindPlayer, on a player file holding another caller and then
  // this one.
  void Arrive(const Arrival& a) {
    std::vector<std::string> lines = test::DoorConfigLines();
    lines[11] = a.extra_per_day;
    lines[12] = a.ahead_from;
    test::WriteConfig(lines);
    PlayerRecord other;
    other.PlayerName = "OTHER CALLER";
    other.MonthScore = 100;
    other.LastPlayed = "03-02-2026";
    PlayerRecord me;
    me.PlayerName = d.Caller.UserName;
    me.MonthScore = 500;
    me.DaysPlayed = static_cast<std::int16_t>(std::count(a.play_map.begin(), a.play_map.end(), 'X'));
    me.ExtraGamesToday = static_cast<std::int16_t>(a.extra_today);
    me.LastPlayed = a.last_played;
    me.PlayMap = a.play_map;
    test::WriteBytes("LETRTIDE.DAT", EncodePlayerRecord(other) + EncodePlayerRecord(me));
    g.ReadGameSettings();
    g.DailyCheck();
    g.FindPlayer();
    file_before = test::ReadBytes("LETRTIDE.DAT");
    t.line.ClearSends();
  }

  PlayerRecord Stored() const { return StoredIn(test::ReadBytes("LETRTIDE.DAT")); }
  static PlayerRecord StoredIn(const std::string& file) {
    return DecodePlayerRecord(file.substr(kPlayerRecordSize, kPlayerRecordSize));
  }

  bool Ends(const std::function<void()>& f) { return t.Ends(f); }

  // The door's key waits last at most about a second; each is a moment where
  // the caller types the next entry of `keys`. Longer waits are pauses, which
  // pass untouched, and the waits of a chat are the sysop's. "<DROP>" drops
  // the carrier, "<F7>" has the sysop open a chat and close it half a second
  // later.
  void OnWait() {
    if (d.ChatEnded == -1) return;
    if (t.waiter.wait_times.back() > 1.5) {
      paused.push_back(t.screen);
      return;
    }
    asked.push_back(t.screen);
    sends_at.push_back(t.line.sends.size());
    records_at.push_back(test::ReadBytes("LETRTIDE.DAT"));
    modes_at.push_back(d.DisplayMode);
    if (keys.empty()) throw NoMoreKeys{};
    const std::string key = keys.front();
    keys.pop_front();
    if (key == "<DROP>") {
      t.line.DropCarrier(0);
    } else if (key == "<F7>") {
      t.keyboard.Press(test::keys::kF7);
      t.keyboard.Press(test::keys::kEsc, 0.5);
    } else {
      t.line.Receive(key);
    }
  }

  // The bytes sent from key request a until key request b (b past the last
  // request: until now).
  std::string SentBetween(std::size_t a, std::size_t b) const {
    const std::size_t from = a < sends_at.size() ? sends_at[a] : 0;
    const std::size_t to = b < sends_at.size() ? sends_at[b] : t.line.sends.size();
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += t.line.sends[i];
    return out;
  }
  std::string SentBefore(std::size_t a) const {
    std::string out;
    for (std::size_t i = 0; i < sends_at[a]; ++i) out += t.line.sends[i];
    return out;
  }

  std::string Log() const { return test::ReadBytes("LETRTIDE.LOG"); }
  int LogEntries() const {
    const std::string log = Log();
    int n = 0;
    for (std::size_t at = log.find("OUT: "); at != std::string::npos; at = log.find("OUT: ", at + 1)) ++n;
    return n;
  }
  bool BulletinsWritten() const { return test::Exists("LTBULL.ANS") && test::Exists("LTBULL.TXT"); }

  test::ScopedTempDir dir;
  test::TestDoor t;
  doorkit::DoorKit& d = t.door;
  Game g{t.door};

  std::deque<std::string> keys;
  std::vector<platform::TextScreen> asked;   // the screen at each key request
  std::vector<std::size_t> sends_at;         // sends made by then
  std::vector<std::string> records_at;       // the player file then
  std::vector<int> modes_at;                 // DisplayMode then
  std::vector<platform::TextScreen> paused;  // the screen at each pause
  std::string file_before;
};

const std::string kGameOverLine = "Game Over / View Score Board [Y]es / [N]o";

// The "Game Over" line as it goes to the caller (the row 18 clear optional).
std::string GameOverBytes(bool clear_row_18) {
  return E + "[40m" + (clear_row_18 ? E + "[18;1H" + E + "[K" : "") + E + "[19;1H" + E + "[K" +
         E + "[1;33m" + E + "[40m" + E + "[19;20HGame Over " + E + "[0;33m/ " + E +
         "[1;33mView Score Board [" + E + "[1;37mY" + E + "[1;33m]es / [" + E + "[1;37mN" + E +
         "[1;33m]o";
}

void ExpectOnceADayFrame(const platform::TextScreen& s) {
  EXPECT_EQ(Text(s, 10, 22, 36), " " + std::string(34, '\xDC') + " ");
  EXPECT_EQ(Text(s, 11, 22, 36), " \xDB" + std::string(11, ' ') + "Lettertide" + std::string(11, ' ') + "\xDB ");
  EXPECT_EQ(Text(s, 12, 22, 36), " " + std::string(34, '\xDF') + " ");
  for (int col : {22, 23, 56, 57}) EXPECT_EQ(s.At(11, col).attr, 0x67) << col;
  EXPECT_EQ(s.At(10, 40).attr, 0x67);
  EXPECT_EQ(s.At(12, 57).attr, 0x67);
  EXPECT_EQ(s.At(11, 24).attr, 0x07);
  EXPECT_EQ(s.At(11, 35).attr, 0x0E);
  EXPECT_EQ(s.At(11, 55).attr, 0x07);
  EXPECT_EQ(Text(s, 14, 20, 39), "This Game May Only Be Played Once A Day");
  EXPECT_EQ(s.At(14, 20).attr, 0x0F);
}

TEST(VisitFlow, GameSettingsComeFromLines12And13) {
  Visit v;
  struct Case {
    std::string line12, line13;
    int extra, ahead;
  };
  for (const Case& c : {Case{"2", "25", 2, 25}, Case{"2.6", "x", 3, 31}, Case{"none", "0", 0, 31},
                        Case{"1", "32", 1, 31}}) {
    std::vector<std::string> lines = test::DoorConfigLines();
    lines[11] = c.line12;
    lines[12] = c.line13;
    test::WriteConfig(lines);
    v.d.ShareRetries = 3;
    v.g.ReadGameSettings();
    EXPECT_EQ(v.g.ExtraGamesPerDay, c.extra) << c.line12;
    EXPECT_EQ(v.g.AheadFromDay, c.ahead) << c.line13;
    EXPECT_EQ(v.g.AheadFromSetting, c.ahead);
    EXPECT_EQ(v.d.ShareRetries, 0);
  }
  // Twelve lines: the read of line 13 fails, for the error trap.
  std::vector<std::string> lines = test::DoorConfigLines();
  lines.pop_back();
  test::WriteConfig(lines);
  try {
    v.g.ReadGameSettings();
    ADD_FAILURE() << "a 12-line configuration was accepted";
  } catch (const platform::BasicError& e) {
    EXPECT_EQ(e.code(), 62);
  }
}

// A caller who has played today: the first matching row of the table decides.
TEST(VisitFlow, FirstDayOfACallerWhoPlayedToday) {
  struct Case {
    const char* what;
    Arrival arrival;
    int row, col;
    std::string message;
    int question_col;  // of the calendar's question in row 17; 0: the once-a-day screen
    std::string question;
  };
  const Case cases[] = {
      {"extra days used up, missed days or not", {Map({kToday}), 2}, 16, 18,
       "You've Played Today And Used All Extra Days", 0, ""},
      {"missed days", {Map({kToday}), 1}, 21, 15, "You've Played Today, But Have Missed Days Available",
       24, "Make-Up Missed Days?"},
      {"days ahead", {MapUpTo(kToday), 0, "03-15-2026", "2", "10"}, 21, 18,
       "You've Played Today, But Can Play Days Ahead", 26, "Play Days Ahead?"},
      {"days ahead, but not yet", {MapUpTo(kToday), 0, "03-15-2026", "2", "16"}, 16, 16,
       "And You Have No Missed Days Or Can't Play Ahead", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Visit v;
    v.Arrive(c.arrival);
    ASSERT_EQ(v.g.TodayAvailable, 0);
    v.keys = {"x", "n"};  // a key that is no answer, then No
    EXPECT_TRUE(v.Ends([&] { v.g.FirstDay(); }));

    EXPECT_EQ(v.d.ExitReason, 2);
    EXPECT_EQ(test::ReadBytes("LETRTIDE.DAT"), v.file_before);  // records untouched
    EXPECT_FALSE(test::Exists("LTBULL.ANS"));
    EXPECT_TRUE(EndsWith(v.Log(), "Already Played Today\r\n"));
    if (c.question_col == 0) {
      // The once-a-day screen stands for five seconds; no key is asked for.
      ASSERT_EQ(v.paused.size(), 1u);
      EXPECT_TRUE(v.asked.empty());
      EXPECT_DOUBLE_EQ(v.t.waiter.wait_times.front(), 5.001);
      ExpectOnceADayFrame(v.paused[0]);
      EXPECT_EQ(Text(v.paused[0], c.row, c.col, c.message.size()), c.message);
      EXPECT_EQ(v.paused[0].At(c.row, c.col).attr, 0x0E);
    } else {
      // No question first: the message on a cleared screen, the calendar
      // drawn over it, its question in row 17; "x" changed nothing.
      ASSERT_EQ(v.asked.size(), 2u);
      const platform::TextScreen& s = v.asked[0];
      EXPECT_EQ(Text(s, c.row, c.col, c.message.size()), c.message);
      EXPECT_EQ(s.At(c.row, c.col).attr, 0x0E);
      EXPECT_EQ(Text(s, 3, 21, 3), "Sun");
      EXPECT_EQ(Text(s, 17, c.question_col, c.question.size() + 13), c.question + " [Y]es / [N]o");
      EXPECT_EQ(Text(s, 19, 1, 80), std::string(80, ' '));
      EXPECT_EQ(v.asked[1], v.asked[0]);
      EXPECT_EQ(v.SentBetween(0, 1), "");
    }
  }
}

// After a game: which checks send the caller to game over at once, and which
// lead to the question at row 19.
TEST(VisitFlow, AfterAGameTheRulesLeadToTheQuestionOrToGameOver) {
  struct Case {
    const char* what;
    Arrival arrival;
    int this_visit;
    bool question;
  };
  const Case cases[] = {
      {"no extra games configured", {Map({kToday}), 0, "03-15-2026", "0"}, 0, false},
      {"no missed days, before the ahead day", {MapUpTo(kToday), 0, "03-15-2026", "2", "16"}, 0, false},
      {"no missed days, no day ahead left", {MapUpTo(31), 0, "03-15-2026", "2", "10"}, 0, false},
      {"extra games of this visit used", {Map({kToday}), 1}, 2, false},
      {"extra games of today used", {Map({kToday}), 2}, 0, false},
      {"missed days", {Map({kToday}), 1}, 1, true},
      {"days ahead", {MapUpTo(kToday), 0, "03-15-2026", "2", "15"}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Visit v;
    v.Arrive(c.arrival);
    v.keys = {"n", "n"};
    v.g.ExtraVisit = 0;  // a game has just been played in this visit
    v.g.ExtraGamesThisVisit = c.this_visit;
    v.g.Player.MonthScore = 4321;
    EXPECT_TRUE(v.Ends([&] { v.g.AfterGame(); }));
    ASSERT_EQ(v.asked.size(), c.question ? 2u : 1u);
    if (c.question) {
      EXPECT_EQ(Text(v.asked[0], 19, 15, 50), "Check For Missed Or Play Ahead Days ? [Y]es / [N]o");
    }
    EXPECT_EQ(Text(v.asked.back(), 19, 20, kGameOverLine.size()), kGameOverLine);
    EXPECT_EQ(v.g.AheadFromDay, v.g.MissedDays > 0 ? 32 : v.g.AheadFromSetting);
    EXPECT_EQ(v.d.ExitReason, 4);
    EXPECT_EQ(v.Stored().MonthScore, 4321);  // records updated
    EXPECT_TRUE(v.BulletinsWritten());
    EXPECT_TRUE(EndsWith(v.Log(), "Normal Exit\r\n"));
  }
}

TEST(VisitFlow, TheQuestionAndTheCalendarPromptToTheByte) {
  Visit v;
  v.Arrive({Map({kToday}), 0});
  v.g.ExtraVisit = 0;
  v.keys = {"7", "y", "q", "y", "0\r"};
  EXPECT_TRUE(v.Ends([&] { v.g.AfterGame(); }));
  ASSERT_EQ(v.asked.size(), 5u);
  EXPECT_EQ(v.SentBefore(0), E + "[40m" + E + "[18;1H" + E + "[K" + E + "[19;1H" + E + "[K" + E + "[1;33m" +
                                 E + "[40m" + E + "[19;15HCheck For " + E + "[1;37mMissed " + E +
                                 "[1;33mOr " + E + "[1;37mPlay Ahead " + E + "[1;33mDays ?" + E +
                                 "[1;33m [" + E + "[0;33mY" + E + "[1;33m]es / [" + E + "[0;33mN" + E +
                                 "[1;33m]o");
  EXPECT_EQ(v.SentBetween(0, 1), "");  // "7" is no answer: nothing happens
  // Y: a cleared screen, the make-up calendar and its question.
  const std::string calendar = v.SentBetween(1, 2);
  EXPECT_EQ(calendar.rfind(E + "[40m" + E + "[2J" + E + "[1;1H", 0), 0u);
  EXPECT_TRUE(EndsWith(calendar, E + "[1;33m" + E + "[40m" + E + "[17;24HMake-Up Missed Days?" + E +
                                     "[1;33m [" + E + "[1;37mY" + E + "[1;33m]es / [" + E +
                                     "[1;37mN" + E + "[1;33m]o"));
  EXPECT_EQ(v.SentBetween(2, 3), "");  // "q" neither
  // Y: row 19 wiped from column 4, the day prompt and its field.
  EXPECT_EQ(v.SentBetween(3, 4), E + "[40m" + E + "[19;4H" + std::string(33, ' ') + E + "[1;33m" + E +
                                     "[19;30HEnter Day Number:" + E + "[1;37m" + E + "[40m" + E +
                                     "[1;37m" + E + "[40m" + E + "[19;48H    " + E + "[1;37m" + E +
                                     "[40m" + E + "[19;48H");
  const platform::TextScreen& prompt = v.asked[4];
  EXPECT_EQ(prompt.At(19, 30).attr, 0x0E);
  EXPECT_EQ(prompt.CursorRow(), 19);
  EXPECT_EQ(prompt.CursorCol(), 48);
  EXPECT_EQ(v.g.ExtraVisit, 0);
  EXPECT_EQ(v.g.AheadMode, 0);
  EXPECT_EQ(v.g.LastSelectableDay, kToday);
}

// The day prompt: what is wiped and asked again, and what ends the visit.
TEST(VisitFlow, TheDayPromptWipesWhatCannotBePlayedAndEndsOnZero) {
  struct Case {
    const char* what;
    std::string date;
    Arrival arrival;
    std::vector<std::string> wiped;  // each wiped and asked again
    std::string last;                // ends the visit
  };
  const Case cases[] = {
      {"make-up mode: too high, played, after today", "03-15-2026", {Map({3, kToday}), 1},
       {"45\r", "3\r", "16\r"}, "0\r"},
      {"Enter alone", "03-15-2026", {Map({kToday}), 1}, {}, "\r"},
      {"31 in a 30-day month", "04-15-2026", {MapUpTo(kToday), 0, "04-15-2026", "2", "10"}, {"31\r"}, "00\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Visit v;
    v.t.clock.SetDate(c.date);
    v.Arrive(c.arrival);
    v.keys = {"y"};
    for (const std::string& e : c.wiped) v.keys.push_back(e);
    v.keys.push_back(c.last);
    v.g.ExtraVisit = -1;
    v.g.Player.MonthScore = 777;
    EXPECT_TRUE(v.Ends([&] { v.g.AfterGame(); }));
    ASSERT_EQ(v.asked.size(), c.wiped.size() + 2);
    for (std::size_t k = 0; k < c.wiped.size(); ++k) {
      // The digits echoed in place, then wiped with two blanks, and the field
      // drawn afresh.
      const std::string& entry = c.wiped[k];
      std::string echo;
      for (std::size_t i = 0; i + 1 < entry.size(); ++i) {
        echo += E + "[19;" + std::to_string(48 + i) + "H" + entry[i];
      }
      EXPECT_EQ(v.SentBetween(k + 1, k + 2), echo + E + "[40m" + E + "[19;48H  " + E + "[1;37m" + E +
                                                 "[40m" + E + "[1;37m" + E + "[40m" + E + "[19;48H    " +
                                                 E + "[1;37m" + E + "[40m" + E + "[19;48H")
          << entry;
    }
    EXPECT_EQ(v.d.ExitReason, 0);
    EXPECT_EQ(v.Stored().MonthScore, 777);  // code 0 updates the records
    EXPECT_EQ(v.Stored().PlayMap, c.arrival.play_map);
    EXPECT_TRUE(v.BulletinsWritten());
    EXPECT_TRUE(EndsWith(v.Log(), "OUT: 10:00 \r\n"));  // no reason text
  }
}

TEST(VisitFlow, ASysopChatAtTheDayPromptAsksForTheDayAgain) {
  Visit v;
  v.Arrive({Map({kToday}), 1});
  v.keys = {"y", "<F7>", "\r"};
  v.g.ExtraVisit = -1;
  EXPECT_TRUE(v.Ends([&] { v.g.AfterGame(); }));
  // The chat did not end the visit: the prompt was read again, and the
  // caller's Enter ended it.
  EXPECT_TRUE(v.keys.empty());
  ASSERT_EQ(v.asked.size(), 3u);
  EXPECT_EQ(Text(v.asked[2], 19, 30, 17), "Enter Day Number:");
  EXPECT_EQ(v.d.ExitReason, 0);
}

// A whole visit from the first day: today's game, a missed day, then (no day
// missed any more) a day ahead, until the extra games are used.
TEST(VisitFlow, TodayThenAMissedDayThenADayAhead) {
  Visit v;
  v.Arrive({MapUpTo(kToday - 1, {}, {3}), 0, "03-14-2026", "2", "10"});
  ASSERT_EQ(v.g.TodayAvailable, -1);
  ASSERT_EQ(v.g.MissedDays, 1);
  const PlayerRecord arrived = v.Stored();  // today not stored: no puzzle loaded yet
  v.keys = {"a", "y", "y", "3\r", "a", "y", "y", "20\r", "a", "n"};
  EXPECT_TRUE(v.Ends([&] { v.g.FirstDay(); }));
  EXPECT_TRUE(v.keys.empty());
  ASSERT_EQ(v.asked.size(), 10u);

  // Make-up first (the calendar with its question), though days ahead are open.
  EXPECT_EQ(Text(v.asked[2], 17, 24, 20), "Make-Up Missed Days?");
  // Today and then day 3 were stored as played once their puzzles had loaded,
  // before the caller's first key on the board.
  EXPECT_EQ(Visit::StoredIn(v.records_at[0]).PlayMap, MapUpTo(kToday, {}, {3}));
  const PlayerRecord taken = Visit::StoredIn(v.records_at[4]);
  EXPECT_EQ(taken.PlayMap[2], 'X');
  EXPECT_EQ(taken.DaysPlayed, arrived.DaysPlayed + 2);
  EXPECT_EQ(taken.ExtraGamesToday, 1);
  EXPECT_EQ(Text(v.asked[4], 1, 33, 10), "Lettertide");  // the board
  // No missed day left: days ahead, in ahead mode.
  EXPECT_EQ(Text(v.asked[6], 17, 26, 16), "Play Days Ahead?");
  // Two extra games played: game over at once, row 18 cleared.
  EXPECT_EQ(Text(v.asked[9], 19, 20, kGameOverLine.size()), kGameOverLine);
  EXPECT_EQ(Text(v.asked[9], 18, 1, 80), std::string(80, ' '));

  const PlayerRecord end = v.Stored();
  EXPECT_EQ(end.PlayMap, MapUpTo(kToday, {20}));
  EXPECT_EQ(end.DaysPlayed, arrived.DaysPlayed + 3);
  EXPECT_EQ(end.ExtraGamesToday, 2);
  EXPECT_GT(end.MonthScore, arrived.MonthScore);
  EXPECT_EQ(v.g.PlayDay, 20);
  EXPECT_EQ(v.g.ExtraGamesThisVisit, 2);
  EXPECT_EQ(v.g.MissedDays, 0);
  EXPECT_EQ(v.g.AheadFromDay, 10);
  EXPECT_EQ(v.d.ExitReason, 4);
  EXPECT_TRUE(EndsWith(v.Log(), "Normal Exit\r\n"));
}

TEST(VisitFlow, NoAtTheCalendarAfterAGameLeadsToGameOverWithRow18Kept) {
  Visit v;
  v.Arrive({Map({kToday}), 0});
  v.g.ExtraVisit = 0;
  v.keys = {"y", "n", "n"};
  EXPECT_TRUE(v.Ends([&] { v.g.AfterGame(); }));
  ASSERT_EQ(v.asked.size(), 3u);
  // The question of row 17 is wiped, the calendar's frame and its bottom
  // line on row 18 stay.
  EXPECT_EQ(v.SentBetween(1, 2),
            E + "[40m" + E + "[17;24H" + std::string(33, ' ') + GameOverBytes(false));
  EXPECT_EQ(Text(v.asked[2], 17, 15, 51),
            "\xBA   \xBA" + std::string(41, ' ') + "\xBA   \xBA");
  EXPECT_EQ(Text(v.asked[2], 18, 15, 1), "\xC8");
  EXPECT_EQ(v.d.ExitReason, 4);
}

TEST(VisitFlow, ACarrierLostInAMakeUpPuzzleLeavesTheDayTaken) {
  Visit v;
  v.Arrive({Map({kToday}), 0});
  v.keys = {"y", "7\r", "<DROP>"};
  v.g.ExtraVisit = -1;
  EXPECT_TRUE(v.Ends([&] { v.g.AfterGame(); }));
  EXPECT_EQ(v.d.ExitReason, 8);
  EXPECT_EQ(v.Stored().PlayMap, Map({7, kToday}));
  EXPECT_EQ(v.Stored().ExtraGamesToday, 1);
  EXPECT_TRUE(EndsWith(v.Log(), "Carrier Dropped\r\n"));
  EXPECT_EQ(v.LogEntries(), 1);
}

TEST(VisitFlow, GameOverToTheByteAndTheScoreBoardOnYes) {
  for (const int flag : {-1, 0}) {
    SCOPED_TRACE(flag);
    Visit v;
    v.Arrive({Map({kToday}), 0});
    v.d.Time.TimeDisplayOn = -1;
    v.keys = {"x", "y", " "};
    EXPECT_TRUE(v.Ends([&] { v.g.GameOver(flag); }));
    ASSERT_EQ(v.asked.size(), 3u);
    EXPECT_EQ(v.SentBefore(0), GameOverBytes(flag != 0));
    EXPECT_EQ(v.SentBetween(0, 1), "");
    EXPECT_EQ(Text(v.asked[2], 21, 26, 28), "Press any key to continue...");  // the score board
    EXPECT_EQ(v.d.Time.TimeDisplayOn, 0);
    EXPECT_EQ(v.d.ExitReason, 4);
  }
}

// The closing routine: which codes update records and bulletins, and what
// both screens show.
TEST(VisitFlow, ExitGameUpdatesByCodeAndCloses) {
  const std::string updating = "Updating Records & Bulletins.....";
  const std::string closing = "Closing the Wildcat Door and Returning to Harbor Light BBS...";
  for (const int code : {0, 2, 3, 4, 5, 6, 7, 8, 9, 99}) {
    SCOPED_TRACE(code);
    Visit v;
    v.Arrive({Map({kToday}), 0});
    v.g.Player.MonthScore = 999;
    v.d.OutText = "MARKER";
    v.d.PrintAt(10, 1, 7, 0, 0);
    if (code == 8) v.d.LocalMode = -1;  // the carrier is gone
    v.t.line.ClearSends();
    v.d.ExitReason = code;
    EXPECT_TRUE(v.Ends([&] { v.g.ExitGame(); }));

    const bool updates = code != 2 && code != 3 && code != 5 && code != 6;
    EXPECT_EQ(v.Stored().MonthScore, updates ? 999 : 500);
    EXPECT_EQ(v.BulletinsWritten(), updates);
    const platform::TextScreen& s = v.t.screen;
    EXPECT_EQ(Text(s, 1, 1, updating.size()), updates ? updating : std::string(updating.size(), ' '));
    EXPECT_EQ(Text(s, 10, 1, 6), code == 8 ? "MARKER" : "      ");  // 8 does not clear
    EXPECT_EQ(Text(s, 3, 1, closing.size()), closing);
    EXPECT_EQ(Text(s, 5, 1, 14), "Please Wait...");
    EXPECT_EQ(s.CursorRow(), 6);
    EXPECT_EQ(v.LogEntries(), 1);
    EXPECT_EQ(v.t.line.closes, 1);
    EXPECT_EQ(v.d.Line.PortOpen, 0);
    const std::string closing_bytes = E + "[1;33m" + E + "[40m" + E + "[3;1HClosing the " + E +
                                      "[1;31mWildcat" + E + "[1;33m Door and Returning to " + E +
                                      "[1;37mHarbor Light BBS" + E + "[1;33m..." + E + "[0;37m" + E +
                                      "[5;1HPlease Wait...\r\n";
    const std::string clear = E + "[40m" + E + "[2J" + E + "[1;1H";
    if (code == 4) {
      EXPECT_EQ(v.t.line.Sent(), clear + E + "[1;33m" + E + "[40m" + E + "[1;1HUpdating " + E +
                                     "[1;37mRecords" + E + "[1;33m & " + E + "[1;37mBulletins" + E +
                                     "[1;31m....." + closing_bytes);
    } else if (code == 2) {
      EXPECT_EQ(v.t.line.Sent(), clear + closing_bytes);
    } else if (code == 8) {
      EXPECT_EQ(v.t.line.Sent(), "");
    }
  }
}

// The carrier lost while the closing routine writes: the closing routine runs
// again for code 8 from inside its own output, to the end; the first run
// never resumes.
TEST(VisitFlow, ACarrierLostWhileClosingClosesOnceAsCode8) {
  for (const int code : {4, 2}) {
    SCOPED_TRACE(code);
    Visit v;
    v.Arrive({Map({kToday}), 0});
    v.g.Player.MonthScore = 999;
    v.t.line.DropCarrier(0);
    v.d.ExitReason = code;
    EXPECT_TRUE(v.Ends([&] { v.g.ExitGame(); }));
    EXPECT_EQ(v.d.ExitReason, 8);
    EXPECT_EQ(v.d.LocalMode, -1);
    EXPECT_EQ(v.LogEntries(), 1);
    EXPECT_TRUE(EndsWith(v.Log(), "Carrier Dropped\r\n"));
    EXPECT_EQ(v.Stored().MonthScore, 999);  // code 8 updates, whatever the first code
    EXPECT_TRUE(v.BulletinsWritten());
    EXPECT_EQ(v.t.line.Sent(), "");
    EXPECT_EQ(v.t.line.closes, 1);
    // The carrier-lost screen, not cleared, with the closing lines over it.
    EXPECT_EQ(Text(v.t.screen, 10, 1, 12), "CARRIER LOST");
    EXPECT_EQ(Text(v.t.screen, 1, 1, 9), "Updating ");
    EXPECT_EQ(Text(v.t.screen, 5, 1, 14), "Please Wait...");
  }
}

TEST(VisitFlow, TitleMenuKeysAndThePanelScrollOfChoice1) {
  Visit v;
  v.Arrive({Map({kToday}), 0});
  v.keys = {"x", "9", "5", "5", "3", "a", "2", " ", "4", "x", "n", "1"};
  std::vector<platform::TextScreen> passes;
  v.t.waiter.on_sleep = [&] { passes.push_back(v.t.screen); };
  v.g.TitleMenu();  // returns: the caller plays
  EXPECT_TRUE(v.keys.empty());
  ASSERT_EQ(v.asked.size(), 12u);
  const auto& a = v.asked;
  EXPECT_EQ(Text(a[0], 22, 23, 8), "MENU 1-5");
  EXPECT_EQ(v.SentBetween(0, 2), "");  // x and 9 do nothing
  EXPECT_NE(v.SentBetween(2, 3).find("MENU 1-5"), std::string::npos);  // 5: the menu again
  EXPECT_EQ(v.modes_at[3], 2);
  EXPECT_EQ(v.modes_at[4], 1);
  EXPECT_EQ(Text(a[5], 5, 5, 12), "Help page 65");  // 3: the help from screen 65
  EXPECT_EQ(Text(a[6], 22, 23, 8), "MENU 1-5");     // "a" left the help
  EXPECT_EQ(Text(a[7], 21, 26, 28), "Press any key to continue...");
  // 4: the question in a blank box over the menu.
  const platform::TextScreen& quit = a[9];
  for (int row = 10; row <= 17; ++row) {
    EXPECT_EQ(Text(quit, row, 27, 1), std::string(1, static_cast<char>('A' + row - 4)));
    EXPECT_EQ(Text(quit, row, 53, 1), std::string(1, static_cast<char>('A' + row - 4)));
  }
  EXPECT_EQ(Text(quit, 10, 28, 25), std::string(25, ' '));
  EXPECT_EQ(Text(quit, 12, 28, 25), "  Do you really want to  ");
  EXPECT_EQ(quit.At(12, 30).attr, 0x0F);
  EXPECT_EQ(Text(quit, 13, 30, 21), "quit before you play?");
  EXPECT_EQ(Text(quit, 15, 30, 21), "Choose [Y]es or [N]o ");
  EXPECT_EQ(a[10], a[9]);  // x
  EXPECT_EQ(Text(a[11], 12, 30, 1), "I");  // n: the menu redrawn

  // 1: nine passes of the six panels, 0.05 s apart, on the local screen only.
  ASSERT_EQ(passes.size(), 9u);
  EXPECT_NEAR(v.t.waiter.slept, 0.45, 1e-6);
  EXPECT_EQ(v.SentBetween(11, 12), "");
  const platform::TextScreen& p = passes[0];
  const auto at = [](const platform::TextScreen& s, int row, int col) { return s.At(row, col).ch; };
  EXPECT_EQ(at(p, 4, 23), 'B');   // 4,23-11,37 up
  EXPECT_EQ(at(p, 11, 37), ' ');
  EXPECT_EQ(p.At(11, 37).attr, 0x07);
  EXPECT_EQ(at(p, 4, 38), ' ');   // 4,38-11,49 down
  EXPECT_EQ(at(p, 5, 49), 'A');
  EXPECT_EQ(at(p, 4, 62), 'B');   // 4,50-11,62 up
  EXPECT_EQ(at(p, 12, 23), ' ');  // 12,23-20,37 down
  EXPECT_EQ(at(p, 13, 37), 'I');
  EXPECT_EQ(at(p, 12, 38), 'J');  // 12,38-20,49 up
  EXPECT_EQ(at(p, 20, 49), ' ');
  EXPECT_EQ(at(p, 12, 50), ' ');  // 12,50-20,62 down
  EXPECT_EQ(at(p, 20, 62), 'P');
  for (int row = 4; row <= 20; ++row) {
    EXPECT_EQ(at(passes[8], row, 22), '|');
    EXPECT_EQ(at(passes[8], row, 63), '|');
    EXPECT_EQ(Text(passes[8], row, 23, 40), std::string(40, ' ')) << row;
  }
}

TEST(VisitFlow, QuittingBeforePlayingEndsWithCode3AndNoUpdate) {
  Visit v;
  v.Arrive({Map({kToday}), 0});
  v.keys = {"4", "y"};
  EXPECT_TRUE(v.Ends([&] { v.g.TitleMenu(); }));
  EXPECT_EQ(v.d.ExitReason, 3);
  EXPECT_FALSE(test::Exists("LTBULL.ANS"));
  EXPECT_EQ(test::ReadBytes("LETRTIDE.DAT"), v.file_before);
  EXPECT_TRUE(EndsWith(v.Log(), "Quit Before Playing\r\n"));
}

// The warning over the board's band at row 8, and the band put back.
TEST(VisitFlow, TimeWarningOverTheBoard) {
  struct Case {
    const char* what;
    bool local;
    double key_after;  // 0: no key
    double pause;
  };
  for (const Case c : {Case{"caller, no key", false, 0, 3.0}, Case{"caller's key", false, 1, 1.0},
                       Case{"local", true, 0, 3.0}}) {
    SCOPED_TRACE(c.what);
    Visit v;
    if (c.local) v.t.LocalRun();
    v.d.ShowScreen(37, -1);
    v.d.Time.TimeDisplayOn = -1;
    v.d.Time.MinutesLeft = 3;
    v.d.Time.TimeWarning = -1;
    if (c.key_after > 0) v.t.line.Receive("k", c.key_after);
    v.t.line.ClearSends();
    const unsigned bells = v.t.screen.BellCount();
    const double start = v.t.clock.Timeline();
    v.g.ShowTimeWarning();
    EXPECT_EQ(v.d.Time.TimeWarning, 0);
    EXPECT_NEAR(v.t.clock.Timeline() - start, c.pause, 0.01);
    ASSERT_EQ(v.paused.size(), 1u);
    const platform::TextScreen& shown = v.paused[0];
    EXPECT_EQ(Text(shown, 8, 25, 31), " Warning ! 3 Minutes Remaining ");
    EXPECT_EQ(shown.At(8, 25).attr, 0x0C);
    EXPECT_EQ(shown.At(8, 36).attr, 0x0F);
    EXPECT_EQ(shown.At(8, 37).attr, 0x0E);
    EXPECT_EQ(Text(v.t.screen, 8, 25, 31), std::string(31, '\xB1'));
    EXPECT_EQ(v.t.screen.At(8, 25).attr, 0x06);
    EXPECT_EQ(v.t.screen.At(8, 55).attr, 0x06);
    // With a caller on line the bells are dropped; locally they ring.
    EXPECT_EQ(v.t.screen.BellCount() - bells, c.local ? 3u : 0u);
    EXPECT_EQ(v.t.line.Sent(), c.local ? ""
                                       : E + "[1;31m" + E + "[40m" + E + "[8;25H Warning ! " + E +
                                             "[1;37m3" + E + "[1;33m Minutes Remaining " + E +
                                             "[0;33m" + E + "[40m" + E + "[8;25H" +
                                             std::string(31, '\xB1'));
  }
  // Off the board: nothing but the flag cleared.
  Visit v;
  v.d.Time.TimeDisplayOn = 0;
  v.d.Time.TimeWarning = -1;
  v.t.line.ClearSends();
  v.g.ShowTimeWarning();
  EXPECT_EQ(v.d.Time.TimeWarning, 0);
  EXPECT_TRUE(v.t.line.sends.empty());
  EXPECT_TRUE(v.paused.empty());
}


// A bulletin that cannot be written costs the caller nothing: the score is
// saved, the visit logged, and the error file names the routine and the file.
std::string g_failing_operation;
std::string g_failing_path;
void FailOperation(std::string_view operation, const std::string& path) {
  if (operation == g_failing_operation && path.find(g_failing_path) != std::string::npos) {
    throw platform::BasicError(platform::error_code::kDiskFull, path + ": no space left");
  }
}

TEST(VisitFlow, ABulletinFailureIsReportedAfterTheVisitIsSavedAndLogged) {
  struct Case {
    const char* what;
    const char* ansi_path;
    const char* failing_operation;  // "" for none
    int code;
    const char* named;              // the file the entry names
  };
  for (const Case c : {Case{"missing directory", "NODIR/LTBULL.ANS", "", 76, "NODIR/LTBULL.ANS"},
                       Case{"disk full on the plain one", "LTBULL.ANS", "atomic-write", 61,
                            "LTBULL.TXT"}}) {
    SCOPED_TRACE(c.what);
    Visit v;
    v.Arrive({Map({kToday}), 0});
    v.d.Config.AnsiBulletinFile = c.ansi_path;
    v.g.Player.MonthScore = 999;
    // Door-kit routines ran last (the score's Dollar$ and the pause's TimeDelay).
    v.d.TimeDelay(0.05, 0);
    g_failing_operation = c.failing_operation;
    g_failing_path = "LTBULL.TXT";
    platform::SetFileOperationHookForTests(FailOperation);
    v.d.ExitReason = doorkit::exit_reason::kNormalExit;
    const bool ended = v.Ends([&] { v.g.ExitGame(); });
    platform::SetFileOperationHookForTests(nullptr);
    EXPECT_TRUE(ended);

    EXPECT_EQ(v.Stored().MonthScore, 999);
    EXPECT_EQ(v.LogEntries(), 1);
    EXPECT_TRUE(EndsWith(v.Log(), "Normal Exit\r\n"));
    EXPECT_EQ(v.t.line.closes, 1);
    const std::string err = test::ReadBytes("LETRTIDE.ERR");
    const std::string heading = "Lettertide ERROR " + std::to_string(c.code) + " on 03-15-2026 at ";
    ASSERT_EQ(err.substr(0, heading.size()), heading) << err;
    EXPECT_NE(err.find("\r\nLast Precedure Was: WriteBulletins\r\nBulletins not written: "),
              std::string::npos) << err;
    EXPECT_NE(err.find(c.named), std::string::npos) << err;
    EXPECT_TRUE(EndsWith(err, "\r\n"));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3);
    // Nothing for the caller but the closing lines.
    EXPECT_EQ(Text(v.t.screen, 5, 1, 14), "Please Wait...");
  }
}

// The failure report names the game routine whose file work failed, not the
// door-kit routine that happened to run before it.
TEST(VisitFlow, AFailureReportNamesTheRoutineThatFailed) {
  struct Case {
    const char* what;
    std::function<void(Visit&)> arrange;
    std::function<void(Visit&)> act;
    const char* routine;
    // The plain-words line that follows: the file and what is wrong.
    const char* words;
  };
  const auto fail_player_file = [](std::string_view operation, const std::string& path) {
    if (operation == "open" && path.find("LETRTIDE.DAT") != std::string::npos) {
      throw platform::BasicError(platform::error_code::kPermissionDenied, path + ": read-only");
    }
  };
  static void (*const hook)(std::string_view, const std::string&) = fail_player_file;
  for (const Case& c : {
           Case{"a player file that cannot be opened for writing",
                [](Visit&) { platform::SetFileOperationHookForTests(hook); },
                [](Visit& v) {
                  v.d.TimeDelay(0.05, 0);
                  v.g.FindPlayer();
                },
                "FindPlayer",
                "Node unknown: LETRTIDE.DAT: read-only: the door runs as the user "},
           Case{"a champion file that is a directory",
                [](Visit&) {
                  std::filesystem::remove("LETRTIDE.CHP");
                  std::filesystem::create_directory("LETRTIDE.CHP");
                },
                [](Visit& v) { v.g.DailyCheck(); }, "DailyCheck", "Node unknown: LETRTIDE.CHP: "},
           Case{"a champion file with a damaged date",
                [](Visit&) {
                  ChampionRecord champion;
                  champion.MonthStamp = "03-1X-2026";
                  champion.CheckDay = 14;
                  test::WriteBytes("LETRTIDE.CHP", EncodeChampionRecord(champion));
                },
                [](Visit& v) { v.g.DailyCheck(); }, "DailyCheck",
                "Node unknown: LETRTIDE.CHP: the champion file is damaged (month stamp "
                "\"03-1X-2026\" out of range): put it back from a backup; without it the next "
                "visit starts a new month and keeps the player file as LETRTIDE.OLD"},
           Case{"a player file gone unwritable before the save",
                [](Visit& v) {
                  v.Arrive({Map({kToday}), 0});
                  platform::SetFileOperationHookForTests(hook);
                },
                [](Visit& v) {
                  v.d.TimeDelay(0.05, 0);
                  v.g.SavePlayer();
                },
                "SavePlayer", "Node unknown: LETRTIDE.DAT: read-only: the door runs as the user "},
       }) {
    SCOPED_TRACE(c.what);
    Visit v;
    std::vector<std::string> lines = test::DoorConfigLines();
    test::WriteConfig(lines);
    c.arrange(v);
    const bool trapped = doorkit::RunWithErrorTrap(v.d, [&] { c.act(v); });
    platform::SetFileOperationHookForTests(nullptr);
    EXPECT_TRUE(trapped);
    const std::string err = test::ReadBytes("LETRTIDE.ERR");
    const std::string last = std::string("\r\nLast Precedure Was: ") + c.routine + "\r\n";
    const std::size_t at = err.find(last);
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_EQ(err.substr(at + last.size(), std::string(c.words).size()), c.words) << err;
    EXPECT_TRUE(EndsWith(err, "\r\n")) << err;
  }
}

// A quote file that fails to load the day's puzzle (missing, too short,
// broken) ends the visit in the failure report without costing the caller
// the day, today's or a make-up day; once the sysop has put the file right,
// the day is played and stored as played.
TEST(VisitFlow, ADayIsStoredAsPlayedOnlyOnceItsPuzzleHasLoaded) {
  struct Damage {
    const char* what;
    std::function<void()> apply;
  };
  const std::vector<Damage> damages = {
      {"missing", [] { std::filesystem::remove("LETRTIDE.QTS"); }},
      {"short", [] { std::filesystem::resize_file("LETRTIDE.QTS", 3 * common::kQuoteRecordSize + 40); }},
      {"broken", [] { test::WriteBytes("LETRTIDE.QTS", std::string(31 * common::kQuoteRecordSize, '\x07')); }},
  };
  for (const Damage& damage : damages) {
    for (const bool make_up : {false, true}) {
      SCOPED_TRACE(std::string(damage.what) + (make_up ? ", make-up day 7" : ", today"));
      Visit v;
      // Today not played yet on this date, or played with day 7 missed.
      const std::string map = make_up ? Map({kToday}) : Map({1});
      v.Arrive({map, 0, make_up ? "03-15-2026" : "03-14-2026"});
      damage.apply();
      const std::function<void()> play = [&] {
        if (make_up) {
          v.g.ExtraVisit = -1;
          v.g.AfterGame();
        } else {
          v.g.FirstDay();
        }
      };
      if (make_up) v.keys = {"y", "7\r"};
      EXPECT_TRUE(doorkit::RunWithErrorTrap(v.d, play));
      EXPECT_EQ(v.Stored().PlayMap, map);
      EXPECT_EQ(v.Stored().DaysPlayed, 1);
      EXPECT_EQ(v.Stored().ExtraGamesToday, 0);
      EXPECT_NE(test::ReadBytes("LETRTIDE.ERR").find("Last Precedure Was: LoadDayPuzzle"),
                std::string::npos);

      // Repaired: the next visit plays the day, stored before the first key.
      WriteQuoteFile();
      v.d.FailureReported = false;
      v.g.FindPlayer();
      EXPECT_EQ(v.g.TodayAvailable, make_up ? 0 : -1);
      v.keys = make_up ? std::deque<std::string>{"y", "7\r"} : std::deque<std::string>{};
      if (make_up) v.g.ExtraGamesThisVisit = 0;
      v.records_at.clear();
      EXPECT_THROW(play(), NoMoreKeys);
      const PlayerRecord stored = Visit::StoredIn(v.records_at.back());
      EXPECT_EQ(stored.PlayMap, make_up ? Map({7, kToday}) : Map({1, kToday}));
      EXPECT_EQ(stored.DaysPlayed, 2);
      EXPECT_EQ(stored.ExtraGamesToday, make_up ? 1 : 0);
    }
  }
}

}  // namespace
}  // namespace lt::game
