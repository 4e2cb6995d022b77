#pragma once
// The production caller's line: until it is opened it is no port at all;
// Open makes a FossilLine on the descriptor the board handed over
// (params.descriptor), else a FossilLine on the program's standard input and
// output or a UartLine (a serial device) by params.fossil, and hands every
// operation to it.
//
// SIGHUP and SIGTERM count as a lost carrier here whatever line there is
// (also with no port, so that such a visit still ends in order).

#include <memory>

#include "platform/line/line.h"

namespace lt::platform {

class SerialLine final : public Line {
 public:
  // The FOSSIL connection's descriptors (standard input and output).
  explicit SerialLine(int fossil_in = 0, int fossil_out = 1)
      : fossil_in_(fossil_in), fossil_out_(fossil_out) {}

  int Open(const LineOpenParams& params) override;
  void SetCarrierMode(int mode) override;
  void Send(std::string_view bytes) override;
  void Push() override;
  void SetUtf8(bool on) override;
  bool Telnet() const override;
  void NegotiateCharacterMode() override;
  bool DataWaiting() override;
  std::uint8_t ReadByte() override;
  bool CarrierLost() override;
  void FlushInput() override;
  void SetSendDeadline(double seconds) override;
  bool OutputStalled() const override;
  void Close() override;
  int PollFd() const override;

 private:
  int fossil_in_;
  int fossil_out_;
  std::unique_ptr<Line> line_;
};

}  // namespace lt::platform
