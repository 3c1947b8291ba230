/*
 * Puts the serial channel calls on top of the emulator and pumps the link on each read, write or
 * status query, so a link advances only when the program calls in.
 */
#include "platform/links/emulated_tnc.h"

#include <algorithm>

#include "platform/error.h"

namespace tavro {

EmulatedTnc::EmulatedTnc()
    : emulator_([this](const UiFrame& frame) {
        if (open_ && SendFrame(frame)) {
          ++sent_;
        } else {
          ++dropped_;
        }
      }) {}

void EmulatedTnc::Open(const SerialSettings& settings) {
  if (open_) CloseLink();
  open_ = true;
  OpenLink(settings);
}

void EmulatedTnc::Close() {
  if (open_) CloseLink();
  open_ = false;
}

int EmulatedTnc::BytesWaiting() {
  if (!open_) return 0;
  Pump();
  return static_cast<int>(emulator_.OutputSize());
}

std::string EmulatedTnc::Read(int max) {
  if (!open_) return {};
  Pump();
  // A negative max becomes 0 first; cast directly to size_t, -1 would ask for a huge amount.
  return emulator_.TakeOutput(static_cast<size_t>(std::max(max, 0)));
}

void EmulatedTnc::Write(std::string_view bytes) {
  if (!open_) throw PlatformError(errc::kDeviceIo, Describe() + ": not open");
  emulator_.Type(bytes);
  Pump();
}

ModemStatus EmulatedTnc::GetModemStatus() {
  ModemStatus status;
  if (open_) Pump();
  status.dsr = status.cts = status.dcd = open_ && LinkUp();
  return status;
}

}  // namespace tavro
