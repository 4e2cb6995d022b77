#pragma once
// Telnet on the caller's line: a socket line carries the telnet protocol, so
// what the caller's client sends is sorted into data and protocol here, and
// what the door sends is made safe for it.
//
// Receiving (TelnetReceiver): IAC (FFh) starts a command that never reaches
// the door as keys:
//   IAC IAC                      the data byte FFh
//   IAC WILL/WONT/DO/DONT option three bytes, dropped
//   IAC SB option ... IAC SE     a subnegotiation, dropped whole (the option
//                                byte taken as it is, FFh too); its bytes
//                                are never kept, so one that never ends costs
//                                nothing but the bytes it swallows
//   IAC and any other byte       a two-byte command (NOP, GA, AYT ...), dropped
// Enter arrives as CR NUL or CR LF (or a bare CR): each is one CR.
// A command cut between two reads is carried over.
//
// Options: the door does ECHO and SUPPRESS-GO-AHEAD on its side (it echoes
// what it wants shown itself and never sends a go-ahead) and takes the
// client's SUPPRESS-GO-AHEAD (it needs no go-ahead); nothing else. A client's
// DO or WILL for one of these is agreed to (WILL / DO) unless it is already
// on, for instance because the door offered it (Offer); for any other option
// it is refused (WONT / DONT), once per option. A WONT or DONT is never
// answered. So no request is answered twice and no answer loops.
//
// Sending (TelnetSender): every FFh of the door's data goes out doubled, so
// the client never takes a data byte for a command, and a CR that is not
// followed by LF goes out as CR NUL.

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
}  // namespace telnet

class TelnetReceiver {
 public:
  // Appends the data bytes among `bytes` to `out`, and the answers to the
  // client's option requests to `replies` (protocol bytes, to be sent as
  // they are).
  void Feed(std::string_view bytes, std::vector<std::uint8_t>& out, std::string& replies);
  // Offers an option of the door's side: appends IAC WILL option to `out`
  // (unless it is on already) and counts the option as on, so the client's
  // DO for it is not answered.
  void Offer(std::uint8_t option, std::string& out);
  // A new connection: no command half received, no option known.
  void Reset();

 private:
  enum class State { kData, kCr, kIac, kOption, kSubOption, kSub, kSubIac };
  // What is known of one option on one side.
  enum class Option : std::uint8_t { kUnknown, kOn, kOff, kRefused };
  void Data(std::uint8_t b, std::vector<std::uint8_t>& out);
  void Request(std::uint8_t verb, std::uint8_t option, std::string& replies);
  State state_ = State::kData;
  std::uint8_t verb_ = 0;    // WILL WONT DO DONT of the command being read
  Option ours_[256] = {};    // the door's side (asked by DO / DONT)
  Option theirs_[256] = {};  // the client's side (told by WILL / WONT)
};

class TelnetSender {
 public:
  // Appends the data `bytes` to `out`: FFh doubled, a CR not followed by LF
  // as CR NUL. A CR at the end waits for the next bytes to know.
  void Append(std::string& out, std::string_view bytes);
  // Ends the data so far (before protocol bytes or a write): a CR waiting
  // gets its NUL.
  void Finish(std::string& out);
  void Reset() { cr_ = false; }

 private:
  bool cr_ = false;
};

}  // namespace lt::platform
