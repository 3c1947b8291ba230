// The 8-bit output of the remote I/O commands, kept in a file of the
// working directory: the value as a decimal number on one line, so another
// program (or the operator) can watch or drive the bits.
#pragma once

#include <string>

#include "platform/devices.h"
#include "platform/files.h"

namespace tavro {

class FileParallelPort : public ParallelPort {
 public:
  // Starts from the value in the file (0 when missing or unreadable).
  FileParallelPort(Files& files, std::string path);
  // Keeps the value and writes the file; PlatformError when it cannot.
  void Write(uint8_t value) override;
  uint8_t Value() const override { return value_; }

 private:
  Files& files_;
  std::string path_;
  uint8_t value_ = 0;
};

}  // namespace tavro
