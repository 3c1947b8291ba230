/*
 * Packs data into KISS frames and unpacks them byte by byte, with all state between bytes kept in
 * the caller's KissDecoder. KissFeed() undoes escapes and collects, and EndFrame() delivers at
 * each FEND.
 */
#include "platform/links/kiss.h"

namespace tavro {

namespace {

bool EndFrame(KissDecoder& d, KissFrame* out) {
  bool complete = !d.overflow && !d.frame.empty();
  if (complete) {
    uint8_t type = static_cast<uint8_t>(d.frame[0]);
    // A type byte of 0x10 means port 1, command 0.
    out->port = type >> 4;
    out->command = type & 0x0F;
    out->data = d.frame.substr(1);
  }
  d.frame.clear();
  // The FEND that ends one frame also opens the next, so one FEND between frames is enough;
  // repeated ones only give empty frames, which are not reported.
  d.in_frame = true;
  d.escaped = false;
  d.overflow = false;
  return complete;
}

}  // namespace

bool KissFeed(KissDecoder& d, uint8_t byte, KissFrame* out) {
  if (byte == kFend) return EndFrame(d, out);
  if (!d.in_frame || d.overflow) return false;  // noise before the first FEND
  if (d.escaped) {
    d.escaped = false;
    // Anything else after FESC is a protocol error; keep the byte as it is.
    if (byte == kTfend) byte = kFend;
    else if (byte == kTfesc) byte = kFesc;
  } else if (byte == kFesc) {
    d.escaped = true;
    return false;
  }
  if (d.frame.size() >= kMaxKissFrame) {
    d.overflow = true;
    d.frame.clear();
    return false;
  }
  d.frame += static_cast<char>(byte);
  return false;
}

std::string KissEncode(std::string_view data, int port) {
  std::string out;
  out.reserve(data.size() + 8);
  out += static_cast<char>(kFend);
  out += static_cast<char>((port & 0x0F) << 4);
  for (char c : data) {
    uint8_t b = static_cast<uint8_t>(c);
    // A data byte 0xC0 goes out as DB DC and 0xDB as DB DD, so FEND never appears inside the data.
    if (b == kFend) {
      out += static_cast<char>(kFesc);
      out += static_cast<char>(kTfend);
    } else if (b == kFesc) {
      out += static_cast<char>(kFesc);
      out += static_cast<char>(kTfesc);
    } else {
      out += c;
    }
  }
  out += static_cast<char>(kFend);
  return out;
}

}  // namespace tavro
