#pragma once
// The end of the program. ExitGame, CloseCommPort and the failure report end
// a visit by throwing ProgramEnd; main catches it and returns the exit status.
//
// It deliberately does not derive from std::exception: a handler for run-time
// failures (catch (const std::exception&), catch (const BasicError&)) must
// never swallow the end of the program. Code that has to clean up on the way
// out uses destructors, or catches ProgramEnd and rethrows it.
//
// A second ExitGame entered from inside the first (the carrier lost while the
// closing routine writes) throws its own ProgramEnd from deep inside the
// first; the first never resumes, as the closing routine expects.

#include <string>
#include <utility>

namespace lt::doorkit {

class ProgramEnd {
 public:
  ProgramEnd() = default;
  // `where` names the routine that ended the program (for tests and debugging).
  explicit ProgramEnd(std::string where) : where_(std::move(where)) {}
  const std::string& where() const { return where_; }
  // The exit status of every visit that ran (a visit that could not start
  // exits with kStartUpFailedStatus, doorkit/start_up_failure.h).
  static constexpr int kExitStatus = 0;

 private:
  std::string where_;
};

}  // namespace lt::doorkit
