// Square-wave tones on the SDL audio device, as the PC speaker sounded.
// Cues are rendered into SDL's own audio queue, so playing one never waits
// and no audio callback runs in our code. Uses only the audio subsystem,
// so a run without a window may use it too.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/devices.h"

namespace tavro {

class SdlTone {
 public:
  SdlTone() = default;
  ~SdlTone();
  SdlTone(const SdlTone&) = delete;
  SdlTone& operator=(const SdlTone&) = delete;
  // Queues the cue; when more than kMaxQueuedSeconds already wait, what
  // waits is dropped first. Silent when there is no audio device.
  void Play(const std::vector<ToneStep>& cue);

  static constexpr double kMaxQueuedSeconds = 3;

 private:
  bool Open();
  SDL_AudioDeviceID device_ = 0;
  bool tried_ = false;
  int rate_ = 22050;
  double phase_ = 0;
};

// The speaker of a station: its cues on the audio device.
class SdlSpeaker : public Speaker {
 public:
  void PlayCue(const std::vector<ToneStep>& cue) override { tone_.Play(cue); }

 private:
  SdlTone tone_;
};

// The samples of a cue at rate: +-4000 square waves, zeros for silences.
std::vector<Sint16> CueSamples(const std::vector<ToneStep>& cue, int rate, double& phase);

}  // namespace tavro
