#pragma once
// The framed messages of a console offered on a socket (console_server.h,
// console_viewer.h), and a bounded reader that takes them apart.
//
// A frame is three header bytes and a payload:
//
//   offset 0  1 byte   type (one of the FrameType letters below)
//   offset 1  2 bytes  payload length, little-endian, at most kMaxFramePayload
//   offset 3  n bytes  payload
//
// From the console's owner to its viewer:
//   'w' welcome   text: the viewer is attached (what it is attached to)
//   'x' busy      text: another viewer is attached (who)
//   'r' refused   text: this viewer may not attach (why)
//   'e' ended     text: the console is going away (why); the last frame
//   'c' cells     row (1..25), column (1..80), then (character, attribute)
//                 pairs for consecutive columns of that row, at least one
//   'u' cursor    row, column, visible (0/1), shape start, shape end
//   'b' bells     how many bells to ring (1..255)
// From the viewer to the owner:
//   'h' hello     text: the viewer's terminal name, for a later "busy"
//   'k' key       a key in the PC's codes: one byte, or 0 and a scan code
//
// Texts are printable ASCII. A length above the limit is a broken stream:
// the reader reports it and takes nothing more.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lt::platform {

inline constexpr std::size_t kFrameHeader = 3;
inline constexpr std::size_t kMaxFramePayload = 512;

namespace frame_type {
inline constexpr char kWelcome = 'w';
inline constexpr char kBusy = 'x';
inline constexpr char kRefused = 'r';
inline constexpr char kEnded = 'e';
inline constexpr char kCells = 'c';
inline constexpr char kCursor = 'u';
inline constexpr char kBells = 'b';
inline constexpr char kHello = 'h';
inline constexpr char kKey = 'k';
}  // namespace frame_type

struct Frame {
  char type = 0;
  std::string payload;
};

// Appends one frame; a payload beyond the limit is cut to it.
void AppendFrame(std::string& out, char type, std::string_view payload);
std::string EncodeFrame(char type, std::string_view payload);

// A text fit for a frame and for a terminal: printable ASCII kept, anything
// else a '?', at most kMaxFramePayload characters.
std::string FrameText(std::string_view text);

// Takes frames out of a byte stream fed in pieces. Holds at most one frame's
// bytes beyond what has been taken: Feed takes only what fits, and the caller
// takes frames before feeding more.
class FrameReader {
 public:
  enum class Result { kFrame, kNeedMore, kBroken };

  // Appends as many of `bytes` as fit; returns how many were taken.
  std::size_t Feed(std::string_view bytes);
  // The next whole frame, kNeedMore while none is complete, kBroken (for
  // good) once a header announced a payload beyond the limit.
  Result Next(Frame& frame);
  // Bytes of an unfinished frame are waiting (a stream that ends now was cut
  // in the middle of a message).
  bool Partial() const { return !broken_ && buffer_.size() > head_; }
  // Room left for Feed.
  std::size_t Room() const;

 private:
  std::string buffer_;
  std::size_t head_ = 0;
  bool broken_ = false;
};

}  // namespace lt::platform
