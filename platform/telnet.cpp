// Telnet on the caller's line: data and protocol sorted apart on receipt, FFh
// doubled on sending.

#include "platform/telnet.h"

namespace lt::platform {

using namespace telnet;

void TelnetReceiver::Data(std::uint8_t b, std::vector<std::uint8_t>& out) {
  if (b == kIac) {
    state_ = State::kIac;
    return;
  }
  out.push_back(b);
  state_ = b == '\r' ? State::kCr : State::kData;
}

void TelnetReceiver::Feed(std::string_view bytes, std::vector<std::uint8_t>& out) {
  for (const char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    switch (state_) {
      case State::kData:
        Data(b, out);
        break;
      case State::kCr:
        // CR NUL and CR LF are one Enter: the second byte goes.
        if (b == 0 || b == '\n') {
          state_ = State::kData;
        } else {
          Data(b, out);
        }
        break;
      case State::kIac:
        if (b == kIac) {
          out.push_back(kIac);
          state_ = State::kData;
        } else if (b >= kWill) {  // WILL WONT DO DONT
          state_ = State::kOption;
        } else if (b == kSb) {
          state_ = State::kSub;
        } else {
          state_ = State::kData;  // a two-byte command
        }
        break;
      case State::kOption:
        state_ = State::kData;
        break;
      case State::kSub:
        if (b == kIac) state_ = State::kSubIac;
        break;
      case State::kSubIac:
        // IAC SE ends it; IAC IAC is a data byte inside it; anything else
        // after an IAC is taken as still inside.
        state_ = b == kSe ? State::kData : State::kSub;
        break;
    }
  }
}

void AppendTelnetData(std::string& out, std::string_view bytes) {
  for (const char c : bytes) {
    out.push_back(c);
    if (static_cast<std::uint8_t>(c) == kIac) out.push_back(c);
  }
}

}  // namespace lt::platform
