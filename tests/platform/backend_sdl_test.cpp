/*
 * Checks the SDL side of the program: key and text translation, the 4:3 picture with its pointer
 * mapping, and a real window on the dummy video driver. The first two are plain function calls.
 * The window cases push synthetic events into SDL's queue or draw on the screen, give the backend
 * a turn through Idle or Wait, and then read the keyboard, the mouse, the quit flag or the
 * window's pixels. It is compiled only where SDL is available.
 */
#ifdef TAVRO_HAVE_SDL
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/sdl/sdl_input.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

TEST(SdlKeys, DosKeyTexts) {
  struct Case {
    SDL_Keycode key;
    Uint16 mod;
    std::string text;
  };
  // Function keys run in blocks of ten: F1 is 59 plain, 84 with Shift, 94 with Ctrl and 104 with
  // Alt, so Alt-F7 is 104 + 6 = 110. F11 and F12 lie outside these blocks.
  const Case cases[] = {
      {SDLK_RETURN, 0, "\r"},
      {SDLK_KP_ENTER, 0, "\r"},
      {SDLK_ESCAPE, 0, "\x1b"},
      {SDLK_BACKSPACE, 0, "\b"},
      {SDLK_TAB, 0, "\t"},
      {SDLK_TAB, KMOD_LSHIFT, ExtendedKey(15)},
      {SDLK_a, KMOD_LCTRL, "\x01"},
      {SDLK_z, KMOD_RCTRL, "\x1a"},
      {SDLK_q, KMOD_LALT, ExtendedKey(16)},
      {SDLK_m, KMOD_LALT, ExtendedKey(50)},
      {SDLK_x, KMOD_LALT, ExtendedKey(45)},
      {SDLK_F1, 0, ExtendedKey(59)},
      {SDLK_F10, 0, ExtendedKey(68)},
      {SDLK_F11, 0, ExtendedKey(133)},
      {SDLK_F12, 0, ExtendedKey(134)},
      {SDLK_F1, KMOD_LSHIFT, ExtendedKey(84)},
      {SDLK_F10, KMOD_LCTRL, ExtendedKey(103)},
      {SDLK_F7, KMOD_LALT, ExtendedKey(110)},
      {SDLK_HOME, 0, ExtendedKey(71)},
      {SDLK_UP, 0, ExtendedKey(72)},
      {SDLK_PAGEUP, 0, ExtendedKey(73)},
      {SDLK_LEFT, 0, ExtendedKey(75)},
      {SDLK_RIGHT, 0, ExtendedKey(77)},
      {SDLK_END, 0, ExtendedKey(79)},
      {SDLK_DOWN, 0, ExtendedKey(80)},
      {SDLK_PAGEDOWN, 0, ExtendedKey(81)},
      {SDLK_INSERT, 0, ExtendedKey(82)},
      {SDLK_DELETE, 0, ExtendedKey(83)},
      {SDLK_LEFT, KMOD_LCTRL, ExtendedKey(115)},
      {SDLK_RIGHT, KMOD_LCTRL, ExtendedKey(116)},
      {SDLK_END, KMOD_LCTRL, ExtendedKey(117)},
      {SDLK_PAGEDOWN, KMOD_LCTRL, ExtendedKey(118)},
      {SDLK_HOME, KMOD_LCTRL, ExtendedKey(119)},
      {SDLK_PAGEUP, KMOD_LCTRL, ExtendedKey(132)},
      {SDLK_KP_8, 0, ExtendedKey(72)},   // keypad without Num Lock
      {SDLK_KP_8, KMOD_NUM, ""},         // with it: typed as "8"
      {SDLK_a, 0, ""},                   // typing comes as text
      {SDLK_a, KMOD_LSHIFT, ""},
      {SDLK_q, KMOD_RALT, ""},  // AltGr: the character comes as text
  };
  for (const Case& c : cases) EXPECT_EQ(SdlKeyText(c.key, c.mod), c.text) << SDL_GetKeyName(c.key) << " " << c.mod;
  // One key press can raise both a key event and a text event. Where SdlKeyText gives a result for
  // a typing key, SdlTypedText must give none, or the key would count twice.
  EXPECT_EQ(SdlTypedText("a", 0), "a");
  EXPECT_EQ(SdlTypedText("A", KMOD_LSHIFT), "A");
  EXPECT_EQ(SdlTypedText("a", KMOD_LCTRL), "");  // already the control code
  EXPECT_EQ(SdlTypedText("q", KMOD_LALT), "");   // already Alt-Q
  EXPECT_EQ(SdlTypedText("@", KMOD_RALT | KMOD_MODE), "@");
  EXPECT_EQ(SdlTypedText("\xC3\xA9", 0), "");  // outside ASCII
}

TEST(SdlView, FourThreeFitAndPointerMapping) {
  // The height limits the picture here: 600 * 4 / 3 = 800 wide, leaving 400 to split into two
  // margins of 200. In the tall window the width limits it: 960 * 3 / 4 = 720.
  ViewRect wide = FitFourThree(1200, 600);
  EXPECT_EQ(wide.w, 800);
  EXPECT_EQ(wide.h, 600);
  EXPECT_EQ(wide.x, 200);
  EXPECT_EQ(wide.y, 0);
  ViewRect tall = FitFourThree(960, 1000);
  EXPECT_EQ(tall.w, 960);
  EXPECT_EQ(tall.h, 720);
  EXPECT_EQ(tall.y, 140);

  ViewRect v = FitFourThree(960, 720);
  int x = 0, y = 0;
  WindowToScreen(v, 0, 0, 350, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // The last window pixel must stay inside the screen: 959 * 640 / 960 = 639.3 gives 639, and 719
  // * 350 / 720 = 349.5 gives 349.
  WindowToScreen(v, 959, 719, 350, x, y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 349);
  WindowToScreen(v, 5000, -20, 200, x, y);  // off the picture: its edge
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 0);
  // A pointer placed at a screen point must read back as that same point. Point 1 is the telling
  // one: at 1.25 window pixels each, cutting off fractions both ways would turn 1 into 1 and then
  // 0.8, that is 0.
  for (int sx : {0, 1, 320, 639}) {
    for (int sy : {0, 174, 349}) {
      int wx = 0, wy = 0;
      ScreenToWindow(wide, sx, sy, 350, wx, wy);
      WindowToScreen(wide, wx, wy, 350, x, y);
      EXPECT_EQ(x, sx);
      EXPECT_EQ(y, sy);
    }
  }
}

// A real window on SDL's dummy video driver, fed with synthetic events.
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 keeps a value already set in the environment, so a run can choose another driver
    // or module.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The window comes through the module, as in the program.
    setenv("TAVRO_SDL_MODULE", TAVRO_BINARY_DIR "/src/tavro-sdl.so", 0);
    std::string error;
    backend_ = MakeSdlBackend(screen_, clock_, com_, {}, &error);
    // A module that cannot be loaded is a failure; any other reason for having no backend just
    // skips the test.
    ASSERT_TRUE(backend_ || error.find("cannot be loaded") == std::string::npos) << error;
    if (!backend_) GTEST_SKIP() << error;
  }
  void Push(const SDL_Event& ev) { ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event*>(&ev)), 1); }

  test::FakeClock clock_;
  Screen screen_;
  std::array<SerialChannel*, 5> com_{};
  std::unique_ptr<DisplayBackend> backend_;
};

TEST_F(SdlWindowTest, EventsBecomeKeysMouseAndQuit) {
  EXPECT_EQ(backend_->Name(), "sdl");
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F1;
  Push(key);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.text[0] = 'k';
  Push(text);
  // Nothing is read from SDL by the test itself: Idle takes the events from the queue, and the
  // keys then come out in the order they were pushed.
  backend_->host().Idle(2);
  EXPECT_EQ(backend_->keyboard().Poll(), ExtendedKey(59));
  EXPECT_EQ(backend_->keyboard().Poll(), "k");
  EXPECT_EQ(backend_->keyboard().Poll(), "");

  EXPECT_TRUE(backend_->mouse().Reset());
  // Reset puts the pointer in the middle of the 640 x 350 screen.
  EXPECT_EQ(backend_->mouse().Read().x, 320);
  EXPECT_EQ(backend_->mouse().Read().y, 175);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_RIGHT;
  Push(click);
  backend_->host().Idle(2);
  EXPECT_TRUE(backend_->mouse().Pending());
  EXPECT_EQ(backend_->mouse().Read().buttons, 2);
  EXPECT_FALSE(backend_->mouse().Pending());
  backend_->mouse().SetPosition(320, 175);
  EXPECT_EQ(backend_->mouse().Read().x, 320);

  // A key pressed while the program is busy (not waiting) is seen too.
  SDL_Delay(15);
  key.key.keysym.sym = SDLK_ESCAPE;
  Push(key);
  // No Idle or Wait has run since the push, so Pending has to collect the event itself.
  EXPECT_TRUE(backend_->keyboard().Pending());
  EXPECT_EQ(backend_->keyboard().Poll(), "\x1b");

  screen_.PSet(1, 1, 4);
  backend_->Present();
  EXPECT_FALSE(backend_->host().QuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  // Wait must handle events as well, or a quit during a pause would go unnoticed.
  backend_->host().Wait(0.05);
  EXPECT_TRUE(backend_->host().QuitRequested());
}

// The colour the window shows at a window point, read back from the
// software renderer of the dummy driver.
uint32_t WindowColour(int wx, int wy) {
  SDL_Window* window = nullptr;
  // The backend does not hand out its window, so it is looked up by trying the low window ids.
  for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
  SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
  // This cannot equal a real result, which has its top byte cleared, so a failed reading fails the
  // comparison.
  if (!renderer) return 0xFFFFFFFF;
  Uint32 pixel = 0;
  SDL_Rect r{wx, wy, 1, 1};
  if (SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGB888, &pixel, 4) != 0) return 0xFFFFFFFF;
  return pixel & 0xFFFFFF;
}

TEST_F(SdlWindowTest, ShowsTheVisiblePageScaledToFourThree) {
  // 960 x 720: the page fills the window; the left half red, the right
  // half green on the hidden page only.
  screen_.FillBox(0, 0, 319, 349, 4);
  // The first number is the page drawn on, the second the page shown: the green half goes to page
  // 1 while page 0 stays in view.
  screen_.SetPages(1, 0);
  screen_.FillBox(320, 0, 639, 349, 2);
  screen_.SetPages(0, 0);
  // No Present is called here; Wait itself has to bring the window up to date.
  backend_->host().Wait(0.03);
  EXPECT_EQ(WindowColour(100, 360), 0xAA0000u);
  EXPECT_EQ(WindowColour(860, 360), 0x000000u);
  screen_.SetPages(0, 1);  // now show page 1
  backend_->host().Wait(0.03);
  EXPECT_EQ(WindowColour(100, 360), 0x000000u);
  EXPECT_EQ(WindowColour(860, 360), 0x00AA00u);
}

}  // namespace
}  // namespace tavro
#endif
