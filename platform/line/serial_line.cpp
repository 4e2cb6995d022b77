#include "platform/line/serial_line.h"

#include "platform/line/fossil_line.h"
#include "platform/line/uart_line.h"
#include "platform/system/hangup_signals.h"

namespace lt::platform {

int SerialLine::Open(const LineOpenParams& params) {
  Close();
  if (params.descriptor >= 0) {
    line_ = std::make_unique<FossilLine>(params.descriptor, params.descriptor);
  } else if (params.fossil) {
    line_ = std::make_unique<FossilLine>(fossil_in_, fossil_out_);
  } else {
    line_ = std::make_unique<UartLine>();
  }
  return line_->Open(params);
}

void SerialLine::SetCarrierMode(int mode) {
  if (line_) line_->SetCarrierMode(mode);
}

void SerialLine::Send(std::string_view bytes) {
  if (line_) line_->Send(bytes);
}

void SerialLine::Push() {
  if (line_) line_->Push();
}

void SerialLine::SetUtf8(bool on) {
  if (line_) line_->SetUtf8(on);
}

bool SerialLine::Telnet() const { return line_ && line_->Telnet(); }

void SerialLine::NegotiateCharacterMode() {
  if (line_) line_->NegotiateCharacterMode();
}

bool SerialLine::DataWaiting() { return line_ && line_->DataWaiting(); }

std::uint8_t SerialLine::ReadByte() { return line_ ? line_->ReadByte() : 0; }

bool SerialLine::CarrierLost() { return HangupRequested() || (line_ && line_->CarrierLost()); }

void SerialLine::FlushInput() {
  if (line_) line_->FlushInput();
}

void SerialLine::SetSendDeadline(double seconds) {
  if (line_) line_->SetSendDeadline(seconds);
}

bool SerialLine::OutputStalled() const { return line_ && line_->OutputStalled(); }

void SerialLine::Close() {
  if (line_) line_->Close();
  line_.reset();
}

int SerialLine::PollFd() const { return line_ ? line_->PollFd() : -1; }

}  // namespace lt::platform
