// A real serial device ("/dev/ttyUSB0"): raw mode, the speed and framing
// asked for, modem lines through ioctl.
#pragma once

#include <string>

#include "platform/posix/fd_channel.h"

namespace tavro {

class TtyChannel : public FdChannel {
 public:
  // baud > 0 replaces the speed the program opens the device with.
  explicit TtyChannel(std::string device, int baud = 0) : device_(std::move(device)), baud_(baud) {}
  // PlatformError(57) when the device cannot be opened or set up.
  void Open(const SerialSettings& settings) override;
  void SetModemControl(bool dtr, bool rts) override;
  // All lines read false when the device has no modem lines (a pty).
  ModemStatus GetModemStatus() override;
  std::string Describe() const override { return device_; }

 protected:
  bool ZeroReadIsEnd() const override { return false; }

 private:
  std::string device_;
  int baud_ = 0;
};

}  // namespace tavro
