// Byte-fed framing of device lines: a GPS, weather station or DF unit
// prints text lines ended by CR, LF or both.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "devices/device_state.h"

namespace tavro {

// Takes bytes; returns the first complete non-empty line and keeps the
// rest of the bytes for the next call.
std::optional<std::string> FeedLine(LineFramer& f, std::string_view bytes, size_t* used = nullptr);

// Forgets a partly read line.
void ResetFramer(LineFramer& f);

}  // namespace tavro
