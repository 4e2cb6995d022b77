#pragma once
// LT_SETUP has no caller: the machine's line is one that is never open.

#include "platform/line.h"

namespace lt::setup {

class NullLine final : public platform::Line {
 public:
  int Open(const platform::LineOpenParams& params) override { return params.in_out; }
  void SetCarrierMode(int) override {}
  void Send(std::string_view) override {}
  bool DataWaiting() override { return false; }
  std::uint8_t ReadByte() override { return 0; }
  bool CarrierLost() override { return false; }
  void FlushInput() override {}
  void Close() override {}
};

}  // namespace lt::setup
