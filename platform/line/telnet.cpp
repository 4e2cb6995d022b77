// Telnet on the caller's line: data and protocol sorted apart on receipt, the
// client's option requests answered, FFh doubled and CR made CR NUL on
// sending.

#include "platform/line/telnet.h"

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

void TelnetReceiver::Reset() {
  state_ = State::kData;
  for (Option& o : ours_) o = Option::kUnknown;
  for (Option& o : theirs_) o = Option::kUnknown;
}

void TelnetReceiver::Offer(std::uint8_t option, std::string& out) {
  if (ours_[option] == Option::kOn) return;  // agreed to already
  out += {static_cast<char>(kIac), static_cast<char>(kWill), static_cast<char>(option)};
  ours_[option] = Option::kOn;
}

void TelnetReceiver::Request(std::uint8_t verb, std::uint8_t option, std::string& replies) {
  const bool ours = verb == kDo || verb == kDont;
  Option& known = ours ? ours_[option] : theirs_[option];
  if (verb == kWont || verb == kDont) {
    // Never answered; a refused option stays refused.
    if (known != Option::kRefused) known = Option::kOff;
    return;
  }
  const bool supported =
      ours ? option == kEcho || option == kSuppressGoAhead : option == kSuppressGoAhead;
  std::uint8_t answer = 0;
  if (supported && known != Option::kOn) {
    known = Option::kOn;
    answer = ours ? kWill : kDo;
  } else if (!supported && known != Option::kRefused) {
    known = Option::kRefused;
    answer = ours ? kWont : kDont;
  }
  if (answer != 0) {
    replies += {static_cast<char>(kIac), static_cast<char>(answer), static_cast<char>(option)};
  }
}

void TelnetReceiver::Feed(std::string_view bytes, std::vector<std::uint8_t>& out,
                          std::string& replies) {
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
          verb_ = b;
          state_ = State::kOption;
        } else if (b == kSb) {
          state_ = State::kSubOption;
        } else {
          state_ = State::kData;  // a two-byte command
        }
        break;
      case State::kOption:
        Request(verb_, b, replies);
        state_ = State::kData;
        break;
      case State::kSubOption:
        // The option's code, whatever its value (255 is an option too).
        state_ = State::kSub;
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

void TelnetSender::Append(std::string& out, std::string_view bytes) {
  for (const char c : bytes) {
    if (cr_ && c != '\n') out.push_back('\0');
    cr_ = c == '\r';
    out.push_back(c);
    if (static_cast<std::uint8_t>(c) == kIac) out.push_back(c);
  }
}

void TelnetSender::Finish(std::string& out) {
  if (cr_) out.push_back('\0');
  cr_ = false;
}

}  // namespace lt::platform
