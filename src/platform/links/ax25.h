// AX.25 UI frames as a KISS TNC carries them (no flags, no FCS), and their
// TNC-2 monitor form "SRC>DEST,DIGI1,DIGI2*:info".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavro {

struct Ax25Address {
  std::string call;  // up to 6 characters, no SSID
  int ssid = 0;      // 0..15
  bool repeated = false;  // H bit of a digipeater address
};

struct UiFrame {
  Ax25Address dest;
  Ax25Address source;
  std::vector<Ax25Address> digis;  // at most 8
  std::string info;
};

constexpr int kMaxDigis = 8;
constexpr size_t kMaxInfo = 256;

// "WIDE2-1" into call and SSID (upper-cased); false unless 1-6 letters or
// digits and an SSID of 0..15.
bool ParseAddress(std::string_view text, Ax25Address* out);
// "CALL" or "CALL-N".
std::string AddressText(const Ax25Address& a);

// A UI frame (control 0x03 or 0x13, any PID); false for other frame kinds
// and for malformed addresses.
bool DecodeUiFrame(std::string_view bytes, UiFrame* out);
// Control 0x03, PID 0xF0; addresses must be valid (ParseAddress rules).
std::string EncodeUiFrame(const UiFrame& frame);

// The TNC-2 monitor line: "*" follows the last digipeater that repeated it.
std::string MonitorLine(const UiFrame& frame);

}  // namespace tavro
