// The SDL window backend and speaker, made directly: the module's entry
// hands these out, and the window tests call them.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/backend.h"

namespace tavro {

std::unique_ptr<DisplayBackend> MakeSdlWindowBackend(Screen& screen, Clock& clock,
                                                     const std::array<SerialChannel*, 5>& com,
                                                     const WindowOptions& options, std::string* error);
std::unique_ptr<Speaker> MakeSdlSpeaker();

}  // namespace tavro
