// The caller's cursor-key sequences: tokens for single keys, swallowed in
// typed lines, everything else raw.

#include "doorkit/caller_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_door.h"

namespace lt::doorkit {
namespace {

// Feeds timed bytes to a test door and checks what its key and line readers make of them. An Esc
// is held while the bytes after it could still form a cursor key; a full match becomes one token,
// while a mismatch or a timeout releases the bytes singly and in order. The last test checks the
// matcher alone.
const std::string E = "\x1B";

struct Arrival {
  // Seconds from the start of the case, not from the previous arrival, because everything is
  // queued before the first GetKey.
  double after;
  std::string bytes;
};

TEST(CallerKeys, SequencesBecomeTokensInSingleKeyMode) {
  struct Case {
    const char* name;
    std::vector<Arrival> arrivals;
    std::vector<std::string> keys;  // what GetKey returns, call by call
  };
  const Case cases[] = {
      {"up", {{1, E + "[A"}}, {"ARROW_UP"}},
      {"down", {{1, E + "[B"}}, {"ARROW_DN"}},
      {"right", {{1, E + "[C"}}, {"ARROW_RT"}},
      {"left", {{1, E + "[D"}}, {"ARROW_LF"}},
      {"application mode", {{1, E + "OA"}, {2, E + "OD"}}, {"ARROW_UP", "ARROW_LF"}},
      {"split arrival", {{1, E}, {1.05, "["}, {1.1, "C"}}, {"ARROW_RT"}},
      {"two in a row", {{1, E + "[A" + E + "[B" + "x"}}, {"ARROW_UP", "ARROW_DN", "x"}},
      {"lone Esc", {{1, E}, {5, "q"}}, {E, "q"}},
      {"Esc then a letter", {{1, E + "x"}}, {E, "x"}},
      {"other sequence", {{1, E + "[2J"}}, {E, "[", "2", "J"}},
      {"not a cursor letter", {{1, E + "[X"}}, {E, "[", "X"}},
      {"Esc Esc arrow", {{1, E + E + "[D"}}, {E, "ARROW_LF"}},
      {"rest too late", {{1, E}, {1.5, "[A"}}, {E, "[", "A"}},
      {"letters stay letters", {{1, "ABCD"}}, {"A", "B", "C", "D"}},
      // A terminal's late answer to a position request is no key at all.
      {"position report", {{1, E + "[12;40R" + "x"}}, {"x"}},
      {"split position report", {{1, E + "[1"}, {1.05, "2;4"}, {1.1, "0Rx"}}, {"x"}},
      {"not a report", {{1, E + "[12;R"}}, {E, "[", "1", "2", ";", "R"}},
      {"numbers too long for a report", {{1, E + "[12345;1R"}},
       {E, "[", "1", "2", "3", "4", "5", ";", "1", "R"}},
  };
  for (const Case& c : cases) {
    test::TestDoor t;
    for (const Arrival& a : c.arrivals) t.line.Receive(a.bytes, a.after);
    for (const std::string& want : c.keys) {
      ASSERT_FALSE(t.Ends([&] { t.door.GetKey(0); })) << c.name << ": no key came";
      EXPECT_EQ(t.door.InText, want) << c.name;
    }
    EXPECT_EQ(t.line.Unread(), 0u) << c.name;
  }
}

TEST(CallerKeys, LoneEscWaitsAboutAFifthOfASecond) {
  test::TestDoor t;
  t.line.Receive(E, 1);
  const double start = t.clock.Timeline();
  t.door.GetKey(0);
  EXPECT_EQ(t.door.InText, E);
  // One second until the Esc arrives, then the full wait for a continuation that never comes.
  EXPECT_NEAR(t.clock.Timeline() - start, 1.0 + kEscWaitSeconds, 0.01);
}

TEST(CallerKeys, TypedLineSwallowsArrowsAndKeepsOtherEscapes) {
  struct Case {
    std::string typed;
    std::string line;
  };
  const Case cases[] = {
      {"ab" + E + "[Dc\r", "abc"},
      {E + "OA" + "1" + E + "[B" + "2\r", "12"},
      {"a" + E + "x\r", "a" + E + "x"},  // not a cursor key: raw, as typed
      {"a" + E + "[24;80Rb\r", "ab"},
  };
  for (const Case& c : cases) {
    test::TestDoor t;
    int col = 1;
    t.line.Receive(c.typed, 1);
    t.door.GetInput(10, col, 7, 0, 10, 0, 0);
    EXPECT_EQ(t.door.InText, c.line);
    EXPECT_EQ(col, 1 + static_cast<int>(c.line.size()));
  }
}

TEST(CallerKeys, HeldBytesComeOutOfSerialPortInOrder) {
  test::TestDoor t;
  t.line.Receive(E + "[Zq", 1);
  t.door.GetKey(0);  // takes the Esc; "[Z" were looked at and are held
  EXPECT_EQ(t.door.InText, E);
  EXPECT_TRUE(t.door.SerialDataWaiting());
  EXPECT_EQ(t.door.SerialPort(), "[");
  // Both the held "Z" and the "q" behind it must go.
  t.door.FlushKeys();  // the rest goes with a flush
  EXPECT_FALSE(t.door.SerialDataWaiting());
}

TEST(CallerKeys, MatchCursorKeyTable) {
  // A prefix means more bytes could complete a key; kNone means waiting is pointless.
  EXPECT_EQ(MatchCursorKey(E).match, SequenceMatch::kPrefix);
  EXPECT_EQ(MatchCursorKey(E + "[").match, SequenceMatch::kPrefix);
  EXPECT_EQ(MatchCursorKey(E + "O").match, SequenceMatch::kPrefix);
  EXPECT_EQ(MatchCursorKey(E + "[E").match, SequenceMatch::kNone);
  EXPECT_EQ(MatchCursorKey(E + "[a").match, SequenceMatch::kNone);
  EXPECT_EQ(MatchCursorKey(E + "x").match, SequenceMatch::kNone);
  EXPECT_EQ(MatchCursorKey("A").match, SequenceMatch::kNone);
  EXPECT_EQ(MatchCursorKey(E + "OB").token, "ARROW_DN");
}

}  // namespace
}  // namespace lt::doorkit
