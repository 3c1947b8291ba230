// Speaker, printer and the printer-port data register.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tavro {

// One tone of a cue: hz for ticks (1/18.2 s each); hz below 37 or from
// 20000 up is a silence of that length.
struct ToneStep {
  double hz = 0;
  double ticks = 0;
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Queues a cue (its tones in order) behind those already sounding and
  // returns at once: sound never holds up the program. When cues pile up
  // the oldest waiting ones are dropped.
  virtual void PlayCue(const std::vector<ToneStep>& cue) = 0;
  // A cue of one tone.
  void Tone(double hz, double ticks) { PlayCue({ToneStep{hz, ticks}}); }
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
