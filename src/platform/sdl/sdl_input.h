// Window events as the program's keys and mouse: DOS key texts and the
// pixel of the current mode under the pointer.
#pragma once

#include <SDL.h>

#include <string>

namespace tavro {

// The key text of a key press that is not plain typing: Enter, Esc,
// Backspace, Tab, Ctrl+letter, Alt+letter (the left Alt; the right one is
// left to typing, being AltGr on many layouts) and the extended keys
// ("\0" + scan code). "" when the key is typing (it comes as text input) or has no
// DOS meaning.
std::string SdlKeyText(SDL_Keycode key, Uint16 mod);

// The key text of typed text: a printable ASCII character, or "" (text
// typed with Ctrl or the left Alt held, and characters outside ASCII).
std::string SdlTypedText(const char* utf8, Uint16 mod);

struct ViewRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The largest 4:3 rectangle centred in a window of w x h.
ViewRect FitFourThree(int w, int h);

// The screen pixel (640 wide, screen_height high) under a window point;
// points outside the picture go to its nearest edge.
void WindowToScreen(const ViewRect& view, int wx, int wy, int screen_height, int& x, int& y);
// A window point that maps back onto the screen pixel (x, y).
void ScreenToWindow(const ViewRect& view, int x, int y, int screen_height, int& wx, int& wy);

}  // namespace tavro
