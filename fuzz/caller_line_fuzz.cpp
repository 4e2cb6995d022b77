// Fuzz target: what the caller's line sends, through the real line (a socket
// that carries telnet, or a pipe), the UTF-8 caller's translation, the
// terminal's answers to the start-up queries, and the door's key reading.
//
// The first byte chooses: bit 0 a socket line (telnet) or a pipe, bit 1 a
// UTF-8 caller, bit 2 a script instead of raw bytes. The rest arrives in
// pieces whose sizes come from the bytes themselves, so that a command or a
// character cut between two reads is carried over.
//
// Raw bytes: nothing grows without bound (never more data than bytes
// arrived; the telnet answers at most one for each option and side, however
// often it is asked), the terminal's answer reads within its bounds, and
// the door takes no more keys than data arrived, each one byte or a cursor
// token.
//
// A script (telnet, every option refused or agreed to once): pairs of bytes,
// each one item the caller's client sends: a data byte (FFh doubled, CR as CR
// NUL), an option command (IAC WILL/WONT/DO/DONT option), a two-byte command
// (IAC NOP ... IAC GA), a subnegotiation (IAC SB option payload IAC SE) or a
// position report. The line must give exactly the data bytes and the
// reports' bytes, in order: no key from protocol bytes, none lost.

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "doorkit/door_kit.h"
#include "doorkit/key_tokens.h"
#include "doorkit/program_end.h"
#include "doorkit/terminal_answer.h"
#include "fuzz/fuzz_support.h"
#include "platform/line/fossil_line.h"
#include "platform/line/telnet.h"
#include "tests/support/test_door.h"

namespace {

using lt::platform::telnet::kIac;
using lt::platform::telnet::kSb;
using lt::platform::telnet::kSe;

// Each option is answered at most once on each side (WILL/WONT/DO/DONT of
// three bytes), plus the door's own offers.
constexpr std::size_t kMaxReplyBytes = 2 * 256 * 3 + 16;

struct Script {
  std::string wire;      // what the client sends
  std::string expected;  // the data the door must get
};

Script Build(std::string_view bytes, bool utf8) {
  Script s;
  const auto iac = static_cast<char>(kIac);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto op = static_cast<unsigned char>(bytes[i]);
    auto arg = static_cast<unsigned char>(bytes[i + 1]);
    switch (op % 5) {
      case 0:                   // a data byte
        if (utf8) arg &= 0x7F;  // the UTF-8 caller's ASCII (others: raw runs)
        if (arg == kIac) {
          s.wire += std::string(2, iac);
        } else if (arg == '\r') {
          s.wire += std::string("\r\0", 2);
        } else {
          s.wire.push_back(static_cast<char>(arg));
        }
        s.expected.push_back(static_cast<char>(arg));
        break;
      case 1:  // an option command
        s.wire += std::string{iac, static_cast<char>(0xFB + arg % 4), static_cast<char>(op)};
        break;
      case 2:  // a two-byte command, NOP to GA
        s.wire += std::string{iac, static_cast<char>(0xF1 + arg % 9)};
        break;
      case 3: {  // a subnegotiation, its payload from the bytes that follow
        s.wire += std::string{iac, static_cast<char>(kSb), static_cast<char>(arg)};
        const std::size_t n = std::min<std::size_t>(arg % 8, bytes.size() - i - 2);
        for (std::size_t k = 0; k < n; ++k) {
          const char b = bytes[i + 2 + k];
          s.wire.push_back(b);
          if (static_cast<unsigned char>(b) == kIac) s.wire.push_back(b);
        }
        s.wire += std::string{iac, static_cast<char>(kSe)};
        i += n;
        break;
      }
      default: {  // a position report: data like any other
        const std::string report =
            "\x1B[" + std::to_string(arg % 26) + ";" + std::to_string(op) + "R";
        s.wire += report;
        s.expected += report;
        break;
      }
    }
  }
  return s;
}

// Everything the line hands on from `wire`, sent in pieces; the telnet
// answers it wrote back are counted into `replies`.
std::string Through(lt::platform::FossilLine& line, int peer, std::string_view wire,
                    std::size_t& replies) {
  std::string data;
  std::size_t at = 0;
  std::size_t step = 1;
  while (at < wire.size()) {
    const std::size_t n = std::min(wire.size() - at, step);
    if (::write(peer, wire.data() + at, n) != static_cast<ssize_t>(n)) break;
    at += n;
    step = step * 3 % 61 + 1;  // pieces of 1 to 61 bytes
    while (line.DataWaiting()) data.push_back(static_cast<char>(line.ReadByte()));
    line.Push();
    char buf[4096];
    for (ssize_t got; (got = ::recv(peer, buf, sizeof buf, MSG_DONTWAIT)) > 0;)
      replies += static_cast<std::size_t>(got);
  }
  return data;
}

// The door's keys from `data` as a caller's: at most one a byte, each one
// byte or a cursor token.
void DoorKeys(const std::string& data) {
  lt::test::TestDoor t;
  t.line.Receive(data);
  std::size_t keys = 0;
  const bool ended = t.Ends([&] {
    for (;;) {
      t.door.GetKey(0);
      const std::string& key = t.door.InText;
      LT_FUZZ_CHECK(key.size() == 1 || key == lt::doorkit::key_token::kArrowUp ||
                    key == lt::doorkit::key_token::kArrowDown ||
                    key == lt::doorkit::key_token::kArrowLeft ||
                    key == lt::doorkit::key_token::kArrowRight);
      ++keys;
      LT_FUZZ_CHECK(keys <= data.size());
    }
  });
  LT_FUZZ_CHECK(ended);  // the idle time-out, once every key is taken
  LT_FUZZ_CHECK(t.line.Unread() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* raw, std::size_t size) {
  if (size < 1) return 0;
  lt::fuzz::EnterWorkDir();
  const lt::fuzz::DescriptorWatch watch;
  const std::string_view bytes = lt::fuzz::Bytes(raw, size).substr(1);
  const bool socket = (raw[0] & 1) != 0;
  const bool utf8 = (raw[0] & 2) != 0;
  const bool scripted = socket && (raw[0] & 4) != 0;

  int door_in = -1, door_out = -1, peer_in = -1, peer_out = -1;
  if (socket) {
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return 0;
    door_in = door_out = sv[0];
    peer_in = peer_out = sv[1];
  } else {
    int to_door[2], from_door[2];
    if (::pipe2(to_door, O_CLOEXEC) != 0) return 0;
    if (::pipe2(from_door, O_CLOEXEC) != 0) {
      ::close(to_door[0]);
      ::close(to_door[1]);
      return 0;
    }
    door_in = to_door[0];
    peer_out = to_door[1];
    peer_in = from_door[0];
    door_out = from_door[1];
    ::fcntl(peer_in, F_SETFL, O_NONBLOCK);
  }

  {
    lt::platform::FossilLine line(door_in, door_out);
    lt::platform::LineOpenParams params;
    params.port = 1;
    params.fossil = true;
    line.Open(params);
    line.SetCarrierMode(1);
    line.SetUtf8(utf8);
    if (socket) line.NegotiateCharacterMode();
    std::size_t replies = 0;
    const Script script = scripted ? Build(bytes, utf8) : Script{std::string(bytes), {}};
    const std::string data = Through(line, peer_out, script.wire, replies);

    LT_FUZZ_CHECK(data.size() <= script.wire.size());
    LT_FUZZ_CHECK(replies <= kMaxReplyBytes);
    if (scripted) LT_FUZZ_CHECK(data == script.expected);

    const lt::doorkit::TerminalAnswer answer = lt::doorkit::ScanTerminalAnswer(data);
    LT_FUZZ_CHECK(answer.rest.size() <= data.size());
    LT_FUZZ_CHECK(answer.reports.size() * 6 <= data.size());
    for (const lt::doorkit::CursorReport& r : answer.reports) {
      LT_FUZZ_CHECK(r.row >= 0 && r.row <= 9999 && r.col >= 0 && r.col <= 9999);
    }
    if (data.size() <= 512) DoorKeys(data);
    line.Close();
  }
  ::close(door_in);
  ::close(peer_in);
  if (!socket) {  // a socket's one descriptor serves both ways
    ::close(door_out);
    ::close(peer_out);
  }
  watch.Check();
  return 0;
}
