// TncRxBuffer: the bytes the TNC sent that are not yet taken as lines.
//
// Lines are taken through a read position, so taking one copies only that
// line; the consumed front is let go once it outweighs what is left.
// What is held is bounded. Once the limit given to Append is reached, each
// further line the port brings is dropped whole (from the start of the line
// to its carriage return) and counted, never cut; a line already begun is
// always finished. A text that reaches kMaxLine without a carriage return
// is ended there, and its rest up to the next carriage return is left out,
// so that no tail of it is ever taken for a line of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavro {

class TncLineBuffer {
 public:
  static constexpr size_t kMaxLine = 4096;

  std::string_view Held() const { return std::string_view(bytes_).substr(read_); }
  size_t size() const { return bytes_.size() - read_; }
  bool empty() const { return read_ == bytes_.size(); }
  bool HasLineEnd() const { return bytes_.find('\r', read_) != std::string::npos; }

  // Takes in bytes from the port. Line feeds before a line are dropped;
  // whole lines beyond limit held bytes are dropped and counted.
  void Append(std::string_view bytes, size_t limit);
  // The text before the first carriage return, taken with it and the line
  // feeds after it; false when no line end is held.
  bool TakeLine(std::string& line);
  // Everything held, as one line.
  void TakeAll(std::string& line);
  // Replaces what is held (the TNC dialogue takes replies out of the
  // middle); the count of dropped lines stays.
  void Assign(std::string_view text);

  long dropped_lines() const { return dropped_; }

 private:
  enum class Incoming { kKept, kDropped, kCutOff };

  void KeepPart(std::string_view in, size_t& pos, size_t end, bool line_end);
  void LetGoOfConsumed();
  void Clear();

  std::string bytes_;  // bytes_[read_..] are held
  size_t read_ = 0;
  size_t partial_ = 0;  // held bytes after the last carriage return
  Incoming incoming_ = Incoming::kKept;  // what becomes of the line coming in
  long dropped_ = 0;
};

}  // namespace tavro
