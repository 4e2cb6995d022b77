#pragma once
// The PC keyboard's scan codes: a key without a character arrives as "\0"
// followed by its scan code (keyboard.h). One table for the keyboard
// translation, the door kit's sysop keys and the setup program's keys.

namespace lt::platform::scan {

inline constexpr int kF1 = 0x3B;  // F1..F10 are 3Bh..44h
inline constexpr int kF2 = 0x3C;
inline constexpr int kF7 = 0x41;
inline constexpr int kF10 = 0x44;
inline constexpr int kF11 = 0x85;  // F11, F12 are 85h, 86h
inline constexpr int kShiftF1 = 0x54, kShiftF11 = 0x87;
inline constexpr int kCtrlF1 = 0x5E, kCtrlF11 = 0x89;
inline constexpr int kAltF1 = 0x68, kAltF11 = 0x8B;
inline constexpr int kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kRight = 0x4D;
inline constexpr int kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kIns = 0x52, kDel = 0x53;
inline constexpr int kShiftTab = 0x0F;
inline constexpr int kAltC = 0x2E, kAltK = 0x25, kAltR = 0x13;

}  // namespace lt::platform::scan
