// Frames of the socket console: encoding and the bounded reader.

#include "platform/console/console_frames.h"

#include <algorithm>

#include "platform/files/little_endian.h"

namespace lt::platform {

namespace {
constexpr std::size_t kCapacity = kFrameHeader + kMaxFramePayload;
}

void AppendFrame(std::string& out, char type, std::string_view payload) {
  const std::string_view cut = payload.substr(0, kMaxFramePayload);
  out.push_back(type);
  PutLittleEndian(out, cut.size(), 2);
  out.append(cut);
}

std::string EncodeFrame(char type, std::string_view payload) {
  std::string out;
  AppendFrame(out, type, payload);
  return out;
}

std::string FrameText(std::string_view text) {
  std::string out(text.substr(0, kMaxFramePayload));
  for (char& c : out) {
    if (c < 0x20 || c > 0x7E) c = '?';
  }
  return out;
}

std::size_t FrameReader::Room() const {
  if (broken_) return 0;
  return kCapacity - (buffer_.size() - head_);
}

std::size_t FrameReader::Feed(std::string_view bytes) {
  if (head_ > 0) {
    buffer_.erase(0, head_);
    head_ = 0;
  }
  const std::size_t take = std::min(bytes.size(), Room());
  buffer_.append(bytes.substr(0, take));
  return take;
}

FrameReader::Result FrameReader::Next(Frame& frame) {
  if (broken_) return Result::kBroken;
  const std::string_view rest = std::string_view(buffer_).substr(head_);
  if (rest.size() < kFrameHeader) return Result::kNeedMore;
  const std::size_t length = GetLittleEndian(rest, 1, 2);
  if (length > kMaxFramePayload) {
    broken_ = true;
    buffer_.clear();
    head_ = 0;
    return Result::kBroken;
  }
  if (rest.size() < kFrameHeader + length) return Result::kNeedMore;
  frame.type = rest[0];
  frame.payload.assign(rest.substr(kFrameHeader, length));
  head_ += kFrameHeader + length;
  if (head_ == buffer_.size()) {
    buffer_.clear();
    head_ = 0;
  }
  return Result::kFrame;
}

}  // namespace lt::platform
