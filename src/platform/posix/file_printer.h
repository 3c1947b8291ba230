// The line printer: printed lines go to a file of the working directory, or
// into the standard input of a program named in the operator's settings
// (started directly, never through a shell, so no text can become a
// command).
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/devices.h"
#include "platform/files.h"

namespace tavro {

class FilePrinter : public Printer {
 public:
  // Appends each line to path (a working-directory path) in files.
  FilePrinter(Files& files, std::string path);
  // Runs program with arguments (blank-separated words of the setting, no
  // quoting, no expansion) on the first line printed; lines go to its input.
  static FilePrinter ToProgram(const std::string& command_setting);
  FilePrinter(FilePrinter&& other) noexcept;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;
  FilePrinter& operator=(FilePrinter&&) = delete;
  ~FilePrinter() override;

  // PlatformError(25) when the program cannot be started or has gone.
  void PrintLine(std::string_view line) override;

 private:
  FilePrinter() = default;
  void StartProgram();
  void StopProgram();

  Files* files_ = nullptr;
  std::string path_;
  std::vector<std::string> argv_;
  int pipe_fd_ = -1;
  pid_t child_ = -1;
};

// The printer-port data register: keeps the last value written.
class LatchedParallelPort : public ParallelPort {
 public:
  void Write(uint8_t value) override { value_ = value; }
  uint8_t Value() const override { return value_; }

 private:
  uint8_t value_ = 0;
};

}  // namespace tavro
