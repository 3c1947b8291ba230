/*
 * Converts between AX.25 UI frames as bytes, UiFrame and address or monitor text. Both byte
 * directions go through the address helpers, which shift characters by one bit because the low bit
 * marks the end of the address list. Decoders fill their output only on success, so a caller's
 * value survives a failure.
 */
#include "platform/links/ax25.h"

#include <cctype>

namespace tavro {

namespace {

constexpr size_t kAddressBytes = 7;

bool IsCallChar(char c) { return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)); }

// One 7-byte address field; *last is set from the extension bit.
bool DecodeAddress(std::string_view field, Ax25Address* out, bool* last) {
  std::string call;
  bool padding = false;
  for (size_t i = 0; i < 6; ++i) {
    uint8_t b = static_cast<uint8_t>(field[i]);
    if (b & 1) return false;  // only the SSID byte may end the field
    char c = static_cast<char>(b >> 1);
    if (c == ' ') {
      // Spaces may only fill the end of the call: "AB    " gives "AB", while "AB C  " is refused
      // at the C.
      padding = true;
    } else if (padding || c < 0x21 || c > 0x7E) {
      return false;
    } else {
      call += c;
    }
  }
  if (call.empty()) return false;
  uint8_t ssid = static_cast<uint8_t>(field[6]);
  out->call = call;
  // The byte 0xE4, for example, gives SSID 2, repeated set and more addresses to follow.
  out->ssid = (ssid >> 1) & 0x0F;
  out->repeated = ssid & 0x80;
  *last = ssid & 1;
  return true;
}

// The call is padded with spaces to six characters, each shifted left: 'A' (0x41) goes out as 0x82
// and a space as 0x40.
void EncodeAddress(const Ax25Address& a, uint8_t high_bits, bool last, std::string& out) {
  for (size_t i = 0; i < 6; ++i) {
    char c = i < a.call.size() ? a.call[i] : ' ';
    out += static_cast<char>(static_cast<uint8_t>(c) << 1);
  }
  out += static_cast<char>(high_bits | ((a.ssid & 0x0F) << 1) | (last ? 1 : 0));
}

}  // namespace

bool ParseAddress(std::string_view text, Ax25Address* out) {
  size_t dash = text.find('-');
  // Without a dash, find() gives npos and substr() takes the whole text as the call.
  std::string_view call = text.substr(0, dash);
  if (call.empty() || call.size() > 6) return false;
  Ax25Address a;
  for (char c : call) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!IsCallChar(c)) return false;
    a.call += c;
  }
  if (dash != std::string_view::npos) {
    std::string_view ssid = text.substr(dash + 1);
    // "CALL-" is refused, "CALL-07" gives 7 and "CALL-16" fails the range check below.
    if (ssid.empty() || ssid.size() > 2) return false;
    int n = 0;
    for (char c : ssid) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      n = n * 10 + (c - '0');
    }
    if (n > 15) return false;
    a.ssid = n;
  }
  *out = a;
  return true;
}

std::string AddressText(const Ax25Address& a) {
  return a.ssid ? a.call + "-" + std::to_string(a.ssid) : a.call;
}

bool DecodeUiFrame(std::string_view bytes, UiFrame* out) {
  UiFrame f;
  size_t pos = 0;
  bool last = false;
  int count = 0;
  while (!last) {
    // Checked before each field is cut out: a whole field must remain, and a tenth address without
    // the end bit fails the frame.
    if (pos + kAddressBytes > bytes.size() || count >= 2 + kMaxDigis) return false;
    Ax25Address a;
    if (!DecodeAddress(bytes.substr(pos, kAddressBytes), &a, &last)) return false;
    if (count == 0) f.dest = a;
    else if (count == 1) f.source = a;
    else f.digis.push_back(a);
    pos += kAddressBytes;
    ++count;
  }
  // Two addresses, control and PID make 16 bytes the shortest frame accepted; its info is empty.
  if (count < 2 || pos + 2 > bytes.size()) return false;
  uint8_t control = static_cast<uint8_t>(bytes[pos]);
  if ((control & ~0x10) != 0x03) return false;  // UI, with or without P/F
  f.info = std::string(bytes.substr(pos + 2));
  *out = std::move(f);
  return true;
}

std::string EncodeUiFrame(const UiFrame& frame) {
  std::string out;
  EncodeAddress(frame.dest, 0xE0, false, out);  // command: C bit in the destination
  // The source ends the address list only when no digipeater follows; otherwise the last
  // digipeater carries the end bit.
  EncodeAddress(frame.source, 0x60, frame.digis.empty(), out);
  for (size_t i = 0; i < frame.digis.size(); ++i) {
    const Ax25Address& d = frame.digis[i];
    EncodeAddress(d, d.repeated ? 0xE0 : 0x60, i + 1 == frame.digis.size(), out);
  }
  out += static_cast<char>(0x03);
  out += static_cast<char>(0xF0);
  // Info beyond kMaxInfo bytes is cut off without notice to the caller.
  out += frame.info.substr(0, kMaxInfo);
  return out;
}

std::string MonitorLine(const UiFrame& frame) {
  std::string line = AddressText(frame.source) + ">" + AddressText(frame.dest);
  // Several digipeaters can have the repeated flag, but only the last gets the star: A and B
  // repeated, C not, gives "A,B*,C".
  int marked = -1;
  for (size_t i = 0; i < frame.digis.size(); ++i) {
    if (frame.digis[i].repeated) marked = static_cast<int>(i);
  }
  for (size_t i = 0; i < frame.digis.size(); ++i) {
    line += "," + AddressText(frame.digis[i]);
    if (static_cast<int>(i) == marked) line += "*";
  }
  return line + ":" + frame.info;
}

}  // namespace tavro
