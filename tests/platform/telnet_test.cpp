// Telnet on the caller's line: what the caller's client sends, sorted into
// the keys and the protocol, however the reads cut it; and the door's FFh
// doubled on the way out.

#include "platform/telnet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lt::platform {
namespace {

std::string Keys(TelnetReceiver& rx, const std::string& bytes) {
  std::vector<std::uint8_t> out;
  rx.Feed(bytes, out);
  return std::string(out.begin(), out.end());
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

TEST(TelnetSend, EveryFFIsDoubledAndNothingElseChanges) {
  std::string out;
  AppendTelnetData(out, std::string("a\xFF\r\n\xFF\xFF\x1B[1;1H", 11));
  EXPECT_EQ(out, std::string("a\xFF\xFF\r\n\xFF\xFF\xFF\xFF\x1B[1;1H", 14));
}

}  // namespace
}  // namespace lt::platform
