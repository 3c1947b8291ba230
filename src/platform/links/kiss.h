// KISS framing: FEND-delimited frames with FESC escapes, the first byte of
// each frame holding the TNC port (high nibble) and the command (low).
//
// The decoder is fed one byte at a time and never blocks, so it works on
// any transport: several frames in one read, a frame split across reads and
// noise between frames all come out right.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavro {

constexpr uint8_t kFend = 0xC0;
constexpr uint8_t kFesc = 0xDB;
constexpr uint8_t kTfend = 0xDC;
constexpr uint8_t kTfesc = 0xDD;

struct KissFrame {
  int port = 0;
  int command = 0;  // 0 is a data frame
  std::string data;
};

struct KissDecoder {
  std::string frame;     // bytes of the frame being collected, unescaped
  bool in_frame = false;  // a FEND has been seen
  bool escaped = false;   // the last byte was FESC
  bool overflow = false;  // too long: skipped up to the next FEND
};

// Longest frame kept; longer ones are dropped whole.
constexpr size_t kMaxKissFrame = 2048;

// Feeds one byte; true when it completed a non-empty frame, put in *out.
bool KissFeed(KissDecoder& decoder, uint8_t byte, KissFrame* out);

// A data frame (command 0) for port, escaped and framed by FENDs.
std::string KissEncode(std::string_view data, int port = 0);

}  // namespace tavro
