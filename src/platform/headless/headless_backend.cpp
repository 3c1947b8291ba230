// The headless bundle: nothing to show, nothing typed, tones taken as time
// (or sounded on the audio device when TAVRO_SOUND=sdl asks for it).
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/backend.h"
#include "platform/headless/headless_host.h"

namespace tavro {

namespace {

class NullKeyboard : public Keyboard {
 public:
  std::string Poll() override { return {}; }
  bool Pending() const override { return false; }
};

// No driver: Reset says so; the position still follows SetPosition.
class NullMouse : public Mouse {
 public:
  bool Reset() override { return false; }
  MouseState Read() override { return state_; }
  void SetPosition(int x, int y) override { state_.x = x, state_.y = y; }
  bool Pending() const override { return false; }

 private:
  MouseState state_;
};

// Silent unless TAVRO_SOUND=sdl asks for the audio device.
class SilentSpeaker : public Speaker {
 public:
  SilentSpeaker() {
    const char* sound = std::getenv("TAVRO_SOUND");
    if (sound && std::strcmp(sound, "sdl") == 0) audio_ = MakeAudioSpeaker();
  }
  void PlayCue(const std::vector<ToneStep>& cue) override {
    if (audio_) audio_->PlayCue(cue);
  }

 private:
  std::unique_ptr<Speaker> audio_;
};

class HeadlessBackend : public DisplayBackend {
 public:
  explicit HeadlessBackend(const std::array<SerialChannel*, 5>& com)
      : host_(com, keyboard_, mouse_) {}
  Keyboard& keyboard() override { return keyboard_; }
  Mouse& mouse() override { return mouse_; }
  Speaker& speaker() override { return speaker_; }
  Host& host() override { return host_; }
  void UseKeyboard(Keyboard& keyboard) override { host_.UseKeyboard(keyboard); }
  void Present() override {}
  std::string Name() const override { return "headless"; }

 private:
  NullKeyboard keyboard_;
  NullMouse mouse_;
  HeadlessHost host_;
  SilentSpeaker speaker_;
};

}  // namespace

std::unique_ptr<DisplayBackend> MakeHeadlessBackend(Screen&, Clock&, const std::array<SerialChannel*, 5>& com) {
  return std::make_unique<HeadlessBackend>(com);
}

}  // namespace tavro
