#pragma once
// The caller's cursor keys. A caller's terminal sends its arrow keys as the
// escape sequences ESC [ A..D (or ESC O A..D in application-cursor mode).
// GetKey turns them into the door's cursor tokens, so that an arrow pressed on
// the puzzle board moves the cursor instead of dropping the letter A, B, C or
// D into the grid; line input swallows them, so that a typed line is never cut
// short by them. Every other escape sequence, and an Esc on its own once the
// caller has sent nothing more for kEscWaitSeconds, stays raw: its bytes come
// out one by one as keys.

#include <string_view>

namespace lt::doorkit {

// How long an Esc from the caller waits for the rest of a sequence.
inline constexpr double kEscWaitSeconds = 0.2;
// The longest cursor sequence (ESC, introducer, final letter).
inline constexpr std::size_t kCursorSequenceLength = 3;

enum class SequenceMatch {
  kNone,      // not the start of a cursor key: the bytes are keys of their own
  kPrefix,    // could still become one: wait for more
  kComplete,  // a whole cursor key: `token` names it
};

struct CursorKeyMatch {
  SequenceMatch match = SequenceMatch::kNone;
  std::string_view token;  // one of the arrow tokens of key_tokens.h
};

// Looks at the first bytes received, which begin with ESC (up to three of them).
CursorKeyMatch MatchCursorKey(std::string_view bytes);

}  // namespace lt::doorkit
