#pragma once
// How the programs wait. Nothing ever spins: every wait for a key, a pause or
// a chat blocks here until input may have arrived or the time is up.

namespace lt::platform {

class Waiter {
 public:
  virtual ~Waiter() = default;
  // Both first send what the line has gathered (Line::Push).
  // Shows the local screen (Presenter::Present), then sleeps until the line or
  // the keyboard may have input, or until `seconds` have passed (0 or less:
  // only presents and returns). May return early; callers re-check.
  virtual void Wait(double seconds) = 0;
  // Shows the local screen, then sleeps `seconds` without watching any input
  // (for pauses that no key may cut short: input left unread must not wake
  // the program over and over). Only a hang-up signal arriving ends it early.
  virtual void Sleep(double seconds) = 0;
};

}  // namespace lt::platform
