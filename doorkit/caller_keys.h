#pragma once
// The caller's cursor keys. A caller's terminal sends its arrow keys as the
// escape sequences ESC [ A..D (or ESC O A..D in application-cursor mode).
// GetKey turns them into the door's cursor tokens, so that an arrow pressed on
// the puzzle board moves the cursor instead of dropping the letter A, B, C or
// D into the grid; line input swallows them, so that a typed line is never cut
// short by them. A cursor position report (ESC [ row ; column R), the
// terminal's answer to start-up's request that came too late for it, is no
// key at all and is swallowed everywhere. Every other escape sequence, and an
// Esc on its own once the caller has sent nothing more for kEscWaitSeconds,
// stays raw: its bytes come out one by one as keys.

#include <cstddef>
#include <string_view>

namespace lt::doorkit {

// How long an Esc from the caller waits for the rest of a sequence.
inline constexpr double kEscWaitSeconds = 0.2;
// The longest sequence looked at: a position report with numbers of up to
// four digits (ESC [ 9999 ; 9999 R). A longer one is taken for keys.
inline constexpr std::size_t kCursorSequenceLength = 12;

enum class SequenceMatch {
  kNone,      // not the start of a cursor key: the bytes are keys of their own
  kPrefix,    // could still become one: wait for more
  kComplete,  // a whole cursor key: `token` names it
  kAnswer,    // a whole position report: no key
};

struct CursorKeyMatch {
  SequenceMatch match = SequenceMatch::kNone;
  std::string_view token;  // one of the arrow tokens of key_tokens.h
  std::size_t size = 0;    // bytes of a complete sequence
};

// Looks at the first bytes received, which begin with ESC (up to
// kCursorSequenceLength of them); `match.size` is how many bytes a complete
// sequence takes.
CursorKeyMatch MatchCursorKey(std::string_view bytes);

}  // namespace lt::doorkit
