// Raw bytes over TCP ("tcp://host:port"): a TNC or GPS behind a terminal
// server. The connect runs in the background; bytes written meanwhile wait
// in the send buffer. A lost connection closes the channel; the next Open
// connects again.
#pragma once

#include <string>

#include "platform/posix/fd_channel.h"
#include "platform/posix/uri.h"

namespace tavro {

class TcpChannel : public FdChannel {
 public:
  explicit TcpChannel(HostPort peer) : peer_(std::move(peer)) {}
  // Starts connecting; PlatformError(57) when the name does not resolve or
  // the peer refuses at once.
  void Open(const SerialSettings& settings) override;
  void SetModemControl(bool, bool) override {}
  // DSR, CTS and DCD are on while connected.
  ModemStatus GetModemStatus() override;
  // Brings the host back while the connect is in progress.
  double SecondsUntilData() const override { return connecting_ && IsOpen() ? 0.05 : -1; }
  std::string Describe() const override;
  bool Connected();

 protected:
  bool Ready() override;

 private:
  HostPort peer_;
  bool connecting_ = false;
};

// Starts a non-blocking connect; the descriptor, or -1 with *error set.
int StartTcpConnect(const HostPort& peer, std::string* error);

}  // namespace tavro
