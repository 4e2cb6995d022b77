// Telnet on the caller's line: what the caller's client sends, sorted into
// the keys and the protocol, however the reads cut it; the answers to its
// option requests; and the door's FFh doubled and CR made CR NUL on the way
// out.

#include "platform/line/telnet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lt::platform {
namespace {

std::string Keys(TelnetReceiver& rx, const std::string& bytes, std::string* replies = nullptr) {
  std::vector<std::uint8_t> out;
  std::string answers;
  rx.Feed(bytes, out, answers);
  if (replies != nullptr) *replies += answers;
  return std::string(out.begin(), out.end());
}

std::string Cmd(std::uint8_t verb, std::uint8_t option) {
  return {'\xFF', static_cast<char>(verb), static_cast<char>(option)};
}

TEST(TelnetReceiver, ProtocolNeverReachesTheKeys) {
  struct Case {
    const char* what;
    std::string in;
    std::string keys;
  };
  const Case cases[] = {
      {"plain keys", "ab1", "ab1"},
      {"IAC IAC is the data byte FFh", std::string("a\xFF\xFF" "b"), std::string("a\xFF" "b")},
      {"negotiation", std::string("a\xFF\xFD\x01\xFF\xFB\x1F" "b"), "ab"},
      {"two-byte commands", std::string("\xFF\xF1x\xFF\xF9y\xFF\xF6z"), "xyz"},
      {"subnegotiation with IAC IAC inside",
       std::string("a\xFF\xFA\x1F\x00\x50\xFF\xFF\x00\x18\xFF\xF0" "b", 13), "ab"},
      // The option code after SB is taken as it is, 255 too: it is no IAC.
      {"subnegotiation of option 255", std::string("a\xFF\xFA\xFF\xFF\xF0" "b"), "ab"},
      {"CR NUL is one Enter", std::string("a\r\0b", 4), "a\rb"},
      {"CR LF is one Enter", "a\r\nb", "a\rb"},
      {"a bare CR stays", "a\rb", "a\rb"},
      {"LF alone stays", "a\nb", "a\nb"},
      {"CR CR is two Enters", "\r\r\n", "\r\r"},
      {"CR then a command then LF", std::string("\r\xFF\xF1\n"), "\r\n"},
  };
  for (const Case& c : cases) {
    TelnetReceiver whole;
    EXPECT_EQ(Keys(whole, c.in), c.keys) << c.what;
    // The same bytes one read each: a command cut anywhere is carried over.
    TelnetReceiver split;
    std::string keys;
    for (const char b : c.in) keys += Keys(split, std::string(1, b));
    EXPECT_EQ(keys, c.keys) << c.what << " (byte by byte)";
  }
}

TEST(TelnetReceiver, EndlessSubnegotiationSwallowsOnlyItselfAndHoldsNothing) {
  TelnetReceiver rx;
  EXPECT_EQ(Keys(rx, "\xFF\xFA\x18"), "");
  const std::string junk(1 << 20, 'x');
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Keys(rx, junk), "");
  // IAC followed by something other than SE is still inside.
  EXPECT_EQ(Keys(rx, "\xFF\x01more"), "");
  EXPECT_EQ(Keys(rx, "\xFF\xF0ok"), "ok");
}

TEST(TelnetReceiver, OptionsTheDoorDoesNotDoAreRefusedOnceAndNothingLoops) {
  using namespace telnet;
  constexpr std::uint8_t kBinary = 0, kTerminalType = 24, kWindowSize = 31;
  struct Case {
    const char* what;
    bool offered;         // the door offered ECHO and SGA first
    std::string in;       // the client's requests, fed byte by byte
    std::string replies;  // the door's answers
  };
  const Case cases[] = {
      {"DO an unknown option: WONT", false, Cmd(kDo, kBinary), Cmd(kWont, kBinary)},
      {"WILL an unknown option: DONT", false, Cmd(kWill, kWindowSize), Cmd(kDont, kWindowSize)},
      {"the client's echo is refused", false, Cmd(kWill, kEcho), Cmd(kDont, kEcho)},
      {"asked again: answered once", false,
       Cmd(kDo, kTerminalType) + Cmd(kDo, kTerminalType) + Cmd(kWill, kTerminalType) +
           Cmd(kWill, kTerminalType),
       Cmd(kWont, kTerminalType) + Cmd(kDont, kTerminalType)},
      {"WONT and DONT are never answered", false,
       Cmd(kWont, kBinary) + Cmd(kDont, kBinary) + Cmd(kWont, kEcho) + Cmd(kDont, kEcho), ""},
      {"a refusal stays after the client's WONT", false,
       Cmd(kWill, kBinary) + Cmd(kWont, kBinary) + Cmd(kWill, kBinary), Cmd(kDont, kBinary)},
      {"what the door does is agreed to once", false,
       Cmd(kDo, kEcho) + Cmd(kDo, kSuppressGoAhead) + Cmd(kWill, kSuppressGoAhead) +
           Cmd(kDo, kEcho) + Cmd(kWill, kSuppressGoAhead),
       Cmd(kWill, kEcho) + Cmd(kWill, kSuppressGoAhead) + Cmd(kDo, kSuppressGoAhead)},
      {"the acknowledgement of the door's offer is not answered", true,
       Cmd(kDo, kEcho) + Cmd(kDo, kSuppressGoAhead), ""},
      {"switched off and on again by the client", true,
       Cmd(kDont, kEcho) + Cmd(kDo, kEcho) + Cmd(kDo, kEcho), Cmd(kWill, kEcho)},
  };
  for (const Case& c : cases) {
    TelnetReceiver rx;
    std::string offer;
    if (c.offered) {
      rx.Offer(kEcho, offer);
      rx.Offer(kSuppressGoAhead, offer);
      EXPECT_EQ(offer, "\xFF\xFB\x01\xFF\xFB\x03");
    }
    std::string replies;
    std::string keys = "a";
    for (const char b : c.in) keys += Keys(rx, std::string(1, b), &replies);
    keys += Keys(rx, "b", &replies);
    EXPECT_EQ(keys, "ab") << c.what;
    EXPECT_EQ(replies, c.replies) << c.what;
  }
  // Every option refused both ways, over and over: at most one answer each.
  TelnetReceiver rx;
  std::string all, replies;
  for (int round = 0; round < 3; ++round) {
    for (int o = 0; o < 256; ++o) {
      for (const std::uint8_t verb : {kDo, kWill}) all += Cmd(verb, static_cast<std::uint8_t>(o));
    }
  }
  Keys(rx, all, &replies);
  EXPECT_EQ(replies.size(), 3u * 2 * 256);
}

TEST(TelnetReceiver, AnOfferIsMadeOnceAndResetForgetsTheConnection) {
  using namespace telnet;
  constexpr std::uint8_t kBinary = 0;
  TelnetReceiver rx;
  std::string offer;
  rx.Offer(kEcho, offer);
  rx.Offer(kEcho, offer);
  EXPECT_EQ(offer, Cmd(kWill, kEcho));
  // Switched off by the client, it is offered again.
  Keys(rx, Cmd(kDont, kEcho));
  offer.clear();
  rx.Offer(kEcho, offer);
  EXPECT_EQ(offer, Cmd(kWill, kEcho));

  // The connection ends with options known on both sides and a command cut
  // short.
  const std::string requests = Cmd(kDo, kBinary) + Cmd(kWill, kSuppressGoAhead);
  std::string replies;
  Keys(rx, requests + "\xFF\xFB", &replies);
  EXPECT_EQ(replies, Cmd(kWont, kBinary) + Cmd(kDo, kSuppressGoAhead));
  rx.Reset();
  // The next one's first byte is data, and every option is news again.
  replies.clear();
  EXPECT_EQ(Keys(rx, "x" + requests + Cmd(kDo, kEcho), &replies), "x");
  EXPECT_EQ(replies, Cmd(kWont, kBinary) + Cmd(kDo, kSuppressGoAhead) + Cmd(kWill, kEcho));
  rx.Reset();
  offer.clear();
  rx.Offer(kEcho, offer);
  EXPECT_EQ(offer, Cmd(kWill, kEcho));
}

TEST(TelnetSend, FFIsDoubledAndABareCrIsCrNul) {
  struct Case {
    std::vector<std::string> sends;  // the pieces handed over before the write
    std::string out;
  };
  const Case cases[] = {
      {{std::string("a\xFF" "b")}, std::string("a\xFF\xFF" "b")},
      {{"\r\n\x1B[1;1H"}, "\r\n\x1B[1;1H"},
      {{"a\rb"}, std::string("a\r\0b", 4)},
      {{"\r\r\n"}, std::string("\r\0\r\n", 4)},
      {{"x\r", "\ny"}, "x\r\ny"},                    // CR LF cut between two sends
      {{"x\r", "y"}, std::string("x\r\0y", 4)},
      {{"x\r"}, std::string("x\r\0", 3)},            // a CR last before the write
      {{std::string("\r\xFF")}, std::string("\r\0\xFF\xFF", 4)},
  };
  for (const Case& c : cases) {
    TelnetSender tx;
    std::string out;
    for (const std::string& piece : c.sends) tx.Append(out, piece);
    tx.Finish(out);
    EXPECT_EQ(out, c.out) << c.sends[0];
  }
}

}  // namespace
}  // namespace lt::platform
