/*
 * Turns one key press into one action and then does the housekeeping that follows it. TakeKey puts
 * the key, upper-cased, in KeyIn; RouteKey picks a handler by fixed priority: Space, Enter,
 * extended keys, the keys of a hooked station, odd digits, then SingleKey. The handlers share the
 * Station's state, chiefly DisplayMode, HookedSlot, CurrentSlot and the map centre and range, and
 * mostly set these before calling a redraw or page function. The three steps must run in order:
 * the handlers read KeyIn, and AfterKey empties it.
 */
#include "ui/dispatch.h"

#include <cmath>

#include "console/prompts.h"
#include "console/screen_rows.h"
#include "core/cw.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "devices/nmea_out.h"
#include "map/cursor.h"
#include "map/hooked_readout.h"
#include "map/map_select.h"
#include "map/map_state.h"
#include "map/zoom.h"
#include "msg/msg_state.h"
#include "store/config.h"
#include "tx/status_lines.h"
#include "tx/tx_state.h"
#include "ui/help_viewer.h"
#include "ui/list_pages.h"
#include "ui/menus.h"
#include "ui/message_entry.h"
#include "ui/object_entry.h"
#include "ui/row_commands.h"
#include "ui/ui_state.h"

namespace tavro {

namespace {

constexpr char kEnterChar = 13;

bool OnPage(const Station& st, const char* prefix) {
  return Left(st.core.DisplayMode, 2) == prefix;
}

bool RowCursorPage(const Station& st) {
  return OnPage(st, "LS") || OnPage(st, "HE") || OnPage(st, "PO");
}

// The cursor starts halfway down the fifth text row: with a row height of 14 that is y 63.
void ResetRowCursor(Station& st) { st.ui.RowCursorY = 4.5 * st.core.RowHeight; }

void OpenPageByKey(Station& st, void (*show)(Station&)) {
  ResetRowCursor(st);
  show(st);
}

// Home on a page: the entry under the cursor becomes current and the map is
// centred on it, the range unchanged.
void HomeOnPage(Station& st) {
  if (OnPage(st, "LS")) {
    int entry = RowAtCursor(st, st.core.StatusPageStart);
    if (entry < 0 || entry > st.table.StatusCount) return;
    // A status line is tied to its station only by the call in its first nine characters, so the
    // slot has to be searched for, and the search may leave none to centre on. On the positions
    // page the entry number is the slot itself.
    FindStation(st, Left(st.table.StatusLines[static_cast<size_t>(entry)], 9));
  } else if (OnPage(st, "PO")) {
    int entry = RowAtCursor(st, st.ui.StationPageStart);
    if (entry < 0 || entry > st.table.StationCount) return;
    st.core.CurrentSlot = entry;
  } else {
    return;
  }
  if (st.core.CurrentSlot >= 0) CentreMapOn(st, st.core.CurrentSlot);
}

bool ZoomOrScroll(Station& st, int code) {
  const std::string key = ExtendedKey(code);
  // A zero factor marks a code that is no zoom key. On a list page PgUp, PgDn and Home get page
  // meanings instead, and the Ctrl variants do nothing there.
  if (ZoomFactorOfKey(key) == 0) return false;
  if (ListPageShown(st)) {
    if (code == scan::kPgUp) ScrollPage(st, -1);
    else if (code == scan::kPgDn) ScrollPage(st, 1);
    else if (code == scan::kHome) HomeOnPage(st);
    return true;
  }
  if (MapShown(st)) ZoomKey(st, key);
  return true;
}

void ArrowKey(Station& st, int code) {
  if (MapShown(st)) {
    CursorKey(st, ExtendedKey(code));
  } else if ((code == scan::kUp || code == scan::kDown) && RowCursorPage(st)) {
    MoveRowCursor(st, code == scan::kUp ? -1 : 1);
  }
}

void ToggleTextRows(Station& st) {
  CoreState& c = st.core;
  // The fields change before the screen is asked for the mode, so a refusal has to undo both the
  // swap and the row height. At a vertical scale of 1, 43 rows give a height of 8 and other modes
  // 14.
  std::swap(c.TextRows, c.AltTextRows);
  c.RowHeight = static_cast<int>((c.TextRows == 43 ? 8 : 14) * c.VerticalScale);
  try {
    st.platform.screen->SetTextRows(c.TextRows);
  } catch (const PlatformError&) {
    std::swap(c.TextRows, c.AltTextRows);
    c.RowHeight = static_cast<int>((c.TextRows == 43 ? 8 : 14) * c.VerticalScale);
  }
  c.MapPageStale = -1;
  // The new text mode leaves the screen blank: a map shown is drawn again.
  if (MapShown(st)) RedrawMap(st);
}

void ScreenSaverKey(Station& st) {
  // A second press wakes the map. On the first, AfterKey finds Dozing set, writes the hint on the
  // blanked screen and sets DisplayMode to DOZ.
  if (st.core.Dozing) {
    st.core.Dozing = 0;
    RedrawMap(st);
    return;
  }
  st.core.Dozing = -1;
  st.platform.screen->Cls();
}

void ClearNewStationMarks(Station& st) {
  for (std::string& p : st.table.StationPath)
    if (CharAt(p, 1) == '*') SetChar(p, 1, ' ');
  OpenPageByKey(st, [](Station& s) { ShowDigiPage(s, ""); });
}

void SetupKey(Station& st) {
  std::string a = SetupMenu(st);
  if (a == "SAVE") SaveConfig(st);
  if (a == "DOPOS") {
    OpenPageByKey(st, ShowPositionPage);
    ShowStatusLines(st);
  }
}

void RestoreHome(Station& st) {
  st.map.MapCenterLon = st.map.HomeLon;
  st.map.MapCenterLat = st.map.HomeLat;
  st.map.MapRange = st.map.HomeRange;
  RedrawMap(st);
}

}  // namespace

bool TakeKey(Station& st) {
  std::string& k = st.core.KeyIn;
  if (k.empty()) k = st.platform.keyboard->Poll();
  if (!st.core.QueuedKey.empty()) {
    // A queued key takes the place of whatever KeyIn held.
    k = st.core.QueuedKey;
    st.core.QueuedKey.clear();
  }
  if (k.empty()) return false;
  // Upper-casing also touches the second byte of an extended key: Ctrl-PgDn, code 118, is the
  // letter v and becomes 86, V. This is why the key table lists both codes.
  k = UCase(k);
  st.core.LastKey = k;
  st.ui.ExtendedCode = Mid(k, 2, 1);
  return true;
}

void SpaceKey(Station& st) {
  MapState& m = st.map;
  m.CursorPositionText.clear();
  LeaveBordersMode(st);
  m.BorderRange = m.MapRange;
  if (st.core.Dozing) {
    st.core.Dozing = 0;
    st.platform.screen->SetMode(st.core.ScreenMode);
  }
  Screen& s = *st.platform.screen;
  // Flipping to page 1 saves a redraw but is right only while the map kept there is current.
  // Setting MapPageStale, as ToggleTextRows does, forces the redraw below.
  if (st.core.TwoPages && s.VisualPage() == 0 && !st.core.MapPageStale) {
    s.SetPages(1, 1);
    st.core.DisplayMode = " MP";
    if (st.msg.NewMessageFlag) ShowMessagesIfAny(st);
    return;
  }
  RedrawMap(st);
  st.msg.NewMessageFlag = 0;
}

void EnterKey(Station& st) {
  if (OnPage(st, "PO")) PageCommand(st);
  else if (OnPage(st, "LS")) StatusPageCommand(st);
  else if (MapShown(st)) HookNearest(st);
  // This tests the slot after the page or map handler has run, so a selection made by this same
  // key press is the one sent.
  if (st.core.CurrentSlot >= 0) SendWaypoint(st, st.core.CurrentSlot);
}

namespace {

void HelpFunctionKey(Station& st, int) {
  HelpMenu(st);
  // The Maps entry of HelpMenu only sets the mode to CD; the map itself is drawn here, once the
  // menu has returned.
  if (st.core.DisplayMode == "CD") ShowCdMap(st);
}

void QrtKey(Station& st, int) {
  Toggle(st.tx.Qrt);
  ShowStatusLines(st);
}

}  // namespace

const std::vector<ExtendedKeyEntry>& ExtendedKeyCommands() {
  using S = Station&;
  auto zoom = [](S s, int code) { ZoomOrScroll(s, code); };
  // Zoom and arrow keys share handlers, which tell the keys apart by the code passed in. F8 moves
  // the last poll time back by one more than the refresh rate: with Now 1000 and a rate of 60 it
  // becomes 939, so a full interval has already passed.
  static const std::vector<ExtendedKeyEntry> kCommands = {
      {scan::kPgUp, "PgUp", zoom},
      {scan::kPgDn, "PgDn", zoom},
      {scan::kHome, "Home", zoom},
      {scan::kCtrlPgUp, "Ctrl-PgUp", zoom},
      {118, "Ctrl-PgDn", zoom},
      {scan::kCtrlPgDnUpper, "Ctrl-PgDn", zoom},
      {scan::kRight, "Right", ArrowKey}, {scan::kLeft, "Left", ArrowKey},
      {scan::kUp, "Up", ArrowKey}, {scan::kDown, "Down", ArrowKey},
      {scan::kEnd, "End", [](S s, int) { RestoreHome(s); }},
      {scan::kAltE, "Alt-E", [](S s, int) {
         if (s.core.DisplayMode == "BLTN") EraseAndShowBulletins(s);
       }},
      {scan::kAltC, "Alt-C", [](S s, int) { ClearNewStationMarks(s); }},
      {scan::kAltS, "Alt-S", [](S s, int) { SetupKey(s); }},
      {scan::kF1, "F1", HelpFunctionKey},
      {scan::kF2, "F2", [](S s, int) { ComposeMessage(s, "F2"); }},
      {scan::kF6, "F6", QrtKey},
      {scan::kF7, "F7", [](S s, int) { ToggleTextRows(s); }},
      {scan::kF8, "F8", [](S s, int) { s.core.GpsPollTime = s.core.Now - s.settings.DeviceRefreshRate - 1; }},
      {scan::kF9, "F9", [](S s, int) {
         if (!s.core.Dozing) FitAllStations(s);
       }},
      {scan::kF10, "F10", [](S s, int) { ScreenSaverKey(s); }},
  };
  return kCommands;
}

const std::vector<const char*>& RoutedKeyNames() {
  static const std::vector<const char*> kNames = {
      "Space", "Enter", "1", "3", "5", "7", "9",
      "Hooked-C", "Hooked-D", "Hooked-E", "Hooked-M", "Hooked-L", "Hooked-S",
  };
  return kNames;
}

void ExtendedKeyCommand(Station& st, int code) {
  for (const ExtendedKeyEntry& e : ExtendedKeyCommands()) {
    if (e.scan_code != code) continue;
    e.run(st, code);
    return;
  }
}

void HookedKey(Station& st) {
  // RouteKey comes here only with a slot above 0, and while a station is hooked other letters and
  // the digits are swallowed. The slot is copied first because C and D release the hook before
  // they finish.
  int slot = st.core.HookedSlot;
  const std::string& k = st.core.KeyIn;
  if (k == "C") {
    SetChar(st.table.StationLine[static_cast<size_t>(slot)], 10, ' ');
    st.core.AlarmSlot = -1;
    st.core.CurrentSlot = slot;
    st.core.HookedSlot = -1;
    ShowHooked(st, slot);
  } else if (k == "D") {
    KillAsked(st, slot);
    st.core.HookedSlot = -1;
    RedrawMap(st);
  } else if (k == "E" || k == "M") {
    EditHooked(st, st.core.KeyIn);
  } else if (k == "L") {
    OpenPageByKey(st, ShowLogPage);
  } else if (k == "S") {
    ComposeMessage(st, "S");
  }
}

void DigitKey(Station& st, int digit) {
  const SavedView& v = st.map.SavedViews[static_cast<size_t>(digit)];
  // Latitude 0 marks a digit without a saved view; such a digit sets a range instead.
  if (v.lat != 0) {
    st.map.MapCenterLat = v.lat;
    st.map.MapCenterLon = v.lon;
    st.map.MapRange = v.range;
    RedrawMap(st);
    return;
  }
  // The range grows as the digit falls: 9 gives 1, 7 gives 16, 5 gives 49, 3 gives 100 and 1 gives
  // 169 (r is 13).
  double r = 1 + (9 - digit) * 1.5;
  st.map.MapRange = std::floor(r * r);
  CentreMapOn(st, 0);
}

void RouteKey(Station& st) {
  const std::string& k = st.core.KeyIn;
  if (k == " ") return SpaceKey(st);
  if (k == std::string(1, kEnterChar)) return EnterKey(st);
  // An extended key is a zero byte and a scan code. The cast keeps codes above 127, such as 132
  // for Ctrl-PgUp, from turning negative where char is signed and so missing their table entry.
  if (k.size() == 2 && k[0] == '\0') return ExtendedKeyCommand(st, static_cast<unsigned char>(k[1]));
  if (st.core.HookedSlot > 0) return HookedKey(st);
  if (k.size() == 1 && Instr("13579", k) > 0) return DigitKey(st, k[0] - '0');
  SingleKey(st);
}

void AfterKey(Station& st) {
  CoreState& c = st.core;
  // TakeKey polls only when KeyIn is empty, so a key left here would be run again on the next
  // pass.
  c.KeyIn.clear();
  // The first key after more than 1800 idle seconds brings the position period back to 60 and
  // makes a position due at once.
  if (c.IdleSeconds > 1800) {
    st.tx.PositionPeriod = 60;
    st.tx.PositionDueTime = c.Now;
  }
  c.LastKeyTime = c.Now;
  if (st.ui.MayBeConnected) ShowNotice(st, "YOU MAY BE STILL CONNECTED...", 14);
  if (st.settings.NetControl != 0)
    ShowNotice(st, " ***  CAUTION!  NETCON is enabled!  You control ALL POSITS!  (^N to cancel)  ***", 12);
  if (c.Dozing) {
    WriteAt(st, 2, 1, " SCREEN is DOZing... Hit SPACE-BAR for map or 'L,P,H,D,R,T' to restore", 15);
    st.core.DisplayMode = "DOZ";
  }
  // Away from the map the hook is dropped, so letters go back to their ordinary commands. This
  // stands after the doze step because that step changes DisplayMode: blanking the screen unhooks
  // too.
  if (Left(st.core.DisplayMode, 3) != " MP") {
    c.HookedSlot = -1;
    st.map.CursorPositionText.clear();
  }
  // BulletinNoticeTime spaces the notice and its Morse cue: while the flag stays set, keys pressed
  // within 10 of the last notice do not repeat them.
  if (st.msg.NewBulletinFlag && c.Now - st.ui.BulletinNoticeTime > 10) {
    ShowNotice(st, "NEW BULLETIN! CK B-PAGE", 13);
    SendCw(st, "B");
    st.ui.BulletinNoticeTime = c.Now;
  }
  st.core.LastKey.clear();
}

void DispatchKey(Station& st) {
  // Without a key AfterKey is skipped as well, so its notices appear after key presses and not on
  // idle passes.
  if (!TakeKey(st)) return;
  RouteKey(st);
  AfterKey(st);
}

}  // namespace tavro
