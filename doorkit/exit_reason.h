#pragma once
// The codes a visit ends with (DoorKit::ExitReason). The game's closing
// routine reads them to decide whether records and bulletins are updated, and
// the log names each one (log_off.cpp).

namespace lt::doorkit::exit_reason {

inline constexpr int kNoDayChosen = 0;        // 0 or nothing at the day prompt
inline constexpr int kAlreadyPlayed = 2;      // may not play today, or declined the make-up
inline constexpr int kQuitBeforePlaying = 3;  // confirmed quitting at the opening menu
inline constexpr int kNormalExit = 4;         // game over
inline constexpr int kAnsiAborted = 5;        // aborted at the colour/monochrome question
inline constexpr int kDeclinedTimeAdjustment = 6;
inline constexpr int kNoInputTimeOut = 7;
inline constexpr int kCarrierDropped = 8;
inline constexpr int kTimeLimitExceeded = 9;
inline constexpr int kForcedOffBySysop = 10;  // ends without the game's closing routine
inline constexpr int kMaintenanceStuck = 99;  // another node's monthly update held its lock

}  // namespace lt::doorkit::exit_reason
