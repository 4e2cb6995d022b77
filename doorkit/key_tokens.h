#pragma once
// The door's key tokens: what GetKey returns for a cursor or editing key
// instead of a character (the caller's arrow keys, and the local keyboard's
// cursor and editing keys in local mode).

#include <string_view>

namespace lt::doorkit::key_token {

inline constexpr std::string_view kArrowUp = "ARROW_UP";
inline constexpr std::string_view kArrowDown = "ARROW_DN";
inline constexpr std::string_view kArrowLeft = "ARROW_LF";
inline constexpr std::string_view kArrowRight = "ARROW_RT";
inline constexpr std::string_view kHome = "HOME";
inline constexpr std::string_view kEnd = "END";
inline constexpr std::string_view kPageUp = "PAGE_UP";
inline constexpr std::string_view kPageDown = "PAGE_DN";
inline constexpr std::string_view kInsert = "INSERT";
inline constexpr std::string_view kDelete = "DELETE";
// The answer of a key wait during which the sysop ran a chat (F7).
inline constexpr std::string_view kEndChat = "END_CHAT";

}  // namespace lt::doorkit::key_token
