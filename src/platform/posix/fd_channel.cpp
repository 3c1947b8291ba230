/*
 * Moves bytes between a descriptor and two strings, in_ for what arrived and out_ for what waits
 * to be sent. There is no background work: BytesWaiting, Read and Write call Pump, which flushes
 * out_ and then drains the descriptor into in_. A transport failure goes through Lost, which
 * closes the descriptor and drops unsent bytes but leaves in_ readable.
 */
#include "platform/posix/fd_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/error.h"

namespace tavro {

// The derived part is already gone here, so the Ready that FinishSending calls is the base one,
// which answers true.
FdChannel::~FdChannel() { FdChannel::Close(); }

void FdChannel::Close() {
  FinishSending();
  Drop();
}

void FdChannel::Drop() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  out_.clear();
}

void FdChannel::FinishSending() {
  // The last commands (a TNC's restore file at quit) should not be lost,
  // but a stuck peer must not hold the program: a second at most.
  for (int tries = 0; fd_ >= 0 && !out_.empty() && tries < 20; ++tries) {
    pollfd p{fd_, POLLOUT, 0};
    if (poll(&p, 1, 50) > 0 && Ready()) Flush();
  }
}

void FdChannel::Adopt(int fd) {
  Drop();
  fd_ = fd;
  in_.clear();
  last_error_.clear();
}

void FdChannel::Lost(const std::string& why) {
  last_error_ = why;
  Drop();
}

void FdChannel::Pump() {
  if (fd_ < 0 || !Ready()) return;
  Flush();
  // Flush may have closed the descriptor through Lost.
  if (fd_ >= 0) Drain();
}

namespace {
bool IsSocket(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}
}  // namespace

void FdChannel::Flush() {
  while (!out_.empty()) {
    // The flags make a vanished peer an EPIPE error instead of a SIGPIPE signal. send works on
    // sockets only, so other descriptors take write.
    ssize_t n = IsSocket(fd_) ? send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL | MSG_DONTWAIT)
                              : write(fd_, out_.data(), out_.size());
    if (n > 0) {
      out_.erase(0, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    Lost(std::string("write: ") + std::strerror(errno));
    return;
  }
}

void FdChannel::Drain() {
  char buf[4096];
  // With a full buffer the reading stops, and further bytes wait in the system until the program
  // has read some.
  while (in_.size() < kMaxBuffered) {
    ssize_t n = read(fd_, buf, std::min(sizeof buf, kMaxBuffered - in_.size()));
    if (n > 0) {
      in_.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n == 0 && !ZeroReadIsEnd()) {
      // For a terminal, 0 bytes may just mean silence, so only a hang-up reported by poll counts
      // as the end.
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLHUP)) return;
    }
    Lost(n == 0 ? "closed by the other end" : std::string("read: ") + std::strerror(errno));
    return;
  }
}

int FdChannel::BytesWaiting() {
  Pump();
  return static_cast<int>(in_.size());
}

std::string FdChannel::Read(int max) {
  Pump();
  size_t n = std::min(in_.size(), static_cast<size_t>(std::max(max, 0)));
  std::string out = in_.substr(0, n);
  in_.erase(0, n);
  return out;
}

void FdChannel::Write(std::string_view bytes) {
  if (fd_ < 0) throw PlatformError(errc::kDeviceIo, Describe() + ": not open");
  // Refused as a whole, so no part of a message is queued.
  if (out_.size() + bytes.size() > kMaxBuffered) {
    throw PlatformError(errc::kDeviceIo, Describe() + ": send buffer full");
  }
  out_.append(bytes);
  Pump();
}

}  // namespace tavro
