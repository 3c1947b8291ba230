/*
 * Turns SDL key presses, typed text and pointer positions into the key texts and screen pixels the
 * program works with. A key press goes through SdlKeyText and text input through SdlTypedText;
 * each gives "" for what it does not handle. FitFourThree makes the ViewRect that the two mapping
 * functions then divide by. No state is kept between calls.
 */
#include "platform/sdl/sdl_input.h"

#include <algorithm>

#include "platform/input.h"

namespace tavro {

namespace {

// Scan codes of the letters on the PC keyboard, "a" to "z".
constexpr int kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// F1..F10 plain, shifted, with Ctrl and with Alt; F11 and F12 the same.
int FunctionScan(int n, bool shift, bool ctrl, bool alt) {
  if (n <= 10) {
    // With several modifiers held, Alt wins over Ctrl and Ctrl over Shift: Ctrl+Shift+F3 gives 94
    // + 3 - 1 = 96.
    int base = alt ? 104 : ctrl ? 94 : shift ? 84 : 59;
    return base + n - 1;
  }
  int base = alt ? 139 : ctrl ? 137 : shift ? 135 : 133;
  return base + n - 11;
}

struct NavKey {
  SDL_Keycode key, keypad;
  int scan, ctrl_scan;
};

constexpr NavKey kNavKeys[] = {
    {SDLK_HOME, SDLK_KP_7, 71, 119},     {SDLK_UP, SDLK_KP_8, 72, 141},       {SDLK_PAGEUP, SDLK_KP_9, 73, 132},
    {SDLK_LEFT, SDLK_KP_4, 75, 115},     {SDLK_RIGHT, SDLK_KP_6, 77, 116},    {SDLK_END, SDLK_KP_1, 79, 117},
    {SDLK_DOWN, SDLK_KP_2, 80, 145},     {SDLK_PAGEDOWN, SDLK_KP_3, 81, 118}, {SDLK_INSERT, SDLK_KP_0, 82, 146},
    {SDLK_DELETE, SDLK_KP_PERIOD, 83, 147},
};

int NavScan(SDL_Keycode key, Uint16 mod, bool ctrl) {
  bool numlock = mod & KMOD_NUM;
  // A keypad key matches only with Num Lock off; with it on the result is 0, the caller's sign for
  // no match, and the digit is left to text input.
  for (const NavKey& k : kNavKeys)
    if (key == k.key || (key == k.keypad && !numlock)) return ctrl ? k.ctrl_scan : k.scan;
  return 0;
}

// Alt with the digit row: Alt-1 .. Alt-9, Alt-0, Alt-minus, Alt-equals.
int AltSymbolScan(SDL_Keycode key) {
  if (key >= SDLK_1 && key <= SDLK_9) return 120 + (key - SDLK_1);
  if (key == SDLK_0) return 129;
  if (key == SDLK_MINUS) return 130;
  if (key == SDLK_EQUALS) return 131;
  return 0;
}

}  // namespace

std::string SdlKeyText(SDL_Keycode key, Uint16 mod) {
  const bool shift = mod & KMOD_SHIFT, ctrl = mod & KMOD_CTRL;
  // Only the left Alt: the right one is AltGr on many layouts and types.
  const bool alt = mod & KMOD_LALT;
  if (key >= SDLK_F1 && key <= SDLK_F10) return ExtendedKey(FunctionScan(key - SDLK_F1 + 1, shift, ctrl, alt));
  if (key == SDLK_F11 || key == SDLK_F12) return ExtendedKey(FunctionScan(key == SDLK_F11 ? 11 : 12, shift, ctrl, alt));
  if (int scan = NavScan(key, mod, ctrl)) return ExtendedKey(scan);
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "\r";
    case SDLK_ESCAPE:
      return "\x1b";
    case SDLK_BACKSPACE:
      return "\b";
    case SDLK_TAB:
      return shift ? ExtendedKey(15) : "\t";
    default:
      break;
  }
  // Alt is tested before Ctrl, so Ctrl+Alt+letter gives the Alt code. Ctrl+C becomes character 3.
  // A letter with neither falls through to "" and arrives as typed text.
  if (key >= SDLK_a && key <= SDLK_z) {
    if (alt) return ExtendedKey(kLetterScan[key - SDLK_a]);
    if (ctrl) return std::string(1, static_cast<char>(key - SDLK_a + 1));
  }
  if (alt)
    if (int scan = AltSymbolScan(key)) return ExtendedKey(scan);
  return "";
}

std::string SdlTypedText(const char* utf8, Uint16 mod) {
  // SdlKeyText already answers for these modifiers; without this test Alt+A could count twice.
  if (mod & (KMOD_CTRL | KMOD_LALT)) return "";
  if (!utf8 || !utf8[0] || utf8[1]) return "";
  unsigned char c = static_cast<unsigned char>(utf8[0]);
  if (c < 32 || c > 126) return "";
  return std::string(1, static_cast<char>(c));
}

ViewRect FitFourThree(int w, int h) {
  ViewRect r;
  // A 1000 x 600 window gives min(1000, 800) = 800 by 600, with bars of 100 left and right.
  r.w = std::min(w, h * 4 / 3);
  r.h = std::min(h, r.w * 3 / 4);
  // WindowToScreen divides by both sides, so neither may be 0, even in a window of no size.
  r.w = std::max(r.w, 1);
  r.h = std::max(r.h, 1);
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

void WindowToScreen(const ViewRect& view, int wx, int wy, int screen_height, int& x, int& y) {
  long px = static_cast<long>(wx - view.x) * 640 / view.w;
  long py = static_cast<long>(wy - view.y) * screen_height / view.h;
  x = static_cast<int>(std::clamp(px, 0L, 639L));
  y = static_cast<int>(std::clamp(py, 0L, static_cast<long>(screen_height - 1)));
}

void ScreenToWindow(const ViewRect& view, int x, int y, int screen_height, int& wx, int& wy) {
  // The first window pixel that maps onto (x, y).
  wx = view.x + static_cast<int>((static_cast<long>(x) * view.w + 639) / 640);
  // Rounded up so that the point maps back: for row 1 of 480 in a view 600 high, 1079 / 480 = 2,
  // and 2 * 480 / 600 = 1. Rounding down would give 1, which maps back to row 0.
  wy = view.y + static_cast<int>((static_cast<long>(y) * view.h + screen_height - 1) / screen_height);
}

}  // namespace tavro
