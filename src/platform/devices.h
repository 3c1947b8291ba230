// Speaker, printer and the printer-port data register.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavro {

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Sounds a tone of hz for ticks (1/18.2 s each) and returns when it ends;
  // hz below 37 is a silence of that length.
  virtual void Tone(double hz, double ticks) = 0;
};

class Printer {
 public:
  virtual ~Printer() = default;
  virtual void PrintLine(std::string_view line) = 0;
};

class ParallelPort {
 public:
  virtual ~ParallelPort() = default;
  virtual void Write(uint8_t value) = 0;
  virtual uint8_t Value() const = 0;
};

}  // namespace tavro
