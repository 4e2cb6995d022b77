#pragma once
// The puzzle game's state object: the visit flow, the puzzle state and the
// caller's and champions' records, for one visit. The game is built on a door
// kit and hands it the two callbacks (ExitGame, ShowTimeWarning).
//
// Members keep the names of the game's design (SolutionGrid, PlayDay, ...).
// Flags that screens, files or other routines see hold -1 (true) / 0 (false).
// Days are days of the current month, 1..31. Cells and pool places are
// numbered 1..96 row by row (4 rows of 24).
//
// Where the routines live:
//   visit_flow.cpp           Run (the program's entry), the first day of a
//                            visit, the after-game choice, TitleMenu,
//                            ConfirmQuitBeforePlay, ShowOnceADay, GameOver,
//                            ExitGame, ShowTimeWarning
//   confirm_quit_game.cpp    ConfirmQuitGame (the board's Q)
//   board.cpp                PlayBoard, DrawBoard, the key loop, cursor moves,
//                            drop, undo, take-back, command mode,
//                            ShowMonthlyScore
//   scoring.cpp              ScorePuzzle (the rule: score_rule.h)
//   quote_library.cpp        LoadDayPuzzle, ShuffleQuotes
//   player_file.cpp          FindPlayer, SavePlayer
//   monthly_maintenance.cpp  DailyCheck, CheckTopScore
//   calendar.cpp             ShowCalendar
//   score_board.cpp          ShowScoreBoard
//   bulletins.cpp            WriteBulletins
//   visit_files.cpp          VisitFiles: what the visit writes, checked before
//                            the title
//   league_play.cpp          the door in a league: LeagueName, DayPuzzleFile,
//                            QueueLeagueResult, ShowLeagueStandings

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/champion_record.h"
#include "common/league_month.h"
#include "common/player_record.h"
#include "common/quote_record.h"
#include "common/ranking.h"
#include "doorkit/door_kit.h"
#include "doorkit/game_hooks.h"
#include "platform/files/files.h"

namespace lt::game {

// The record formats (player, champion, quote) and the ranking are shared
// with the data editor (common/); the game uses them under its own names.
using common::ChampionRecord;
using common::DecodeChampionRecord;
using common::DecodePlayerRecord;
using common::EncodeChampionRecord;
using common::EncodePlayerRecord;
using common::kBlockCell;
using common::kChampionRecordSize;
using common::kCurrencyScale;
using common::kGridCells;
using common::kGridColumns;
using common::kGridRows;
using common::kPlayerNameSize;
using common::kPlayerRecordSize;
using common::PlayerRecord;
using common::PlayerRecordAt;
using common::QuoteRecord;
using common::RankedPlayerFile;
using common::RankPlayerRecords;
using common::WholePlayerRecords;

// What the caller's last drop did, so that "?" can take it back.
struct UndoRecord {
  char letter = ' ';
  int pool_place = 0;  // 1..96
  int pool_row = 0;    // screen row 3..6
  int pool_col = 0;    // screen column 17..63
  int cell = 0;        // 1..96
  int cell_row = 0;    // screen row 10..16
  int cell_col = 0;    // screen column 17..63
};

class Game final : public doorkit::GameHooks {
 public:
  // Sets the door kit's hooks to this game.
  explicit Game(doorkit::DoorKit& door_kit);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  doorkit::DoorKit& door;

  // ---------------------------------------------------------- game settings
  // Configuration lines 12 and 13, read at the start of the visit.
  int ExtraGamesPerDay = 0;
  int AheadFromDay = 31;
  int AheadFromSetting = 31;

  // -------------------------------------------------------------- day state
  int Today = 0;
  int PlayDay = 0;
  int TodayAvailable = 0;
  int MissedDays = 0;
  int DaysAhead = 0;

  // ------------------------------------------------------------ visit state
  int ExtraVisit = 0;
  int ExtraGamesThisVisit = 0;
  int LastSelectableDay = 0;
  int AheadMode = 0;
  int Redraw = 0;

  // ----------------------------------------------------------- puzzle state
  QuoteRecord RecordBuffer;  // the record of the day being played
  std::string SolutionGrid = std::string(kGridCells, kBlockCell);
  std::string EntryGrid = std::string(kGridCells, ' ');
  std::string LetterPool = std::string(kGridCells, kBlockCell);
  int LetterCells = 0;
  int Misses = 0;

  // ------------------------------------------------------- cursor and undo
  int CursorCell = 1;
  int CursorRow = 10;
  int CursorColumn = 17;
  int UndoAvailable = 0;
  UndoRecord Undo;
  // Where the caller's cursor stands after the board's last one-cell write
  // for the key in hand (just right of that cell); row 0 when the board has
  // written nothing for it.
  int CallerCursorRow = 0;
  int CallerCursorColumn = 0;

  // ------------------------------------------------------ the two records
  // The caller's record in memory (loaded by FindPlayer) and its number in
  // the player file (0 until FindPlayer has run).
  PlayerRecord Player;
  int RecordNumber = 0;
  // The champion record as last read from the champion file in this visit.
  ChampionRecord Champion;

  // The only random numbers of the game (the monthly shuffle), seeded from
  // the time of day when the visit starts.
  std::mt19937 Random;

  // =========================================================== visit flow
  // The program's entry after the door kit's objects are built: start-up,
  // settings, opening picture, daily check, menu, the caller's games, and
  // the end. Ends by throwing doorkit::ProgramEnd.
  [[noreturn]] void Run();
  void ReadGameSettings();
  // Seeds Random from the time of day (milliseconds since midnight).
  void SeedRandom();
  void FirstDay();
  void AfterGame();
  void TitleMenu();
  void ConfirmQuitBeforePlay();
  [[noreturn]] void ShowOnceADay();
  void ConfirmQuitGame();
  [[noreturn]] void GameOver(int clear_row_18);
  void ExitGame() override;
  void ShowTimeWarning() override;

  // ================================================================ board
  void PlayBoard();
  void DrawBoard();
  void ShowMonthlyScore();

  // ============================================================== scoring
  // mode -1: final scoring; anything else: the interim check.
  void ScorePuzzle(int mode);

  // ======================================================== quote library
  void LoadDayPuzzle();
  void ShuffleQuotes();
  // Signs a solved board with the quotation's author (the record's text
  // field), centred on the bottom line of the board's frame; nothing for a
  // blank text field.
  void ShowQuoteAuthor();

  // ========================================================== player file
  void FindPlayer();
  void SavePlayer();

  // ============================================== maintenance, champions
  void DailyCheck();
  bool FirstRun(const std::string& date);
  void CheckTopScore();
  // Parts of the daily check (monthly_maintenance.cpp): the maintenance lock
  // of multi-node operation (false when it stayed taken for 15 s), the
  // finishing of a roll-over a visit did not live to finish, the roll-over.
  bool TakeMaintenanceLock(platform::File& lock);
  void FinishRollOver();
  void RollOver(const std::string& date);

  // ======================================== calendar, score board, bulletins
  void ShowCalendar(int ahead_mode);
  void ShowScoreBoard();
  void WriteBulletins();
  // A bulletin that could not be written: an entry in the error file with
  // the routine and the file, and the visit goes on to its end.
  void ReportBulletinFailure(const platform::BasicError& e);

  // The files this visit will write (visit_files.cpp), for the door kit's
  // check before the title.
  std::vector<doorkit::DoorKit::WrittenFile> VisitFiles();
  // Removes what killed visits and editors left that nobody holds: hidden
  // copies of unfinished writes, a maintenance lock file (visit_files.cpp).
  void RemoveLeftovers();

  // The two waits of the score board's pages (score_board.cpp): after a full
  // page (false for "A": the caller leaves the board) and at its end.
  bool ScoreBoardPageKey();
  void ScoreBoardEndKey();

  // ============================================================== league
  // The league of LTLEAGUE.CFG, read once a visit; empty when the board is
  // in none (no file, or one LT_LEAGUE cannot use).
  const std::string& LeagueName();
  // The quote file of today's puzzles: the league's month file when the
  // board is in a league that has sent this month's, else LETRTIDE.QTS.
  // Sets LeaguePuzzle.
  std::string DayPuzzleFile();
  // A final score of a league puzzle, queued in LTLEAGUE.RES for LT_LEAGUE.
  void QueueLeagueResult(int score, bool perfect);
  // The league's standings, a page after the score board's own.
  void ShowLeagueStandings();
  bool LeaguePuzzle = false;  // the puzzle on the board is the league's
  common::LeagueMonth LeagueMonthPlayed;
  bool LeagueRead = false;
  std::string League;

  // File names: BaseName + extension.
  std::string FileName(const char* extension) const { return door.BaseName + extension; }
};

}  // namespace lt::game
