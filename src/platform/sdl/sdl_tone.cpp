#include "platform/sdl/sdl_tone.h"

#include <cmath>
#include <cstring>

namespace tavro {

SdlTone::~SdlTone() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool SdlTone::Open() {
  if (tried_) return device_ != 0;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = rate_;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlTone::Fill;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  rate_ = have.freq;
  return true;
}

void SdlTone::Fill(void* self, Uint8* stream, int len) {
  auto* tone = static_cast<SdlTone*>(self);
  auto* out = reinterpret_cast<Sint16*>(stream);
  const int samples = len / static_cast<int>(sizeof(Sint16));
  const double hz = tone->hz_.load();
  if (hz <= 0) {
    std::memset(stream, 0, static_cast<size_t>(len));
    return;
  }
  const double step = hz / tone->rate_;
  for (int i = 0; i < samples; ++i) {
    out[i] = tone->phase_ < 0.5 ? 4000 : -4000;
    tone->phase_ += step;
    if (tone->phase_ >= 1) tone->phase_ -= std::floor(tone->phase_);
  }
}

bool SdlTone::Start(double hz) {
  if (!Open()) return false;
  hz_.store(hz);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlTone::Stop() {
  hz_.store(0);
  if (device_) SDL_PauseAudioDevice(device_, 1);
}

}  // namespace tavro
