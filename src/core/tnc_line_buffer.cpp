/*
 * Holds port bytes as carriage-return lines behind a read position. Append decides for each
 * incoming line whether it is kept, dropped or cut off, and that state lasts between calls because
 * a line may come in several pieces. TakeLine only moves the read position; the next Append gives
 * the space back.
 */
#include "core/tnc_line_buffer.h"

namespace tavro {

// The state of the incoming line stays, so a line being skipped is still skipped to its end.
void TncLineBuffer::Clear() {
  bytes_.clear();
  read_ = 0;
  partial_ = 0;
}

// Moving the rest down costs no more than what was taken since the last
// move, so each byte is moved a bounded number of times.
void TncLineBuffer::LetGoOfConsumed() {
  if (read_ == 0) return;
  if (read_ == bytes_.size()) return Clear();
  // With 1000 bytes stored, 300 consumed ones stay; at 500 the other 500 are moved down.
  if (read_ < bytes_.size() - read_) return;
  bytes_.erase(0, read_);
  read_ = 0;
}

void TncLineBuffer::KeepPart(std::string_view in, size_t& pos, size_t end, bool line_end) {
  const size_t n = end - pos;
  const size_t text = line_end ? n - 1 : n;
  // With 4000 characters held and 200 more before the carriage return, 96 are kept and 104
  // skipped.
  if (partial_ + text > kMaxLine || (!line_end && partial_ + text == kMaxLine)) {
    const size_t fits = kMaxLine - partial_;
    bytes_.append(in, pos, fits);
    bytes_ += '\r';
    partial_ = 0;
    incoming_ = Incoming::kCutOff;
    pos += fits;
    return;
  }
  bytes_.append(in, pos, n);
  partial_ = line_end ? 0 : partial_ + n;
  pos = end;
}

void TncLineBuffer::Append(std::string_view in, size_t limit) {
  LetGoOfConsumed();
  size_t pos = 0;
  while (pos < in.size()) {
    if (incoming_ == Incoming::kKept && partial_ == 0) {
      while (pos < in.size() && in[pos] == '\n') ++pos;
      if (pos == in.size()) break;
      // Tested only where a line begins, so finishing that line may take the buffer past limit.
      if (size() >= limit) incoming_ = Incoming::kDropped;
    }
    const size_t cr = in.find('\r', pos);
    const bool line_end = cr != std::string_view::npos;
    const size_t end = line_end ? cr + 1 : in.size();
    if (incoming_ == Incoming::kKept) {
      KeepPart(in, pos, end, line_end);
      continue;
    }
    if (line_end) {
      // A cut-off line is not counted, as its front was kept.
      if (incoming_ == Incoming::kDropped) ++dropped_;
      incoming_ = Incoming::kKept;
    }
    pos = end;
  }
}

bool TncLineBuffer::TakeLine(std::string& line) {
  const size_t cr = bytes_.find('\r', read_);
  if (cr == std::string::npos) return false;
  line.assign(bytes_, read_, cr - read_);
  read_ = cr + 1;
  while (read_ < bytes_.size() && bytes_[read_] == '\n') ++read_;
  if (read_ == bytes_.size()) Clear();
  // Line feeds skipped above may have belonged to the partial text.
  if (partial_ > size()) partial_ = size();
  return true;
}

void TncLineBuffer::TakeAll(std::string& line) {
  line.assign(bytes_, read_);
  Clear();
}

void TncLineBuffer::Assign(std::string_view text) {
  bytes_.assign(text);
  read_ = 0;
  const size_t cr = bytes_.rfind('\r');
  partial_ = cr == std::string::npos ? bytes_.size() : bytes_.size() - cr - 1;
}

}  // namespace tavro
