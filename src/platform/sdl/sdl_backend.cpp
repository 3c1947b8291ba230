// The window: the visible page scaled to 4:3, keys and mouse from its
// events, tones on the audio device, and waits that keep it served.
#include <poll.h>
#include <signal.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <memory>

#include "platform/backend.h"
#include "platform/headless/headless_host.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_module.h"
#include "platform/sdl/sdl_tone.h"

namespace tavro {

namespace {

// SDL turns SIGINT and SIGTERM into a quit event; a hang-up quits the same way.
volatile sig_atomic_t g_hangup = 0;
// A signal handler may do very little, so it only sets the flag; Quit() reads it from the normal
// flow.
void OnHangup(int) { g_hangup = 1; }

}  // namespace

namespace {

constexpr double kSlice_s = 0.02;          // longest wait for events between channel checks
// The window takes the page at most once a frame, 30 a second, as the
// status and list rows are painted: a burst's plots reach it together.
constexpr double kPresentEvery_s = 1.0 / 30;
constexpr double kPumpEvery_s = 0.01;      // event checks from key and mouse polls
constexpr size_t kKeyBuffer = 64;

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// SDL falls back to invisible drivers when there is no display; those are
// only wanted when asked for by name (as the tests do).
bool RealDisplay() {
  // The current driver is known only once the video subsystem is up, so this must run after
  // SDL_InitSubSystem.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  std::string name = driver;
  if (name != "offscreen" && name != "dummy") return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked && name == asked;
}

// Keyboard, mouse and host call back into the backend while the backend holds them as members, so
// their methods that need it are defined below its class.
class SdlBackend;

// The bit of a button in MouseState::buttons.
int ButtonBit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

// Keys are fetched from the window when asked for, so a long drawing that
// looks for a key press sees one without going idle.
class SdlKeyboard : public Keyboard {
 public:
  explicit SdlKeyboard(SdlBackend& owner) : owner_(owner) {}
  std::string Poll() override;
  bool Pending() const override;
  // With kKeyBuffer keys waiting, new ones are dropped and the oldest kept. Empty text, from an
  // event that yields no key, is ignored.
  void Push(std::string key) {
    if (!key.empty() && keys_.size() < kKeyBuffer) keys_.push_back(std::move(key));
  }

 private:
  SdlBackend& owner_;
  std::deque<std::string> keys_;
};

class SdlMouse : public Mouse {
 public:
  explicit SdlMouse(SdlBackend& owner) : owner_(owner) {}
  // Like the PC driver's reset: the pointer is taken to be in the centre.
  bool Reset() override;
  MouseState Read() override;
  void SetPosition(int x, int y) override;
  bool Pending() const override;
  // Several window positions can fall on the same page pixel; such a motion does not count as a
  // change and so does not end an idle wait.
  void Moved(int x, int y) {
    if (x == state_.x && y == state_.y) return;
    state_.x = x, state_.y = y;
    changed_ = true;
  }
  // Unlike Pending, this looks at the flag without fetching events.
  bool ChangedSinceRead() const { return changed_; }
  void Buttons(int buttons) {
    if (buttons == state_.buttons) return;
    state_.buttons = buttons;
    changed_ = true;
  }

 private:
  SdlBackend& owner_;
  MouseState state_;
  bool changed_ = false;
};

class SdlHost : public Host {
 public:
  explicit SdlHost(SdlBackend& owner) : owner_(owner) {}
  void Idle(double limit_s) override;
  void Wait(double seconds) override;
  bool QuitRequested() const override;

 private:
  SdlBackend& owner_;
};

// Owns the window and everything drawn into it, and passes events on to its keyboard and mouse.
// These and the host keep a reference to it, so it must stay at one address for its whole life.
class SdlBackend : public DisplayBackend {
 public:
  SdlBackend(Screen& screen, const std::array<SerialChannel*, 5>& com)
      : screen_(screen),
        com_(com),
        keyboard_(*this),
        mouse_(*this),
        host_(*this),
        watched_(&keyboard_) {}
  ~SdlBackend() override;
  bool Open(const WindowOptions& options, std::string& error);

  Keyboard& keyboard() override { return keyboard_; }
  Mouse& mouse() override { return mouse_; }
  Speaker& speaker() override { return speaker_; }
  Host& host() override { return host_; }
  // The given keyboard is only pointed to and must outlive its use here. Idle then wakes for its
  // keys, such as those of a script in front of the window's own keyboard.
  void UseKeyboard(Keyboard& keyboard) override { watched_ = &keyboard; }
  void Present() override { Show(false); }
  std::string Name() const override { return "sdl"; }

  // One slice of waiting: events for up to wait_s, then the picture.
  void Pump(double wait_s);
  // Takes the waiting events now, at most every few milliseconds.
  void PumpSoon();
  // Nothing here clears quit_, so once a quit has come, every later wait ends at once.
  bool Quit() const { return quit_ || g_hangup != 0; }
  const Keyboard& WatchedKeyboard() const { return *watched_; }
  bool InputPending() const { return watched_->Pending() || mouse_.ChangedSinceRead(); }
  const std::array<SerialChannel*, 5>& Channels() const { return com_; }
  void WarpTo(int x, int y);
  int ScreenHeight() const { return screen_.Height(); }

 private:
  void Handle(const SDL_Event& ev);
  void HandleWindow(const SDL_WindowEvent& ev);
  void Show(bool force);
  bool Upload();
  SDL_Texture* SharpPicture();

  Screen& screen_;
  std::array<SerialChannel*, 5> com_;
  SdlKeyboard keyboard_;
  SdlMouse mouse_;
  SdlHost host_;
  SdlSpeaker speaker_;
  Keyboard* watched_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;  // the page, one texel per pixel
  int texture_height_ = 0;
  SDL_Texture* sharp_ = nullptr;    // the page blown up by whole factors
  int sharp_w_ = 0, sharp_h_ = 0;
  ViewRect view_;
  uint64_t shown_version_ = ~uint64_t{0};
  double shown_at_ = 0;
  double pumped_at_ = 0;
  bool quit_ = false;
  bool video_ = false;
  int mouse_buttons_ = 0;
};

std::string SdlKeyboard::Poll() {
  // Events are fetched only when the queue is empty. As PumpSoon limits its own rate, an empty
  // answer can come up to kPumpEvery_s before a key already waiting in SDL is seen.
  if (keys_.empty()) owner_.PumpSoon();
  if (keys_.empty()) return {};
  std::string k = std::move(keys_.front());
  keys_.pop_front();
  return k;
}

bool SdlKeyboard::Pending() const {
  if (keys_.empty()) owner_.PumpSoon();
  return !keys_.empty();
}

MouseState SdlMouse::Read() {
  // Events come in before the flag is cleared, so a motion fetched by this very call is in the
  // returned state and is not reported again.
  owner_.PumpSoon();
  changed_ = false;
  return state_;
}

bool SdlMouse::Pending() const {
  if (!changed_) owner_.PumpSoon();
  return changed_;
}

bool SdlMouse::Reset() {
  // Only the stored state changes; the pointer in the window is not moved, and the next motion
  // event brings its real place back.
  state_ = MouseState{Screen::kWidth / 2, owner_.ScreenHeight() / 2, 0};
  changed_ = false;
  return true;
}

void SdlMouse::SetPosition(int x, int y) {
  // changed_ stays as it was: a move made by the program is not input.
  state_.x = x, state_.y = y;
  owner_.WarpTo(x, y);
}

// Also runs after an Open that failed halfway, hence the test of each handle. Textures go before
// their renderer, and the renderer before its window.
SdlBackend::~SdlBackend() {
  if (sharp_) SDL_DestroyTexture(sharp_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlBackend::Open(const WindowOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // Noted at once, so that the destructor shuts the subsystem down even if a later step fails.
  video_ = true;
  // Cleared before the handler goes in, so a hang-up from an earlier window does not close this
  // one.
  g_hangup = 0;
  signal(SIGHUP, OnHangup);
  if (!RealDisplay()) {
    error = "no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?); --headless runs without one";
    return false;
  }
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, SDL_WINDOW_RESIZABLE);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  // Without a renderer that keeps to the display's refresh, any that SDL can offer will do.
  if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // Must be set before the first Show, which draws into this rectangle, and before mouse positions
  // are converted.
  view_ = FitFourThree(w, h);
  SDL_StartTextInput();
  Show(true);
  return true;
}

void SdlBackend::WarpTo(int x, int y) {
  int wx = 0, wy = 0;
  ScreenToWindow(view_, x, y, screen_.Height(), wx, wy);
  SDL_WarpMouseInWindow(window_, wx, wy);
  // The warp's own motion event is dropped: the position is already set.
  SDL_PumpEvents();
  // Empties the queue of all motion events, including ones from before the warp, which would
  // otherwise overwrite the position just stored.
  SDL_FlushEvent(SDL_MOUSEMOTION);
}

void SdlBackend::Pump(double wait_s) {
  SDL_Event ev;
  // Rounded up, so a wait of 0.4 ms becomes 1 ms; rounding down to 0 would make the callers' loops
  // spin until their deadline.
  int ms = static_cast<int>(std::ceil(std::max(wait_s, 0.0) * 1000));
  if (SDL_WaitEventTimeout(&ev, ms)) {
    // The first event ends the wait; the rest of the queue is then taken without waiting.
    Handle(ev);
    while (SDL_PollEvent(&ev)) Handle(ev);
  }
  Show(false);
}

void SdlBackend::PumpSoon() {
  const double now = SteadySeconds();
  // Programs may poll in a tight loop; most of those calls then cost one clock reading.
  if (now - pumped_at_ < kPumpEvery_s) return;
  pumped_at_ = now;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) Handle(ev);
  Show(false);
}

void SdlBackend::Handle(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindow(ev.window);
      break;
    case SDL_KEYDOWN:
      keyboard_.Push(SdlKeyText(ev.key.keysym.sym, ev.key.keysym.mod));
      break;
    case SDL_TEXTINPUT:
      keyboard_.Push(SdlTypedText(ev.text.text, static_cast<Uint16>(SDL_GetModState())));
      break;
    case SDL_MOUSEMOTION: {
      int x = 0, y = 0;
      WindowToScreen(view_, ev.motion.x, ev.motion.y, screen_.Height(), x, y);
      mouse_.Moved(x, y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int bit = ButtonBit(ev.button.button);
      // The mask of held buttons is kept from event to event: left down gives 1, right down then
      // 3, left up 2. Another button has bit 0 and changes nothing.
      mouse_buttons_ = ev.type == SDL_MOUSEBUTTONDOWN ? (mouse_buttons_ | bit) : (mouse_buttons_ & ~bit);
      mouse_.Buttons(mouse_buttons_);
      break;
    }
    default:
      break;
  }
}

void SdlBackend::HandleWindow(const SDL_WindowEvent& ev) {
  if (ev.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
  if (ev.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    view_ = FitFourThree(w, h);
  }
  // Forced, because the window needs painting again though the page itself has not changed.
  if (ev.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.event == SDL_WINDOWEVENT_EXPOSED) Show(true);
}

bool SdlBackend::Upload() {
  const int height = screen_.Height();
  // The texture must match the page's height, so a change of screen mode replaces it.
  if (!texture_ || texture_height_ != height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, Screen::kWidth,
                                 height);
    texture_height_ = height;
    if (!texture_) return false;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
  Uint32 lut[16];
  // The top byte makes each colour opaque. The table is rebuilt at every upload, so it holds the
  // palette of the moment.
  for (int i = 0; i < 16; ++i) lut[i] = 0xFF000000u | screen_.PaletteRgb(i);
  const std::vector<uint8_t>& page = screen_.PagePixels(screen_.VisualPage());
  for (int y = 0; y < height; ++y) {
    // The pitch is in bytes and may be more than a row's pixels take, so each row's start is
    // worked out from it.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<size_t>(y) * pitch);
    const uint8_t* src = &page[static_cast<size_t>(y) * Screen::kWidth];
    for (int x = 0; x < Screen::kWidth; ++x) row[x] = lut[src[x] & 15];
  }
  SDL_UnlockTexture(texture_);
  return true;
}

// Pixels are first repeated a whole number of times, then that picture is
// smoothed down to the window: sharp text without uneven pixel widths.
SDL_Texture* SdlBackend::SharpPicture() {
  // Whole factors, rounded up so the picture is never smaller than the view. With a page 640 wide
  // and a view of 1000, (1000 + 639) / 640 gives 2: a picture 1280 wide, smoothed down to 1000.
  const int sx = std::max(1, (view_.w + Screen::kWidth - 1) / Screen::kWidth);
  const int sy = std::max(1, (view_.h + texture_height_ - 1) / texture_height_);
  const int w = Screen::kWidth * sx, h = texture_height_ * sy;
  if (!sharp_ || sharp_w_ != w || sharp_h_ != h) {
    if (sharp_) SDL_DestroyTexture(sharp_);
    sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    sharp_w_ = w, sharp_h_ = h;
    // Here and below, failure falls back to the plain page texture, which is scaled with uneven
    // pixels but still shows.
    if (!sharp_) return texture_;
    SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
  }
  if (SDL_SetRenderTarget(renderer_, sharp_) != 0) return texture_;
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  // Drawing must go back to the window, or the clear and copy in Show would land in this texture.
  SDL_SetRenderTarget(renderer_, nullptr);
  return sharp_;
}

void SdlBackend::Show(bool force) {
  const double now = SteadySeconds();
  const bool changed = screen_.Version() != shown_version_ || texture_height_ != screen_.Height();
  // A change that comes too soon after the last picture is left for a later call: shown_version_
  // keeps its old value, so the page still counts as changed.
  if (!force && (!changed || now - shown_at_ < kPresentEvery_s)) return;
  // On failure shown_version_ is not updated either, so the next Show tries the upload again.
  if ((changed || !texture_) && !Upload()) return;
  shown_version_ = screen_.Version();
  shown_at_ = now;
  SDL_Texture* picture = SharpPicture();
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Blackens the whole window, and with it the bars beside or above the 4:3 picture.
  SDL_RenderClear(renderer_);
  SDL_Rect dst{view_.x, view_.y, view_.w, view_.h};
  SDL_RenderCopy(renderer_, picture, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

// Sets timeout_s whatever the result, as Idle builds its deadline from it. With no descriptors to
// watch, the answer is false.
bool ChannelReadable(const std::array<SerialChannel*, 5>& com, double limit_s, double& timeout_s) {
  IdlePlan plan = PlanIdle(com, limit_s);
  timeout_s = plan.timeout_s;
  return plan.count > 0 && PollReadable(plan.fds.data(), plan.count, -1, 0);
}

// Returns at the first of these: a readable channel, a quit, a key or mouse change, or the end of
// the time from PlanIdle.
void SdlHost::Idle(double limit_s) {
  double timeout_s = 0;
  if (ChannelReadable(owner_.Channels(), limit_s, timeout_s)) return;
  const double key_due = owner_.WatchedKeyboard().SecondsUntilKey();
  // Shortens the wait to the next scripted key: with 0.5 s planned and a key due in 0.1 s, it
  // lasts 0.1 s. A key already due gives 0 and is caught by InputPending below.
  if (key_due > 0 && key_due < timeout_s) timeout_s = key_due;
  const double deadline = SteadySeconds() + timeout_s;
  owner_.Present();
  for (;;) {
    // Tested before the first Pump, so input that is already waiting costs no slice.
    if (owner_.Quit() || owner_.InputPending()) return;
    double left = deadline - SteadySeconds();
    if (left <= 0) return;
    // SDL's wait does not watch the serial channels, so it is cut into slices and they are checked
    // after each.
    owner_.Pump(std::min(left, kSlice_s));
    double unused = 0;
    if (ChannelReadable(owner_.Channels(), 0, unused)) return;
  }
}

// Runs its full time unless a quit comes. Keys and mouse moves do not end it, but are taken in for
// later reads. Zero or less returns at once, without serving the window.
void SdlHost::Wait(double seconds) {
  const double deadline = SteadySeconds() + seconds;
  while (!owner_.Quit()) {
    double left = deadline - SteadySeconds();
    if (left <= 0) return;
    owner_.Pump(std::min(left, kSlice_s));
  }
}

bool SdlHost::QuitRequested() const { return owner_.Quit(); }

}  // namespace

std::unique_ptr<DisplayBackend> MakeSdlWindowBackend(Screen& screen, Clock&, const std::array<SerialChannel*, 5>& com,
                                                     const WindowOptions& options, std::string* error) {
  auto backend = std::make_unique<SdlBackend>(screen, com);
  std::string why;
  if (!backend->Open(options, why)) {
    if (error) *error = why;
    // The backend goes out of scope here, and its destructor releases whatever Open had already
    // made.
    return nullptr;
  }
  return backend;
}

}  // namespace tavro
