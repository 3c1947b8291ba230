// A square-wave tone on the SDL audio device, as the PC speaker sounded.
// Uses only the audio subsystem, so a run without a window may use it too.
#pragma once

#include <SDL.h>

#include <atomic>

namespace tavro {

class SdlTone {
 public:
  SdlTone() = default;
  ~SdlTone();
  SdlTone(const SdlTone&) = delete;
  SdlTone& operator=(const SdlTone&) = delete;
  // Opens the device on first use; false when there is none (then silent).
  bool Start(double hz);
  void Stop();

 private:
  static void Fill(void* self, Uint8* stream, int len);
  bool Open();
  SDL_AudioDeviceID device_ = 0;
  bool tried_ = false;
  int rate_ = 22050;
  std::atomic<double> hz_{0};
  double phase_ = 0;  // audio thread only
};

}  // namespace tavro
