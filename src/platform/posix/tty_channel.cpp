/*
 * Opens a serial device, sets speed and framing through termios, and reads and drives its modem
 * lines. Open configures a local descriptor first and hands it to Adopt only once the settings are
 * applied, so each earlier failure closes it and throws. The modem calls work on the adopted fd_
 * and tolerate a closed channel.
 */
#include "platform/posix/tty_channel.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/error.h"

namespace tavro {

namespace {

speed_t SpeedCode(int baud) {
  switch (baud) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    // B0 stands for an unsupported rate; SetFraming turns it into a failure.
    default: return B0;
  }
}

// Raw bytes, no flow control, no waiting for carrier; framing as asked.
bool SetFraming(termios& tio, const SerialSettings& s) {
  cfmakeraw(&tio);
  // The size, parity and stop bits are cleared first because the code below only sets bits;
  // leftovers from the device's earlier settings would otherwise mix in.
  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  tio.c_cflag |= CLOCAL | CREAD;
  switch (s.data_bits) {
    case 5: tio.c_cflag |= CS5; break;
    case 6: tio.c_cflag |= CS6; break;
    case 7: tio.c_cflag |= CS7; break;
    case 8: tio.c_cflag |= CS8; break;
    default: return false;
  }
  if (s.parity == 'E' || s.parity == 'e') tio.c_cflag |= PARENB;
  else if (s.parity == 'O' || s.parity == 'o') tio.c_cflag |= PARENB | PARODD;
  else if (s.parity != 'N' && s.parity != 'n') return false;
  if (s.stop_bits == 2) tio.c_cflag |= CSTOPB;
  else if (s.stop_bits != 1) return false;
  tio.c_iflag &= ~(IXON | IXOFF | IXANY);
  // With both at zero a read returns at once with whatever has arrived, even nothing.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  speed_t speed = SpeedCode(s.baud);
  return speed != B0 && cfsetispeed(&tio, speed) == 0 && cfsetospeed(&tio, speed) == 0;
}

}  // namespace

void TtyChannel::Open(const SerialSettings& asked) {
  SerialSettings settings = asked;
  // A positive baud_ overrides the requested speed; the framing stays as asked.
  if (baud_ > 0) settings.baud = baud_;
  Close();
  // CLOCAL is not set yet, so O_NONBLOCK keeps the open from waiting for carrier. O_NOCTTY keeps
  // the port from becoming the controlling terminal.
  int fd = open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw PlatformError(errc::kDeviceIo, device_ + ": " + std::strerror(errno));
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) {
    // Saved because close may overwrite errno before the message is built.
    int err = errno;
    close(fd);
    throw PlatformError(errc::kDeviceIo, device_ + ": not a serial port: " + std::strerror(err));
  }
  if (!SetFraming(tio, settings)) {
    close(fd);
    throw PlatformError(errc::kDeviceIo, device_ + ": unsupported speed or framing");
  }
  if (tcsetattr(fd, TCSANOW, &tio) != 0) {
    int err = errno;
    close(fd);
    throw PlatformError(errc::kDeviceIo, device_ + ": " + std::strerror(err));
  }
  // Drops bytes queued before the new speed and framing took effect.
  tcflush(fd, TCIOFLUSH);
  ioctl(fd, TIOCEXCL);  // one program per port, as on the PC
  Adopt(fd);
}

void TtyChannel::SetModemControl(bool dtr, bool rts) {
  if (fd_ < 0) return;
  // Each line lands in exactly one mask: dtr on and rts off gives on = DTR, off = RTS. Setting and
  // clearing by mask leaves other modem bits alone.
  int on = (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
  int off = (dtr ? 0 : TIOCM_DTR) | (rts ? 0 : TIOCM_RTS);
  // Devices without modem lines refuse these; that is not an error here.
  if (on) ioctl(fd_, TIOCMBIS, &on);
  if (off) ioctl(fd_, TIOCMBIC, &off);
}

ModemStatus TtyChannel::GetModemStatus() {
  ModemStatus status;
  int bits = 0;
  // A closed port, or a device that cannot report its lines, yields the default status instead of
  // an error.
  if (fd_ < 0 || ioctl(fd_, TIOCMGET, &bits) != 0) return status;
  status.dsr = bits & TIOCM_DSR;
  status.cts = bits & TIOCM_CTS;
  status.dcd = bits & TIOCM_CD;
  status.ri = bits & TIOCM_RI;
  return status;
}

}  // namespace tavro
