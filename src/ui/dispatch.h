// The key dispatcher: takes at most one key per pass of the main loop and
// routes it by the display mode, the hooked station and the key.
#pragma once

#include <string>
#include <vector>

namespace tavro {

struct Station;

namespace scan {
constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
              kPgDn = 81, kCtrlPgUp = 132, kCtrlPgDnUpper = 'V', kAltE = 18, kAltC = 46, kAltS = 31,
              kF1 = 59, kF2 = 60, kF6 = 64, kF7 = 65, kF8 = 66, kF9 = 67, kF10 = 68;
}  // namespace scan

void DispatchKey(Station& st);

// The dispatcher's key tables. Each key carries the name the help file
// gives it ("F1", "Alt-E", "Ctrl-N", "?").
struct SingleKeyCommand {
  char key;
  const char* name;
  void (*run)(Station&);
};
const std::vector<SingleKeyCommand>& SingleKeyCommands();
struct ExtendedKeyEntry {
  int scan_code;
  const char* name;
  void (*run)(Station&, int scan_code);
};
const std::vector<ExtendedKeyEntry>& ExtendedKeyCommands();
// Keys routed before the tables: Space, Enter, the odd digits and the
// keys of a hooked station ("Hooked-C" ...).
const std::vector<const char*>& RoutedKeyNames();

// Steps of the dispatch, in order; exposed for the tests.
bool TakeKey(Station& st);
void RouteKey(Station& st);
void AfterKey(Station& st);

void SpaceKey(Station& st);
void EnterKey(Station& st);
void ExtendedKeyCommand(Station& st, int code);
void HookedKey(Station& st);
void DigitKey(Station& st, int digit);
void SingleKey(Station& st);

}  // namespace tavro
