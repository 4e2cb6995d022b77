// Frames of the socket console and the text screen carried in them.

#include "platform/console/console_frames.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/console/screen_frames.h"
#include "platform/screen/text_screen.h"

namespace lt::platform {
namespace {

std::string Header(char type, std::size_t length) {
  return std::string{type, static_cast<char>(length & 0xFF), static_cast<char>(length >> 8)};
}

TEST(FrameReader, TakesFramesFedInAnyPieces) {
  const std::string stream = EncodeFrame('k', "a") + EncodeFrame('h', "/dev/pts/3") +
                             EncodeFrame('k', std::string("\0;", 2)) + EncodeFrame('x', "");
  for (std::size_t piece : {1u, 2u, 5u, 100u}) {
    FrameReader reader;
    std::vector<Frame> got;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      std::string_view rest = std::string_view(stream).substr(at, piece);
      while (!rest.empty()) {
        rest.remove_prefix(reader.Feed(rest));
        Frame f;
        while (reader.Next(f) == FrameReader::Result::kFrame) got.push_back(f);
      }
    }
    ASSERT_EQ(got.size(), 4u) << piece;
    EXPECT_EQ(got[0].type, 'k');
    EXPECT_EQ(got[0].payload, "a");
    EXPECT_EQ(got[1].payload, "/dev/pts/3");
    EXPECT_EQ(got[2].payload, std::string("\0;", 2));
    EXPECT_EQ(got[3].type, 'x');
    EXPECT_EQ(got[3].payload, "");
    EXPECT_FALSE(reader.Partial());
  }
}

TEST(FrameReader, IsBoundedAndBreaksOnAnOversizedLength) {
  FrameReader reader;
  // A frame of the largest size fits exactly; nothing beyond it is taken
  // until that frame has been taken out.
  const std::string big = EncodeFrame('c', std::string(kMaxFramePayload, 'z'));
  EXPECT_EQ(reader.Feed(big + "more"), big.size());
  Frame f;
  ASSERT_EQ(reader.Next(f), FrameReader::Result::kFrame);
  EXPECT_EQ(f.payload.size(), kMaxFramePayload);

  EXPECT_EQ(reader.Feed(Header('k', 2)), 3u);
  EXPECT_TRUE(reader.Partial());  // a stream ending now ends mid-message
  EXPECT_EQ(reader.Next(f), FrameReader::Result::kNeedMore);

  FrameReader junk;
  junk.Feed(Header('k', kMaxFramePayload + 1) + "abc");
  EXPECT_EQ(junk.Next(f), FrameReader::Result::kBroken);
  EXPECT_EQ(junk.Feed("more"), 0u);
  EXPECT_EQ(junk.Next(f), FrameReader::Result::kBroken);
}

// However a stream of small frames is fed and taken, the reader never holds
// more than one largest frame's bytes that have not been taken out.
TEST(FrameReader, HoldsAtMostOneFrameBeyondWhatWasTaken) {
  std::string stream;
  for (int i = 0; i < 3000; ++i) stream += EncodeFrame('k', std::string(1 + i % 7, 'a'));
  FrameReader reader;
  std::size_t fed = 0, taken = 0;
  int frames = 0;
  while (taken < stream.size()) {
    fed += reader.Feed(std::string_view(stream).substr(fed));
    ASSERT_LE(fed - taken, kFrameHeader + kMaxFramePayload);
    EXPECT_EQ(reader.Room(), kFrameHeader + kMaxFramePayload - (fed - taken));
    Frame f;
    ASSERT_EQ(reader.Next(f), FrameReader::Result::kFrame);  // one frame a pass
    taken += kFrameHeader + f.payload.size();
    ++frames;
  }
  EXPECT_EQ(frames, 3000);
  EXPECT_EQ(fed, stream.size());
}

TEST(FrameText, KeepsPrintableAsciiOnlyAndIsCutToTheLimit) {
  EXPECT_EQ(FrameText("pid 12, on /dev/pts/3"), "pid 12, on /dev/pts/3");
  EXPECT_EQ(FrameText("a\x1B[2Jb\n\xFF"), "a?[2Jb??");
  EXPECT_EQ(FrameText("a\x7F" "b~"), "a?b~");  // DEL is no printable character
  EXPECT_EQ(FrameText(std::string(2000, 'x')).size(), kMaxFramePayload);
  EXPECT_EQ(EncodeFrame('e', std::string(2000, 'x')).size(), kFrameHeader + kMaxFramePayload);
}

// Applies a stream of frames to a viewer's screen.
void ApplyAll(const std::string& stream, TextScreen& viewer) {
  FrameReader reader;
  std::string_view rest = stream;
  while (!rest.empty()) {
    rest.remove_prefix(reader.Feed(rest));
    Frame f;
    while (reader.Next(f) == FrameReader::Result::kFrame) {
      ASSERT_TRUE(ApplyScreenFrame(f, viewer)) << f.type;
    }
  }
}

TEST(ScreenSync, KeepsAViewersScreenEqualToTheOwnersThroughRandomChanges) {
  std::mt19937 rng(17);
  TextScreen owner;
  TextScreen viewer;
  ScreenSync sync;
  for (int round = 0; round < 200; ++round) {
    const int what = static_cast<int>(rng() % 5);
    const int row = static_cast<int>(rng() % 25) + 1, col = static_cast<int>(rng() % 80) + 1;
    owner.SetAttr(static_cast<std::uint8_t>(rng()));
    if (what == 0) owner.PutText(row, col, "Lettertide \xB0\xDB", owner.CurrentAttr());
    if (what == 1) owner.ScrollUp(1, 1, 23, 80, 1, 0x07);
    if (what == 2) owner.MoveCursor(row, col), owner.ShowCursor(rng() % 2 == 0);
    if (what == 3) owner.SetShape(CursorShape{static_cast<std::uint8_t>(rng() % 8), 7});
    if (what == 4) owner.MoveCursor(row, col), owner.Write("typed");
    ApplyAll(sync.Changes(owner), viewer);
    ASSERT_EQ(viewer, owner) << "round " << round;
  }
  EXPECT_EQ(sync.Changes(owner), "");  // nothing changed: nothing sent
}

TEST(ScreenSync, SendsOnlyTheChangedSpanAndTheBellsRungSince) {
  TextScreen owner;
  ScreenSync sync;
  const std::string first = sync.Changes(owner);
  EXPECT_EQ(first.size(), 25u * (kFrameHeader + 2 + 160) + kFrameHeader + 5);

  // One key echoed: three cells of one row and the cursor.
  owner.PutText(12, 40, "abc", 0x0E);
  owner.MoveCursor(12, 43);
  const std::string change = sync.Changes(owner);
  EXPECT_EQ(change, EncodeFrame('c', std::string("\x0C\x28" "a\x0E" "b\x0E" "c\x0E", 8)) +
                        EncodeFrame('u', std::string("\x0C\x2B\x01\x06\x07", 5)));

  owner.Write("\a\a");
  TextScreen viewer;
  ApplyAll(first + change, viewer);
  const std::string bells = sync.Changes(owner);
  EXPECT_EQ(bells, EncodeFrame('b', "\x02"));
  ApplyAll(bells, viewer);
  EXPECT_EQ(viewer.BellCount(), 2u);

  sync.Reset();  // a new viewer: everything again, no bells of the past
  EXPECT_EQ(sync.Changes(owner).size(), first.size());
}

TEST(ApplyScreenFrame, RefusesMalformedFramesAndLeavesTheScreenAlone) {
  const struct {
    char type;
    std::string payload;
  } bad[] = {
      {'c', std::string("\x01\x01" "a", 3)},           // odd length
      {'c', std::string("\x01\x01", 2)},               // no cell
      {'c', std::string("\x00\x01" "a\x07", 4)},       // row 0
      {'c', std::string("\x1A\x01" "a\x07", 4)},       // row 26
      {'c', std::string("\x01\x50" "a\x07" "b\x07", 6)},  // past column 80
      {'u', std::string("\x01\x01\x01\x06", 4)},       // short cursor
      {'u', std::string("\x01\x51\x01\x06\x07", 5)},   // column 81
      {'u', std::string("\x01\x01\x02\x06\x07", 5)},   // visible neither 0 nor 1
      {'b', std::string("\x00", 1)},                   // no bell
      {'k', "a"},                                      // not a screen frame
      {'?', ""},
  };
  for (const auto& b : bad) {
    TextScreen screen;
    screen.ClearDirty();
    EXPECT_FALSE(ApplyScreenFrame(Frame{b.type, b.payload}, screen)) << b.type << b.payload.size();
    EXPECT_EQ(screen, TextScreen());
    EXPECT_FALSE(screen.AnyDirty());
  }
}

}  // namespace
}  // namespace lt::platform
