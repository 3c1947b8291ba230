/*
 * Holds one byte in memory and mirrors it in a text file, which is read once at construction and
 * rewritten by each Write.
 */
#include "platform/posix/file_parallel_port.h"

#include <cctype>

#include "platform/error.h"

namespace tavro {

namespace {

// A number 0..255 at the start of the text; 0 for anything else.
uint8_t ParseValue(const std::string& text) {
  int value = 0;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  // Three digits at most keep the value below 1000, so it cannot overflow before the range test;
  // "300" gives 0.
  size_t digits = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 3; ++i, ++digits)
    value = value * 10 + (text[i] - '0');
  return digits > 0 && value <= 255 ? static_cast<uint8_t>(value) : 0;
}

}  // namespace

FileParallelPort::FileParallelPort(Files& files, std::string path) : files_(files), path_(std::move(path)) {
  try {
    if (files_.Exists(path_)) value_ = ParseValue(files_.Read(path_));
  } catch (const PlatformError&) {
    value_ = 0;
  }
}

void FileParallelPort::Write(uint8_t value) {
  // Stored first, so Value() gives the new value even when writing the file throws.
  value_ = value;
  files_.Write(path_, std::to_string(value) + "\n");
}

}  // namespace tavro
