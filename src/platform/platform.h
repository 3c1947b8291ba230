// Everything the program uses of the machine, as one bundle of interfaces.
#pragma once

#include <array>

#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/serial.h"
#include "platform/shell.h"

namespace tavro {

struct Platform {
  Screen* screen = nullptr;
  Keyboard* keyboard = nullptr;
  Mouse* mouse = nullptr;
  Clock* clock = nullptr;
  Speaker* speaker = nullptr;
  Printer* printer = nullptr;
  ParallelPort* parallel = nullptr;
  Files* files = nullptr;
  Host* host = nullptr;
  OperatorShell* shell = nullptr;  // none: no shell on this platform
  // COM1..COM4 at indices 1..4; index 0 unused. Never null once set up
  // (an unconfigured port is a channel whose Open fails).
  std::array<SerialChannel*, 5> com{};
};

}  // namespace tavro
