// Failures of platform calls carry the numeric codes that the error trap
// understands (53 file not found, 57 device I/O error, 76 path not found, ...).
#pragma once

#include <stdexcept>
#include <string>

namespace tavro {

class PlatformError : public std::runtime_error {
 public:
  PlatformError(int code, const std::string& where) : std::runtime_error(where), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

namespace errc {
constexpr int kSyntax = 2;
constexpr int kIllegalCall = 5;  // a display or device request refused
constexpr int kOutOfMemory = 7;
constexpr int kDeviceTimeout = 24;
constexpr int kDeviceFault = 25;
constexpr int kOutOfPaper = 27;
constexpr int kBadChannel = 52;
constexpr int kFileNotFound = 53;
constexpr int kDeviceIo = 57;
constexpr int kReadPastEnd = 62;
constexpr int kBadFileName = 64;
constexpr int kReceiveOverflow = 69;
constexpr int kPathNotFound = 76;
}  // namespace errc

}  // namespace tavro
