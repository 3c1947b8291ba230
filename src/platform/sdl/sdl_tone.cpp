/*
 * Renders cues as square-wave samples and queues them on an SDL audio device opened at the first
 * cue that is not empty. Play drops an overlong backlog, then has CueSamples render at the
 * device's rate. The phase is carried over between steps and cues, so a wave goes on where the
 * last one stopped.
 */
#include "platform/sdl/sdl_tone.h"

#include <cmath>
#include <memory>

#include "platform/sdl/sdl_module.h"

namespace tavro {

namespace {

constexpr double kTicksPerSecond = 18.2;
constexpr double kLowestHz = 37;
constexpr double kInaudibleHz = 20000;
constexpr Sint16 kLevel = 4000;

}  // namespace

std::vector<Sint16> CueSamples(const std::vector<ToneStep>& cue, int rate, double& phase) {
  std::vector<Sint16> out;
  for (const ToneStep& step : cue) {
    // At 22050 Hz one tick is 22050 / 18.2, rounded to 1212 samples; negative lengths give none.
    const long n = std::lround(std::max(step.ticks, 0.0) / kTicksPerSecond * rate);
    // A pitch outside this range keeps its length but sounds as silence, and leaves the phase
    // alone.
    const bool audible = step.hz >= kLowestHz && step.hz < kInaudibleHz;
    const double advance = audible ? step.hz / rate : 0;
    for (long i = 0; i < n; ++i) {
      out.push_back(audible ? (phase < 0.5 ? kLevel : static_cast<Sint16>(-kLevel)) : 0);
      phase += advance;
      if (phase >= 1) phase -= std::floor(phase);
    }
  }
  return out;
}

SdlTone::~SdlTone() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool SdlTone::Open() {
  // The device is tried once; after a failure later cues return here at once.
  if (tried_) return device_ != 0;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = rate_;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = nullptr;  // queued audio
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // The device may grant another rate, and both the rendering and the backlog time depend on it.
  rate_ = have.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlTone::Play(const std::vector<ToneStep>& cue) {
  if (cue.empty() || !Open()) return;
  const double waiting_s = SDL_GetQueuedAudioSize(device_) / (sizeof(Sint16) * static_cast<double>(rate_));
  if (waiting_s > kMaxQueuedSeconds) {
    SDL_ClearQueuedAudio(device_);
    phase_ = 0;
  }
  const std::vector<Sint16> samples = CueSamples(cue, rate_, phase_);
  if (!samples.empty())
    SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(Sint16)));
}

std::unique_ptr<Speaker> MakeSdlSpeaker() { return std::make_unique<SdlSpeaker>(); }

}  // namespace tavro
