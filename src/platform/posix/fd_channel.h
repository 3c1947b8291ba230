// A serial channel over a file descriptor, buffered both ways so that no
// call ever blocks: bytes that came are drained into the receive buffer
// whenever the program asks how many wait, and bytes the descriptor cannot
// take yet stay in the send buffer until it can.
#pragma once

#include <string>
#include <string_view>

#include "platform/serial.h"

namespace tavro {

class FdChannel : public SerialChannel {
 public:
  ~FdChannel() override;
  // Sends what is still buffered (for a second at most), then closes.
  void Close() override;
  bool IsOpen() const override { return fd_ >= 0; }
  int BytesWaiting() override;
  std::string Read(int max) override;
  // Throws PlatformError(57) when the channel is closed or the send buffer
  // overflows (a peer that stopped reading).
  void Write(std::string_view bytes) override;
  // Readable only when new bytes arrive; what is buffered does not count.
  int WaitFd() const override { return fd_; }
  // Why the channel closed by itself (peer gone, device removed); empty
  // while all is well.
  const std::string& last_error() const { return last_error_; }

  static constexpr size_t kMaxBuffered = 1 << 16;

 protected:
  // Takes over an open, non-blocking descriptor.
  void Adopt(int fd);
  // Moves the transport on: connection progress, sending, receiving.
  void Pump();
  // Closes because the transport failed; keeps what was received.
  void Lost(const std::string& why);
  // True once bytes can be sent and received (a TCP connect has finished).
  virtual bool Ready() { return true; }
  // read() gave 0: the end for a socket, nothing at all for a terminal.
  virtual bool ZeroReadIsEnd() const { return true; }

  int fd_ = -1;

 private:
  void Flush();
  void Drain();
  void FinishSending();
  void Drop();

  std::string in_;
  std::string out_;
  std::string last_error_;
};

}  // namespace tavro
