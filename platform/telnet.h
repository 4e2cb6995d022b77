#pragma once
// Telnet on the caller's line: a socket line carries the telnet protocol, so
// what the caller's client sends is sorted into data and protocol here, and
// what the door sends is made safe for it.
//
// Receiving (TelnetReceiver): IAC (FFh) starts a command that never reaches
// the door as keys:
//   IAC IAC                      the data byte FFh
//   IAC WILL/WONT/DO/DONT option three bytes, dropped
//   IAC SB ... IAC SE            a subnegotiation, dropped whole; its bytes
//                                are never kept, so one that never ends costs
//                                nothing but the bytes it swallows
//   IAC and any other byte       a two-byte command (NOP, GA, AYT ...), dropped
// Enter arrives as CR NUL or CR LF (or a bare CR): each is one CR.
// A command cut between two reads is carried over.
//
// Sending (AppendTelnetData): every FFh of the door's data goes out doubled,
// so the client never takes a data byte for a command.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lt::platform {

namespace telnet {
inline constexpr std::uint8_t kIac = 0xFF;
inline constexpr std::uint8_t kDont = 0xFE;
inline constexpr std::uint8_t kDo = 0xFD;
inline constexpr std::uint8_t kWont = 0xFC;
inline constexpr std::uint8_t kWill = 0xFB;
inline constexpr std::uint8_t kSb = 0xFA;
inline constexpr std::uint8_t kSe = 0xF0;
inline constexpr std::uint8_t kEcho = 1;
inline constexpr std::uint8_t kSuppressGoAhead = 3;
// The door asks for character-at-a-time input with no local echo at the
// caller's side: IAC WILL ECHO, IAC WILL SUPPRESS-GO-AHEAD.
inline constexpr char kCharacterMode[] = "\xFF\xFB\x01\xFF\xFB\x03";
}  // namespace telnet

class TelnetReceiver {
 public:
  // Appends the data bytes among `bytes` to `out`.
  void Feed(std::string_view bytes, std::vector<std::uint8_t>& out);
  // Forgets a command half received.
  void Reset() { state_ = State::kData; }

 private:
  enum class State { kData, kCr, kIac, kOption, kSub, kSubIac };
  void Data(std::uint8_t b, std::vector<std::uint8_t>& out);
  State state_ = State::kData;
};

// Appends `bytes` to `out` with every FFh doubled.
void AppendTelnetData(std::string& out, std::string_view bytes);

}  // namespace lt::platform
