#include "platform/posix/tcp_channel.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/error.h"

namespace tavro {

namespace {

// A KISS TNC or gpsd may say nothing for hours on a quiet channel, so
// silence proves nothing there; a peer that is gone (cable, power, a NAT
// that forgot us) is found by the kernel's probes instead: after 60 s of
// quiet, three unanswered probes 10 s apart end the connection.
void KeepProbing(int fd) {
  int on = 1, idle = 60, interval = 10, count = 3;
  setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
}

}  // namespace

int StartTcpConnect(const HostPort& peer, std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV | AI_ADDRCONFIG;
  addrinfo* list = nullptr;
  std::string port = std::to_string(peer.port);
  int rc = getaddrinfo(peer.host.c_str(), port.c_str(), &hints, &list);
  if (rc != 0) {
    *error = gai_strerror(rc);
    return -1;
  }
  int fd = -1;
  *error = "no address";
  for (addrinfo* a = list; a && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    KeepProbing(fd);
    if (connect(fd, a->ai_addr, a->ai_addrlen) != 0 && errno != EINPROGRESS) {
      *error = std::strerror(errno);
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(list);
  return fd;
}

void TcpChannel::Open(const SerialSettings&) {
  Close();
  std::string error;
  int fd = StartTcpConnect(peer_, &error);
  if (fd < 0) throw PlatformError(errc::kDeviceIo, Describe() + ": " + error);
  Adopt(fd);
  connecting_ = true;
}

bool TcpChannel::Ready() {
  if (!connecting_) return true;
  pollfd p{fd_, POLLOUT, 0};
  if (poll(&p, 1, 0) <= 0) return false;
  int err = 0;
  socklen_t len = sizeof err;
  if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
  connecting_ = false;
  if (err != 0) {
    Lost(std::string("connect: ") + std::strerror(err));
    return false;
  }
  return true;
}

bool TcpChannel::Connected() {
  Pump();
  return IsOpen() && !connecting_;
}

ModemStatus TcpChannel::GetModemStatus() {
  ModemStatus status;
  status.dsr = status.cts = status.dcd = Connected();
  return status;
}

std::string TcpChannel::Describe() const {
  std::string text = "tcp://" + HostPortText(peer_);
  if (IsOpen() && connecting_) return text + " (connecting)";
  if (!IsOpen() && !last_error().empty()) return text + " (" + last_error() + ")";
  return text;
}

}  // namespace tavro
