/*
 * Writes the range at the top left, the hour at the cursor's longitude below it and, in
 * perspective view, a ladder of altitude lines. The hour is worked out from CursorLon, so the
 * cursor's position must be set before ShowMapFrame is called.
 */
#include "map/map_frame.h"

#include <cmath>

#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "map/map_state.h"

namespace tavro {

namespace {

// "###,###": right-aligned in seven places with thousands commas.
std::string Thousands(long v) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  std::string out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    out += digits[static_cast<size_t>(i)];
    // A comma goes where a multiple of three digits is left: 16000 gets it after the second digit.
    if ((n - 1 - i) % 3 == 0 && i != n - 1) out += ',';
  }
  if (v < 0) out = "-" + out;
  return Right(Space(7) + out, 7);
}

void ShowAltitudeScale(Station& st) {
  Screen& s = *st.platform.screen;
  double vfac = st.core.VerticalScale;
  // f converts rows 14 pixels high into rows of the present height, so that figures stay level
  // with their lines: row 21 ends at 21 * 14 = 294, the lowest line.
  double f = vfac * 14 / std::max(1, st.core.RowHeight);
  WriteAt(st, 21, 74, "   000", 15);
  s.FillBox(584, 14, 639, 340, 8);
  WriteAt(st, 3, 74, "ALT(ft)", 15);
  WriteAt(st, static_cast<int>(23 * f), 75, "[ =UP", 15);
  WriteAt(st, static_cast<int>(24 * f), 75, "] =DN", 15);
  for (int k = 0; k <= 4; ++k) {
    int y = static_cast<int>((294 - 56 * k) * vfac);
    s.Line(0, y, Screen::kWidth - 1, y, 7);
    long alt = static_cast<long>(k * st.map.BorderRange * 250);
    WriteAt(st, static_cast<int>((21 - 4 * k) * f), 74, Thousands(alt), 15);
  }
}

}  // namespace

std::string RangeText(const Station& st) {
  double r = st.map.MapRange;
  if (st.map.Metric) {
    double km = r > 4 ? std::floor(r * 1.875048) : r * 2;
    return "KiloM" + Right("  " + Str(km), 4);
  }
  return "Range" + Right("  " + Str(r), 4);
}

std::string ZoneTimeText(const Station& st) {
  // The hour of the cursor's zone, worked in whole hours of a day so that
  // no setting however damaged can make the count run long.
  double h = st.core.LocalHour - std::trunc(st.settings.TimeZone) - std::floor((st.map.CursorLon + 7.5) / 15);
  h = std::isfinite(h) ? std::fmod(h, 24.0) : 0;
  // fmod keeps the sign: hour 3 with TimeZone 0 at longitude 120 gives 3 - 8 = -5, which becomes
  // 19 and shows as 1900.
  if (h < 0) h += 24;
  return "TZ = " + Digits(static_cast<long>(h) * 100L, 4);
}

void ShowZoneTime(Station& st) { WriteAt(st, 4, 2, Fit(ZoneTimeText(st), 12), 14); }

void ShowMapFrame(Station& st) {
  WriteAt(st, 1, 2, RangeText(st), 15);
  st.platform.screen->Box(0, 0, 82, TextRowBottom(st, 1), 12);
  ShowZoneTime(st);
  if (st.map.PerspectiveView) ShowAltitudeScale(st);
}

}  // namespace tavro
