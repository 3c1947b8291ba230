// The channel of a port that cannot work (an unknown URI, nothing
// configured): every Open fails with the reason.
#pragma once

#include <string>

#include "platform/error.h"
#include "platform/serial.h"

namespace tavro {

class UnavailableChannel : public SerialChannel {
 public:
  UnavailableChannel(std::string name, std::string reason) : name_(std::move(name)), reason_(std::move(reason)) {}
  void Open(const SerialSettings&) override { throw PlatformError(errc::kDeviceIo, name_ + ": " + reason_); }
  void Close() override {}
  bool IsOpen() const override { return false; }
  int BytesWaiting() override { return 0; }
  std::string Read(int) override { return {}; }
  void Write(std::string_view) override { throw PlatformError(errc::kDeviceIo, name_ + ": not open"); }
  void SetModemControl(bool, bool) override {}
  ModemStatus GetModemStatus() override { return {}; }
  std::string Describe() const override { return name_ + " (" + reason_ + ")"; }
  bool IsConfigured() const override { return !unset_; }
  // A port with no URI at all.
  void MarkUnset() { unset_ = true; }
  const std::string& reason() const { return reason_; }

 private:
  std::string name_;
  std::string reason_;
  bool unset_ = false;
};

}  // namespace tavro
