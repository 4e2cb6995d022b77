#pragma once
// The door kit's state object: every value the door shares between its
// routines for the length of one visit, and the routines themselves as member
// functions (one file per concept under doorkit/).
//
// A DoorKit is built around the machine it runs on (text screen, keyboard,
// the caller's line, clock, waiter) and the game's two callbacks, so a test
// can build a fresh door around a memory screen and fakes.
//
// Conventions kept from the door's design:
//   - Members keep the design's names (OutText, InText, CurrentForeground ...);
//     related ones are grouped in small structs under those names
//     (Config.BbsName, Time.SecondsLeft, Caller.UserName,
//     Line.PortOpen).
//   - Flags that other routines, screens or files see hold -1 (true) and 0
//     (false); they are ints. Plain bools are used where nothing else looks.
//   - Positions are 1-based: rows 1..25, columns 1..80. Colour numbers are the
//     PC's: foreground 0..15, background 0..7, -1 leaves a colour unchanged,
//     foreground 16 clears the screen.
//   - Routines that the design has record their own name in LastProcedure on
//     entry ("ChangeColor", "DaySymbol%"); the high-traffic output and input
//     routines (PrintAt, PrintHere, CheckCarrier, GetInput, GetKey) do not.
//   - ExitGame, CloseCommPort, ForceUserOff and the failure report never
//     return: they end the program by throwing ProgramEnd.
//   - No wait spins: every wait blocks in machine.waiter.
//
// Where the routines live:
//   screen_write.h       the steps of a change the caller sees (the local
//                        screen model and the caller's bytes)
//   output.cpp           Write: the one path of every such change
//                        PrintAt PrintHere ChangeColor PlaceCursor Attribute
//                        ClearLine Scroll ScrollBox ScrollTen CheckCarrier
//   cursor_move.h        the fewest bytes that move the caller's cursor
//   input.cpp            GetInput GetKey FlushKeys ToggleKeyBoard ForceUserOff
//                        and the sysop's function keys
//   caller_keys.cpp      the caller's received bytes: SerialPort and the
//                        cursor-key sequences ESC [ A..D / ESC O A..D
//   time_accounting.cpp  SetTimes CheckTime IncreaseTime DecreaseTime TimeDelay
//   text_helpers.cpp     Dollar MonthName
//   day_helpers.cpp      DayNumber DaysInMonth DaySymbol DayYest
//   show_screen.cpp      ShowScreen (screens of the BaseName + ".SLB" library)
//   display_ans_asc.cpp  DisplayAnsAsc (the opening picture)
//   view_help.cpp        ViewHelp (help pages of the library)
//   chat_mode.cpp        ChatMode
//   log_off.cpp          UserLogOff CloseCommPort ExitGame
//   share_retry.cpp      RetryShared: the error trap's retry of a file
//                        operation that met another node's lock
//   para_initialize.cpp  ParaInitialize in its steps (command line,
//                        configuration, node, drop file, line) NodeFromNowhere
//   command_line.h       the arguments taken apart: -N, -D and the words
//   start_up.cpp         StartUp GreetCaller OpenPort
//   visit_files.cpp      CheckVisitFiles: the files a visit writes, before
//                        the title
//   terminal_detection.cpp  DetectTerminal (RIPscrip, ANSI, UTF-8 in one
//                        round trip; doorkit/terminal_answer.h reads the answer)
//   sysop_lines.cpp      SysopLines
//   sysop_console.h      the sysop's console of a headless run (LTNODE<n>.SOCK)
//   spy_command.h        LETRTIDE SPY: attaching to that console
//   error_trap.h         the error routine and the failure report
//   error_file.h         LETRTIDE.ERR entries and warnings
//   start_up_failure.h   start-up failures as values (stage, code, words),
//                        the stage table, and what such a visit leaves behind
//   door_main.h          RunDoor: the program's machine around a visit

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/config_file.h"
#include "common/node_table.h"
#include "common/screen_text.h"
#include "doorkit/caller.h"
#include "doorkit/exit_reason.h"
#include "doorkit/game_hooks.h"
#include "doorkit/program_end.h"
#include "doorkit/screen_write.h"
#include "platform/files/lock_wait.h"
#include "platform/machine.h"

namespace lt::doorkit {

// Seconds in a day on the seconds-since-midnight clock.
inline constexpr int kSecondsPerDay = 86400;
// No key for this long while a caller is on line ends the visit.
inline constexpr int kIdleTimeoutSeconds = 300;
// RetryShared waits out another node's lock as every program does
// (platform/files/lock_wait.h), with the patience of the door's file
// operations; a count above this tells the error trap that the lock outlasted
// it.
inline constexpr int kMaxShareRetries = platform::kFileLockPatience.Steps();

// The log's text for an exit reason ("Carrier Dropped"; "" for 0).
std::string ReasonText(int reason);

// Key filters of GetInput and GetKey (Enter is always accepted).
inline constexpr int kFilterAny = 0;            // every key
inline constexpr int kFilterLettersDigits = 1;  // A-Z (either case), 0-9 and blank
inline constexpr int kFilterLetters = 2;        // A-Z (either case) and blank
inline constexpr int kFilterDigits = 3;         // 0-9

// The visit's time (time_accounting.cpp): what is left, when the visit
// started and must end, and where the game shows the figures.
struct VisitTime {
  // A ShownMinutes no visit reaches.
  static constexpr int kNoMinutesShown = -2147483647 - 1;

  int SecondsLeft = 0;
  int MinutesLeft = 0;
  int VisitStart = 0;
  int VisitEnd = 0;  // may exceed 86400 when a visit runs past midnight
  int MinutesToMidnight = 0;
  // The MinutesLeft last handled by CheckTime. It starts at a value no visit
  // reaches, so the very first check always draws the figures.
  int ShownMinutes = kNoMinutesShown;
  int TimeWarning = 0;    // -1: fewer than 4 minutes left; the game shows its warning
  int TimeDisplayOn = 0;  // -1 while the game's time figures are shown (set by the game)
  // Where the game shows minutes used / left; TimeUsedRow 0 turns them off.
  int TimeUsedRow = 0;
  int TimeUsedCol = 0;
  int TimeLeftRow = 0;
  int TimeLeftCol = 0;
  int TimeColorFg = 14;
  int TimeColorBg = 0;
};

class DoorKit {
 public:
  DoorKit(platform::Machine& machine_parts, GameHooks* game_hooks);
  DoorKit(const DoorKit&) = delete;
  DoorKit& operator=(const DoorKit&) = delete;

  platform::Machine& machine;
  // The game's callbacks; may be null (a door kit without a game: ExitGame
  // then logs the visit and ends the program itself).
  GameHooks* hooks;

  // ---------------------------------------------------------------- identity
  // Set by the game's entry before StartUp.
  std::string GameTitle;
  std::string BaseName;  // every data file is BaseName + extension
  std::string GameVersion;
  std::string GameVersionCode;
  std::string ProgramPrefix;
  std::string NoticeText;  // the maker's one-line notice (token COPYRIGHT)

  // ----------------------------------------------------------- configuration
  // LETRTIDE.CFG lines 1..11 as the door treats them (common/config_file.h:
  // BbsName, SysopName, MultiNode, LogOption ...), and the node table.
  common::DoorConfig Config;
  std::string ConfigFileName;
  common::NodeRecord NodeRecord;

  // --------------------------------------------------- command line, caller
  // The program's arguments after its name; ParaInitialize takes them apart
  // (doorkit/command_line.h).
  std::vector<std::string> Arguments;
  // Standard input is a socket: a caller may be there, whatever the
  // arguments say (the companion programs are never started then).
  bool StandardIoIsSocket = false;
  // What keeps standard input or output from being a caller's line
  // ("standard input is not the caller's line: it is /dev/null, ..."), ""
  // when both are a terminal, a socket or a pipe. A FOSSIL run ends its
  // start with it at once.
  std::string StandardIoNotALine;
  CallerInfo Caller;
  CallerLine Line;
  int SplitScreen = 0;  // -1: ScrollBox at the end of start-up
  // Starts a companion program (ProgramPrefix + "_SETUP" / "_EDIT") in the
  // door's place; returns only by throwing BasicError when it cannot be
  // started. Unset: platform::ExecSibling. The program's entry sets it to
  // close the sysop's terminal first; tests catch the start here.
  std::function<void(const std::string& program)> RunInPlace;
  // Called by StartUp once ParaInitialize has settled the node and the
  // caller: the program's entry offers the sysop's console of a headless
  // run there (doorkit/sysop_console.h). Unset: nothing.
  std::function<void()> NodeKnown;
  // A file a visit writes, as the sysop knows it ("the player file"); a
  // directory entry stands for files made, renamed and removed there.
  struct WrittenFile {
    std::string path;
    std::string what;
    bool directory = false;
  };
  // The game's files that this visit will write, asked once by StartUp
  // before the title (CheckVisitFiles); the door kit adds its own (the error
  // file, the log, the bulletins). Unset: only the door kit's.
  std::function<std::vector<WrittenFile>()> GameFiles;
  // Whether anybody sees the local screen now: the sysop's terminal, or a
  // viewer attached to the sysop's console. Start-up's local stage lines
  // pause only for someone to read them. Unset: somebody does.
  std::function<bool()> LocalScreenWatched;
  bool LocalScreenSeen() const { return !LocalScreenWatched || LocalScreenWatched(); }

  // ------------------------------------------------ terminal and screen state
  int LocalMode = 0;    // -1: no caller on the line (LOCAL run or carrier lost)
  int DisplayMode = 0;  // the caller's display: 0 unknown, 1 ANSI colour, 2 ANSI mono
  int LocalDisplay = 1; // the local display: 1 colour, 2 monochrome
  // Whether the sysop's terminal shows colour (true when headless); StartUp
  // sets LocalDisplay from it.
  bool LocalColourTerminal = true;
  int CurrentForeground = 7;
  int CurrentBackground = 0;
  int RipTerminal = 0;
  std::string RipVersion;
  std::string LogInLine;
  int RunPhase = 0;     // 1 during start-up, 2 once the game runs
  // The caller's character set: the command words UTF8 and CP437 force one,
  // else start-up finds it out (DetectTerminal).
  enum class Charset { kDetect, kUtf8, kCp437 };
  Charset CharsetWord = Charset::kDetect;
  bool Utf8Terminal = false;  // the line translates to and from UTF-8
  // The command word TELNET: on a telnet line the door itself asks the
  // caller's client for character-at-a-time input without local echo.
  bool TelnetWord = false;

  // -------------------------------------------------------- text in and out
  std::string OutText;  // what the next PrintAt / PrintHere writes
  std::string InText;   // the result of the input routines
  std::string LastProcedure;

  // ------------------------------------------------------------------ input
  int LastKeyTime = 0;  // clock (rounded) at the last key; base of the idle time-out
  int ChatEnded = 0;    // -1: F7 ran a chat; the input loop answers "END_CHAT"
  // -1: the next input calls keep the local keys typed ahead, as they keep
  // the caller's (the puzzle board sets it around its key reads); 0: every
  // input call first drops the local keys waiting, obeying only the sysop's
  // function keys among them.
  int KeepLocalTypeAhead = 0;
  int KeyboardFlag = 0; // toggled by Alt-K, shown on the status line
  int MultitaskerPresent = 0;  // always 0 here: no multitasker to yield to
  std::string LocalBackspace = "\x1D \x1D";  // left, blank, left on the local screen
  std::string RemoteBackspace = "\b \b";     // the same at the caller

  // ------------------------------------------------------------------- time
  VisitTime Time;

  // ---------------------------------------------------------- ends and errors
  int ExitReason = exit_reason::kNoDayChosen;  // exit_reason.h
  // The start-up stage a failure that is no StartUpFailure falls in
  // (start_up_failure.h): 8 from the visit's time on, 0 once start-up is done.
  int ErrorStage = 0;
  int ShareRetries = 0;  // permission-denied retries in multi-node operation
  bool FailureReported = false;  // the failure report runs at most once a visit
  // A caller on a line waits for this start-up (not a run at the console).
  bool CallerExpected = false;
  // The error trap ended a visit that could not start.
  bool StartUpFailed = false;
  // What the failure that reached the error trap said of itself (the file
  // and what is wrong with it); the failure report's entry gives it in plain
  // words. Empty for a failure the door raised without words.
  std::string FailureWhat;

  // ================================================================ output
  // The one routine that changes what the caller sees (screen_write.h): the
  // steps of `change` on the local screen, then, with a caller on line, the
  // caller's bytes for them as one send.
  void Write(const ScreenWrite& change);
  // Colours, cursor to (row, col) when row > 0, `text` on both screens;
  // newline 1 ends the line. OutText is left alone.
  void PrintAt(std::string_view text, int row, int col, int fg, int bg, int newline);
  // `text` at the cursor: PrintAt(text, -1, -1, fg, bg, 0).
  void PrintHere(std::string_view text, int fg, int bg);
  // The same with the text the caller put in OutText, which is emptied.
  void PrintAt(int row, int col, int fg, int bg, int newline);
  void PrintHere(int fg, int bg);
  void ChangeColor(int fg, int bg);
  // Both cursors to (row, col) with nothing written. The caller gets the
  // fewest bytes (doorkit/cursor_move.h) when the caller's cursor is known
  // to stand at (from_row, from_col), nothing when it stands there already;
  // from_row 0: not known, the full position goes out.
  void PlaceCursor(int row, int col, int from_row, int from_col);
  // Reads a local screen cell: fg = attr mod 16, bg = attr div 16 (0..15).
  void Attribute(int row, int col, int& fg, int& bg, int& attr, int& ch);
  // Clears rows first..last from col to the end of the line on both screens.
  void ClearLine(int first, int col, int last);
  // Local screen only: scroll a rectangle up (lines > 0) or down (lines <= 0).
  void Scroll(int top, int left, int bottom, int right, int lines, int attr);
  // Local screen wipes.
  void ScrollBox();
  void ScrollTen();
  // A caller on line whose carrier is gone: local mode, screen 21, ExitGame
  // with reason 8. Does not return then.
  void CheckCarrier();

  // ================================================================= input
  // A key or a line at (row, col); col is the caller's variable and moves
  // with the typing. The result is in InText.
  void GetInput(int row, int& col, int fg, int bg, int max_len, int filter, int echo);
  // One key (or key token) into InText; echoes nothing.
  void GetKey(int filter);
  // Throws away the keys waiting now (in bounded time, however fast the
  // caller sends); InText ends empty.
  void FlushKeys();
  void ToggleKeyBoard();
  // The sysop's F10: message to the caller, log entry, end. Never returns.
  [[noreturn]] void ForceUserOff();

  // The next byte the caller sent, as a one-character text, or "" when none is
  // waiting. Records "SerialPort$". Ask only when LocalMode is 0.
  std::string SerialPort();
  // True when SerialPort would return a byte.
  bool SerialDataWaiting();

  // ================================================================== time
  // Sets the visit's time from the allowance; caps `minutes` at 99.
  void SetTimes(int& minutes);
  void CheckTime(int force, int no_warning);
  void IncreaseTime();
  void DecreaseTime();
  // Pauses; when abortable, a key ends the pause early and is left in InText.
  void TimeDelay(double seconds, int abortable);

  // ============================================================== helpers
  // Digits grouped in threes with commas ("1234567" -> "1,234,567").
  std::string Dollar(std::string_view s);
  // The month's English name; 0 means this month and is written back.
  std::string MonthName(int& month);
  int DayNumber();
  int DaysInMonth();
  // "1st", "22nd" ...; 0 means today and is written back.
  std::string DaySymbol(int& day);
  int DayYest();

  // =================================================== screens and ending
  // Draws screen n of BaseName + ".SLB" on both screens (clear != 0: clear
  // both first). Throws platform::BasicError for a missing library or entry.
  void ShowScreen(int n, int clear);
  // What a screen token shows before it is fitted to its field.
  std::string ScreenTokenValue(common::ScreenToken token) const;
  // Appends the visit's three lines to BaseName + ".LOG" when LogOption reads
  // "LOG" in any case.
  void UserLogOff(int reason);
  // Closes the line when it is open and ends the program. Never returns.
  [[noreturn]] void CloseCommPort();
  // The game's closing routine (GameHooks::ExitGame); without a game, logs
  // the visit and closes. Never returns.
  [[noreturn]] void ExitGame();
  // Runs a file operation; in multi-node operation a lock held by another
  // node (error 70) is retried, counting in ShareRetries (0 at the start and
  // after success; left above kMaxShareRetries when the lock outlasted the
  // retries, which tells the error trap to report it). The retries come in
  // short steps, so a lock held for a moment costs a moment, within the time
  // that 25 retries a second apart would take (25 s). Every other failure,
  // and the refusal after the last step, goes to the caller.
  void RetryShared(const std::function<void()>& operation);

  // The sysop's chat (F7): a split window on both screens, the sysop typing
  // in its upper half and the caller in its lower half, until the sysop's
  // Esc; the screen under the window is put back on both sides.
  void ChatMode();

  // Routines of start-up, display files and status lines; each is defined in
  // the file of its own concept.
  void StartUp();
  // The steps of start-up after ParaInitialize, up to the title's pause.
  void GreetCaller();
  void ParaInitialize();
  // Multi-node operation with a node number given nowhere (command line,
  // environment, drop file): a warning in BaseName + ".ERR"; the visit goes
  // on as node 1.
  void NodeFromNowhere();
  // Before the title: every file the visit writes can be written by the
  // door's user, else the start ends there, never silently, naming the files,
  // the user and what to do (visit_files.cpp). Also warns when the door
  // directory may be written by others.
  void CheckVisitFiles();
  // Opens the caller's line for this node (the last step of ParaInitialize).
  void OpenPort();
  // Start-up's questions to the caller's terminal: RIPscrip, ANSI (a cursor
  // position report) and UTF-8, answered in one round trip.
  void DetectTerminal();
  void SysopLines();
  void DisplayAnsAsc();
  void ViewHelp(int pages, int first);

 private:
  // One byte or a cursor token from the caller ("" when none is ready yet);
  // see caller_keys.cpp. `line_mode` swallows cursor keys.
  std::string ReadCallerKey(bool line_mode, bool& swallowed);
  // Time until the caller's unfinished escape sequence is given up, or a
  // negative value when none is pending.
  double CallerKeyDeadline(double now) const;
  // GetInput's steps (input.cpp): set up the field (a default answer, a
  // prompt or a blank field), keep the visit alive (idle time-out, carrier,
  // time left), take the next key from the sysop's keyboard or the caller's
  // line, and edit the line with it (true when the answer is in InText).
  struct InputField;
  enum class KeyTaken {
    kNothing,  // no key waiting: wait for one
    kDropped,  // a key that is no input (a sysop key, a swallowed cursor key)
    kAnswer,   // a token is the answer, in InText
    kKey,      // a key to edit the line with
  };
  void StartInputField(InputField& field);
  double IdleSeconds(double now) const;
  void KeepVisitAlive(double idle);
  KeyTaken TakeNextKey(bool line_mode, std::string& key);
  void WaitForInput(double now, double idle);
  bool EditLine(InputField& field, const std::string& key);
  // Acts on a two-character local key's sysop function; true when it was one.
  bool SysopKey(char code, bool with_toggle);
  // Writes the local status-line text at row 24, column col in 0 on 7.
  void StatusLineWrite(int col, std::string_view text);
  double Now();

  // Bytes read from the line but not yet taken as keys (an escape sequence
  // being looked at, or the rest of one that turned out not to be a cursor
  // key). SerialPort hands them out first, in order.
  std::deque<char> held_;
  bool esc_timing_ = false;
  double esc_since_ = 0;
};

}  // namespace lt::doorkit
