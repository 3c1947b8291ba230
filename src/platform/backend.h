// The machine around the screen: keyboard, mouse, speaker and the host's
// waits, built as one bundle so main() need not know which window system
// (if any) sits behind them.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/host.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/serial.h"

namespace tavro {

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;
  virtual Keyboard& keyboard() = 0;
  virtual Mouse& mouse() = 0;
  virtual Speaker& speaker() = 0;
  // Idle wakes on the channels given at construction, the keyboard and the
  // mouse; Wait keeps the window served.
  virtual Host& host() = 0;
  // Makes Idle watch another keyboard (one that wraps keyboard(), such as a
  // scripted one) so its pending keys end the wait at once.
  virtual void UseKeyboard(Keyboard& keyboard) = 0;
  // Shows the visible page now if it changed (Idle and Wait also do this).
  virtual void Present() = 0;
  // "headless" or "sdl".
  virtual std::string Name() const = 0;
};

// No window: a null keyboard and mouse, a silent speaker (the audio device
// only with TAVRO_SOUND=sdl), and waits that sleep in poll(). Never touches SDL video.
// com[1..4] are watched by Idle; null entries are skipped.
std::unique_ptr<DisplayBackend> MakeHeadlessBackend(Screen& screen, Clock& clock,
                                                    const std::array<SerialChannel*, 5>& com);

struct WindowOptions {
  std::string title = "TAVRO";
  int width = 960;  // initial window size; the page is scaled to 4:3 inside it
  int height = 720;
};

// Tones on the audio device, without a window; null when this build has no
// sound support.
std::unique_ptr<Speaker> MakeAudioSpeaker();

// A window showing the visible page. Returns null when this build has no
// window system or no display can be opened; *error then says why.
std::unique_ptr<DisplayBackend> MakeSdlBackend(Screen& screen, Clock& clock,
                                               const std::array<SerialChannel*, 5>& com,
                                               const WindowOptions& options = {},
                                               std::string* error = nullptr);

}  // namespace tavro
