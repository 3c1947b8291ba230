/*
 * Rewrites NMEA sentences as fixed-column station rows. DecodeNmea checks the sentence, finds or
 * adds its station's row and lets Dispatch pick a reader, which walks the comma fields with
 * NextField. RMC and WPL are complete in themselves and committed at once; GGA and GLL lack course
 * and speed, so FileFix holds their image in DeferredLine until ReadVtg adds both.
 * FixWaitingForVtg, DeferredSlot and DeferredSince in the core state carry that hold from one
 * sentence to the next. HDM, RMZ and GLB only patch a table row in place.
 */
#include "devices/nmea_decode.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/cw.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "devices/device_state.h"
#include "devices/hsp_switch.h"
#include "devices/nmea_log.h"
#include "map/map_state.h"
#include "rx/decode_packet.h"
#include "rx/rx_state.h"
#include "tx/tx_state.h"

namespace tavro {

namespace {

constexpr double kVtgWindow = 2.2;
constexpr double kFixPause = 0.2;
constexpr int kLastCursor = 139;

// One sentence being read: the field cursor and the pieces of the image.
struct Sentence {
  explicit Sentence(const std::string& l) : line(l) {}
  // Only a reference: the caller's string must outlive the Sentence and the field views cut from
  // it.
  const std::string& line;
  int pos = 0;
  int cursor = 0;
  bool error = false;
  std::string type;
  int slot = -1;
  std::string call;
  std::string time;
  // Latitude (7), N/S, "/", longitude (8), E/W once read.
  char position[18] = {};
  bool has_position = false;
  std::string_view Position() const { return has_position ? std::string_view(position, sizeof position) : std::string_view(); }
  std::string symbol = "//";
  std::string course_speed;
  std::string tag = "/APRS*";
  std::string fix;
  std::string altitude;
};

bool Own(const Sentence& s) { return s.slot == 0; }

// The field starting at column start (from 1), up to its "," or "*"; a
// view into line.
std::string_view FieldAt(std::string_view line, int start) {
  const size_t from = static_cast<size_t>(start - 1);
  if (start < 1 || from >= line.size()) return {};
  // Fields are a few characters: one pass stops at either end mark.
  size_t end = from;
  while (end < line.size() && line[end] != ',' && line[end] != '*') ++end;
  return line.substr(from, end - from);
}

// Moves past the next ","; the field there (a view into the sentence), or
// "" with the error flag set.
std::string_view NextField(Station& st, Sentence& s) {
  // The error flag is sticky: nothing here clears it, so a reader that can do without a field must
  // save and restore it.
  if (s.cursor <= 0 || s.cursor >= kLastCursor) {
    s.error = true;
    st.rx.DecodeMark = "NoComma?";
    return {};
  }
  const size_t found = s.line.find(',', static_cast<size_t>(s.cursor - 1));
  const int comma = found == std::string::npos ? 0 : static_cast<int>(found) + 1;
  if (comma == 0) {
    s.error = true;
    s.cursor = 0;
    return {};
  }
  // In "$GPGGA,123519,48" the cursor goes from 1 to 8, past the comma at column 7, and the next
  // search finds column 14. An empty field leaves it on the following comma, which is then the
  // next one found.
  s.cursor = comma + 1;
  const std::string_view field = FieldAt(s.line, s.cursor);
  if (field.empty()) s.error = true;
  return field;
}

// Digits only, with "." at column dot (0: none).
bool NumberText(std::string_view t, int dot) {
  // An empty text passes, so callers rule that out first.
  for (int i = 1; i <= static_cast<int>(t.size()); ++i) {
    const char c = CharAt(t, i);
    if (i == dot ? c != '.' : !std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

void ReadLatLon(Station& st, Sentence& s) {
  // Latitude (7), N/S, "/", longitude (8), E/W, each field cut or padded.
  char* position = s.position;
  // "4807.038,N,01131.000,E" becomes "4807.03N/01131.00E": extra decimals are cut, not rounded.
  FitInto(position, NextField(st, s), 7);
  FitInto(position + 7, NextField(st, s), 1);
  position[8] = '/';
  FitInto(position + 9, NextField(st, s), 8);
  FitInto(position + 17, NextField(st, s), 1);
  s.has_position = true;
  const std::string_view lat(position, 7);
  const std::string_view lon(position + 9, 8);
  const char ns = position[7];
  // The point must stand at column 5 of the latitude and column 6 of the longitude. Padding blanks
  // fail the digit test, so a short field is refused as well.
  const char ew = position[17];
  // Serial noise must not reach the table as a position.
  if (!NumberText(lat, 5) || !NumberText(lon, 6) || (ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W')) s.error = true;
  if (s.error && Own(s)) ShowNotice(st, "BAD NMEA L/L: " + Fit(s.Position(), 19), 11);
}

void SyncClock(Station& st, std::string_view t) {
  GpsState& g = st.devices.gps;
  // The request stays pending until a time with six leading digits arrives.
  if (!g.TimeSyncRequest || t.size() < 6 || !NumberText(t.substr(0, 6), 0)) return;
  g.TimeSyncRequest = 0;
  const std::string hour = Digits(static_cast<long>(st.platform.clock->Now() / 3600) % 24, 2);
  // Only minutes and seconds come from the GPS; the hour stays that of the PC, which need not run
  // on UTC: at 14:07:40 a fix time of 123519 sets 14:35:19.
  st.platform.clock->Set("", hour + ":" + Mid(t, 3, 2) + ":" + Mid(t, 5, 2));
  ShowNotice(st, "* PC now locked to GPS mins & secs *", 14);
  SendCw(st, "OK");
}

void ReadGpsTime(Station& st, Sentence& s) {
  const bool before = s.error;
  const std::string_view t = NextField(st, s);
  // A missing time does not spoil the fix: a filler of the same length goes in and the error flag
  // returns to its earlier state.
  if (t.empty()) {
    s.time = "*******/";
    s.error = before;
    return;
  }
  // "@", the day, the hour and minute, "z".
  s.time.assign(1, '@');
  // Stamp "251234" and GPS time "123519" give "@251235z".
  s.time += std::string_view(st.core.UtcStamp).substr(0, std::min<size_t>(st.core.UtcStamp.size(), 2));
  s.time += t.substr(0, 4);
  s.time += 'z';
  s.time.resize(std::min<size_t>(s.time.size(), 8));
  SyncClock(st, t);
}

std::string AltitudeText(std::string_view value, std::string_view unit) {
  double feet = Val(value);
  if (unit == "M") feet *= 3.2804;
  // The field has six digits and no sign, so the value is held within 0 to 999999: 545.4 M gives
  // 1789 feet and "/A=001789 ". A unit other than "M" counts as feet.
  feet = std::fmax(0, std::fmin(999999, std::trunc(feet)));
  return "/A=" + Right("00000" + NumText(feet), 6) + " ";
}

void ReadAltitude(Sentence& s, int quality_at) {
  // Skips the satellite count and dilution by column: in "1,08,0.9,545.4,M" with the quality at
  // column q, the search from q + 7 finds the comma at q + 8, just before the altitude.
  const int comma = Instr(s.line, ",", quality_at + 7);
  if (comma == 0) {
    s.fix = "/PACCOMM  3.1";
    return;
  }
  const std::string_view value = FieldAt(s.line, comma + 1);
  const std::string_view unit = FieldAt(s.line, comma + 2 + static_cast<int>(value.size()));
  if (!value.empty()) s.altitude = AltitudeText(value, unit);
}

void Pause(Station& st) {
  st.platform.host->Wait(kFixPause);
  // Now is read again after the wait because FileFix takes it as the start of the VTG window.
  st.core.Now = st.platform.clock->Now();
}

void StartHeldFix(Station& st) {
  st.core.FixWaitingForVtg = -1;
  Pause(st);
}

void ReadGga(Station& st, Sentence& s) {
  StartHeldFix(st);
  ReadGpsTime(st, s);
  ReadLatLon(st, s);
  s.course_speed = "GGA/NUL";
  if (s.error) {
    s.fix = "/Bad Lat/Long";
    // Without a usable position there is nothing to hold, so the next GGA may be read at once.
    st.core.FixWaitingForVtg = 0;
    return;
  }
  const std::string_view quality = NextField(st, s);
  // An empty quality field is no reason to lose the position.
  s.error = false;
  s.fix = quality == "1" ? "/good GGA" : "/Last gps fix";
  ReadAltitude(s, s.cursor);
}

void ReadGll(Station& st, Sentence& s) {
  StartHeldFix(st);
  s.fix = "/Last GLL";
  s.course_speed = "GLL/NUL";
  s.time = "@" + st.core.UtcStamp;
  if (Mid(s.line, s.pos + 2, 2) == "LC") {
    s.fix = "/Last LOR fix";
    st.rx.DecodeMark = "LOR:";
  }
  ReadLatLon(st, s);
  if (s.error) st.core.FixWaitingForVtg = 0;
}

void RememberHeading(Station& st, const Sentence& s, std::string_view course, std::string_view speed) {
  // At 2 knots or less the old heading stays, since a GPS course is unreliable near standstill.
  if (Own(s) && Val(speed) > 2) st.map.OwnHeading = Val(course);
}

std::string CourseSpeed(std::string_view course, std::string_view speed) {
  char cs[7];
  FitInto(cs, course, 3);
  cs[3] = '/';
  FitInto(cs + 4, speed, 3);
  return std::string(cs, sizeof cs);
}

// A VTG completes the held fix of its station: the pair is committed now.
bool ReadVtg(Station& st, Sentence& s) {
  CoreState& c = st.core;
  // Only the station that sent the held fix may complete it, and only within 2.2 seconds: a fix
  // held at 100 takes a VTG at 101.5 but not one at 103.
  if (c.DeferredSlot != s.slot || c.DeferredSince == 0 || c.Now - c.DeferredSince >= kVtgWindow) return false;
  const std::string_view course = NextField(st, s).substr(0, 3);
  const bool course_error = s.error;
  for (int k = 0; k < 3; ++k) NextField(st, s);  // the magnetic course may be empty
  s.error = course_error;
  const std::string_view speed = NextField(st, s).substr(0, 3);
  // A bad course or speed still commits the held position, marked "VTG/ERR".
  std::string cs = s.error ? "VTG/ERR" : CourseSpeed(course, speed);
  if (!s.error) RememberHeading(st, s, course, speed);
  if (Own(s) && st.tx.Qrt) SetMid(cs, 5, "QRT");
  SetMid(c.DeferredLine, 38, cs, 7);
  c.WorkLine = c.DeferredLine;
  c.CurrentSlot = c.DeferredSlot;
  // Cleared once the held image has moved to WorkLine, so a second VTG finds nothing to complete.
  // FixComplete below then ends the device read.
  c.DeferredSlot = -1;
  c.DeferredSince = 0;
  st.core.FixWaitingForVtg = 0;
  st.devices.gps.FixComplete = -1;
  return true;
}

void ReadRmc(Station& st, Sentence& s) {
  ReadGpsTime(st, s);
  const std::string_view status = NextField(st, s);
  s.fix = status == "V" ? "/old RMC" : "/good RMC";
  ReadLatLon(st, s);
  const bool bad_position = s.error;
  const std::string_view speed = NextField(st, s).substr(0, 3);
  const std::string_view course = NextField(st, s).substr(0, 3);
  // A fault in speed or course alone costs only those two: the flag goes back to the position's
  // own result below.
  s.course_speed = s.error && !bad_position ? "NUL/NUL" : CourseSpeed(course, speed);
  if (!s.error) RememberHeading(st, s, course, speed);
  s.error = bad_position;
}

void ReadHdm(Station& st, Sentence& s) {
  const std::string_view heading = NextField(st, s).substr(0, 3);
  if (s.error || !NumberText(heading, 0)) return;
  SetMid(st.table.StationLine[0], 38, Fit(heading, 3));
  st.map.OwnHeading = Val(heading);
}

void ReadAltitudeSentence(Station& st, Sentence& s, bool glb) {
  if (glb) s.cursor += 3;
  const std::string_view value = NextField(st, s);
  const std::string unit = UCase(NextField(st, s));
  if (value.empty() || s.slot < 0) return;
  SetMid(st.table.StationLine[static_cast<size_t>(s.slot)], 63, AltitudeText(value, unit));
}

// The station's row: the waypoint's name for WPL, else the call.
void FindRow(Station& st, Sentence& s, const std::string& call9) {
  s.call = CallKey(call9);
  if (s.type == "WPL") {
    const int n = static_cast<int>(s.line.size());
    // Takes the six characters before a closing "*hh": in a line of length n these are columns n -
    // 8 to n - 3.
    s.call = CallKey(Mid(s.line, n - 8, 6));
  }
  FindStation(st, s.call);
  if (st.core.CurrentSlot < 0) AddStation(st, s.call);
  s.slot = st.core.CurrentSlot;
}

// Call, time and position (its symbol table over the "/"), cut or padded
// to 36; then symbol, course/speed, tag, fix text and altitude.
// Written over image, whose buffer is kept.
void BuildImage(Station& st, const Sentence& s, std::string& image) {
  const bool packet = s.pos > 0;
  image.clear();
  image += s.call;
  image += ' ';
  image += packet ? '/' : '@';
  image += MidView(s.time, 2, 7);
  const size_t position_at = image.size();
  image += s.Position();
  if (s.has_position) image[position_at + 8] = CharAt(s.symbol, 1);
  image.resize(36, ' ');
  image += CharAt(s.symbol, 2);
  const size_t cs_at = image.size();
  image += s.course_speed;
  if (Own(s) && st.tx.Qrt) {
    for (size_t k = 0; k < 3 && 4 + k < s.course_speed.size(); ++k) image[cs_at + 4 + k] = "QRT"[k];
  }
  if (packet) {
    image += "/NMEA*";
  } else {
    image += s.tag;
  }
  image += s.fix;
  image += s.altitude;
  image.resize(StationTable::kLineWidth, ' ');
}

// "Got good GGA fix..." and the like; with no screen to show it on the text
// is not built.
void ShowFixNotice(Station& st, std::string_view what, std::string_view type) {
  if (!st.platform.screen) return;
  std::string text(what);
  text += type;
  text += " fix...";
  ShowNotice(st, text, 10);
}

void ShowOwnSpeed(Station& st, const std::string& image) {
  const double knots = Val(MidView(image, 42, 3));
  if (knots <= 0) return;
  const bool metric = st.map.Metric != 0;
  // 1.151 turns knots into miles an hour and 1.609 those into kilometres: 22 knots show as 25 MPH
  // or 41 KPH.
  const double speed = knots * 1.151 * (metric ? 1.609 : 1);
  ShowNotice(st, NumText(std::round(speed)) + (metric ? " KPH " : " MPH ") + Mid(image, 38, 3) + Chr(248), 14);
}

// A fix read without error becomes the image: committed now, or held for
// its VTG.
bool FileFix(Station& st, const Sentence& s, bool complete) {
  CoreState& c = st.core;
  GpsState& g = st.devices.gps;
  if (g.NmeaLog) LogNmea(st, s.call + s.line);
  if (complete) {
    BuildImage(st, s, c.WorkLine);
    c.CurrentSlot = s.slot;
    g.FixComplete = -1;
  } else {
    // There is one held place. Another station's waiting fix moves to ExtraLine before it is
    // overwritten; an older one of the same station is simply replaced.
    if (c.DeferredSlot >= 0 && c.DeferredSlot != s.slot && c.DeferredSince != 0) {
      c.ExtraLine = c.DeferredLine;
      c.ExtraSlot = c.DeferredSlot;
    }
    BuildImage(st, s, c.DeferredLine);
    c.DeferredSince = c.Now;
    c.DeferredSlot = s.slot;
  }
  ShowFixNotice(st, "Got good ", s.type);
  g.LastGoodFixTime = c.Now;
  if (complete && st.settings.HspMode) {
    SwitchHsp(st, false);
    ShowFixNotice(st, "Got complete ", s.type);
  }
  if (complete && Own(s)) ShowOwnSpeed(st, c.WorkLine);
  return complete;
}

bool OwnModeSkips(const Station& st, const Sentence& s, double mode) {
  // Mode 7 passes over the own RMC, and -7 the own GGA, GLL and VTG; sentences of other stations
  // are read in either mode.
  return Own(s) && st.settings.GpsSentenceMode == mode;
}

// The sentence types in the order they are tested.
bool Dispatch(Station& st, Sentence& s) {
  GpsState& g = st.devices.gps;
  const std::string& t = s.type;
  if (t == "RMZ" || t == "GLB") {
    ReadAltitudeSentence(st, s, t == "GLB");
    return false;
  }
  bool complete = false;
  if ((t == "GGA" || t == "GLL") && !st.core.FixWaitingForVtg && !OwnModeSkips(st, s, -7)) {
    if (t == "GGA") ReadGga(st, s);
    else ReadGll(st, s);
    if (t == "GGA" && g.NmeaLog && !s.error) LogNmea(st, s.call + s.line);
  } else if (t == "VTG" && st.core.FixWaitingForVtg && !OwnModeSkips(st, s, -7)) {
    return ReadVtg(st, s);
  } else if (t == "RMC" && !OwnModeSkips(st, s, 7)) {
    ReadRmc(st, s);
    complete = true;
  } else if (t == "WPL" && g.WaypointInput && !Own(s)) {
    s.fix = "/good WPL";
    s.time = "@" + st.core.UtcStamp;
    ReadLatLon(st, s);
    complete = true;
  } else {
    if (t == "HDM") ReadHdm(st, s);
    return false;
  }
  if (s.error || !s.has_position) return false;
  return FileFix(st, s, complete);
}

}  // namespace

// The "$" and "*" must be left out of body. "AB" gives 41h XOR 42h, so "03".
std::string NmeaChecksum(std::string_view body) {
  unsigned sum = 0;
  for (char ch : body) sum ^= static_cast<unsigned char>(ch);
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", sum & 0xFF);
  return hex;
}

bool NmeaChecksumMatches(std::string_view line, int pos) {
  const size_t star_at = line.find('*', static_cast<size_t>(std::max(pos + 1, 0)));
  if (star_at == std::string_view::npos) return true;
  const int star = static_cast<int>(star_at) + 1;
  // The two characters after the "*", in either case, against the sum in hex.
  const std::string_view given = MidView(line, star + 1, 2);
  if (given.size() != 2) return false;
  unsigned sum = 0;
  for (char ch : MidView(line, pos + 2, star - pos - 2)) sum ^= static_cast<unsigned char>(ch);
  constexpr std::string_view kHex = "0123456789ABCDEF";
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  return upper(given[0]) == kHex[(sum >> 4) & 15] && upper(given[1]) == kHex[sum & 15];
}

std::string GpsSymbol(const Station& st, const std::string& call9, int slot, const std::string& dest) {
  if (slot == 0) {
    const std::string& own = st.table.StationLine[0];
    return std::string(1, CharAt(own, 27)) + CharAt(own, 37);
  }
  std::string symbol = "//";
  const size_t dash_at = call9.find('-');
  const int dash = dash_at == std::string::npos ? 0 : static_cast<int>(dash_at) + 1;
  const int ssid = dash > 0 ? IVal(MidView(call9, dash + 1, 2)) : 0;
  // SSID 9 picks the ninth character, giving "/>".
  if (ssid >= 1 && ssid <= 15) symbol = std::string("/") + CharAt("aUfbYX's><OjRkv", ssid);
  const std::string_view head = MidView(dest, 1, 3);
  const char letter = CharAt(dest, 4);
  if ((head != "GPS" && head != "SYM" && head != "SPC") || letter == ' ') return symbol;
  static const std::string kTable = "B-33,P00,M-24,H08,L32,J74,C00,O-33,A00,N-24,D08,S32,Q74,C00,E00";
  const size_t w_at = kTable.find(letter);
  const int w = w_at == std::string::npos ? 0 : static_cast<int>(w_at) + 1;
  // These characters occur in kTable as separators and offsets, so finding one there does not make
  // it a valid letter.
  if (w == 0 || letter == ',' || letter == '-' || std::isdigit(static_cast<unsigned char>(letter))) return symbol;
  // Each letter in kTable carries an offset for the character after it: "GPSMV" takes 24 from 86,
  // giving 62 and "/>". After C two digits are the code less 32, so "GPSC30" gives the same.
  const int code = letter == 'C' ? IVal(MidView(dest, 5, 2)) + 32 : Asc(MidView(dest, 5, 1)) + IVal(MidView(kTable, w + 1, 3));
  if (code < 33 || code > 126) return symbol;
  // Entries from O onward, past column 30, belong to the other symbol table.
  char table = w > 30 ? '\\' : '/';
  const char overlay = CharAt(dest, 6);
  // After C, column 6 holds the second digit and so cannot be an overlay.
  if (letter != 'C' && overlay != ' ') table = overlay;
  return std::string(1, table) + static_cast<char>(code);
}

bool DecodeNmea(Station& st, const std::string& line, int pos, const std::string& call9) {
  Sentence s(line);
  s.pos = pos;
  s.type = Mid(line, pos + 4, 3);
  if (st.rx.DecodeMark != "LN2:") st.rx.DecodeMark.assign(s.type).push_back(':');
  // The checksum and waypoint tests come before FindRow, which may add a row: a rejected sentence
  // must not create a station.
  if (CharAt(line, pos + 1) != '$' || !NmeaChecksumMatches(line, pos)) return false;
  if (s.type == "WPL" && !st.devices.gps.WaypointInput) return false;
  FindRow(st, s, call9);
  s.symbol = GpsSymbol(st, s.call, s.slot, pos > 0 ? st.rx.DestCall : std::string());
  s.cursor = pos + 1;
  return Dispatch(st, s);
}

void DecodeHeardNmea(Station& st, const std::string& line, int pos, const std::string& call9) {
  if (!DecodeNmea(st, line, pos, call9)) return;
  st.core.PrevLine = st.core.WorkLine;
  st.core.CommitRequest = -1;
}

}  // namespace tavro
