/*
 * Turns a Maidenhead locator in a received line into a station row. DecodeGridSquare decides from
 * the packet type, a CQ path or the operating mode whether to look and at which column;
 * ParseGridSquare converts the characters there and shifts the result by the sender's call. An
 * empty position means no usable locator and leaves the pending row as it was; otherwise the new
 * row goes into PrevLine and a commit is requested.
 */
#include "rx/grid_square.h"

#include <cmath>

#include "core/cw.h"
#include "core/position_text.h"
#include "core/station.h"
#include "core/text.h"
#include "rx/payload.h"
#include "rx/rx_state.h"

namespace tavro {

namespace {

int Code(char c) { return static_cast<unsigned char>(c); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A meteor-scatter report ends "^" + heading + power characters.
std::string MeteorScatterComment(std::string_view line) {
  int n = static_cast<int>(line.size());
  int h = Code(CharAt(line, n - 1)) - 48;
  // Letters carry on after the digits: "A" is 65 - 48 = 17, less 7 gives 10, a heading of 100.
  if (h > 16) h -= 7;
  int w = Code(CharAt(line, n)) - 48;
  int heading = h >= 1 && h <= 36 ? h * 10 : 0;
  int watts = w >= 1 && w <= 9 ? w * w * 100 : 0;
  std::string comment = "G";
  comment += Digits(heading, 3);
  comment += '/';
  comment += Digits(watts, 3);
  comment += " watts Meteor Scatter!";
  return comment;
}

// Four-character locators blank the units of minutes and the hundredths,
// six-character ones the hundredths.
std::string AmbiguousPosition(double lat, double lon, bool four) {
  std::string lat_text = LatitudeText(lat);
  std::string lon_text = LongitudeText(lon);
  if (four) {
    SetMid(lat_text, 4, " .  ");
    SetMid(lon_text, 5, " .  ");
  } else {
    SetMid(lat_text, 6, "  ");
    SetMid(lon_text, 7, "  ");
  }
  return lat_text + "/" + lon_text;
}

}  // namespace

GridSquare ParseGridSquare(Station& st, std::string_view line, int q, std::string_view source_call) {
  std::string t = "[JJ55LL]";
  SetMid(t, 1, UCase(Mid(line, q + 1, 8)));
  // West counts as positive. JJ55 gives 1480 - 20 * 74 - 2 * 5 = -10, ten degrees east, and 740 -
  // 740 + 5 = 5 north.
  double lon = 1480 - 20.0 * Code(CharAt(t, 2));
  double lat = 10.0 * Code(CharAt(t, 3)) - 740;
  char d4 = CharAt(t, 4), d5 = CharAt(t, 5);
  if (!IsDigit(d4) || !IsDigit(d5)) return {"", "c"};
  lon -= 2 * (d4 - '0');
  lat += d5 - '0';
  // With a letter fourth and a digit second in the call, the shifts below stay within the square:
  // at most 25/27 of its 2 degrees of longitude and 9/44 of its 1 degree of latitude.
  double a = Code(CharAt(source_call, 4)) - 65;
  double b = Code(CharAt(source_call, 2)) - 48;
  bool four = CharAt(t, 6) == ']' || CharAt(t, 6) == ' ';
  std::string comment;
  if (four) {
    lon -= a / 27;
    lat += b / 44;
    comment = 'q';
    comment += Mid(line, q + 7);
  } else {
    if (Mid(t, 6, 2) < "AA") return {"", "c"};
    lon -= (5.0 * Code(CharAt(t, 6)) - 325) / 60 + 0.005;
    lat += (Code(CharAt(t, 7)) - 65) * 2.5 / 60 + 0.005;
    lon -= a / 600;
    lat += b / 1300;
    bool meteor = CharAt(line, static_cast<int>(line.size()) - 2) == '^';
    if (meteor) {
      comment = MeteorScatterComment(line);
    } else {
      comment = 'G';
      comment += Mid(line, q + 9);
    }
  }
  // Field letters are not checked earlier; a "Z" in the first place gives 1480 - 1800 = -320 and
  // is refused here.
  if (!(std::fabs(lat) < 90 && std::fabs(lon) < 180)) return {"", "c"};
  if (st.settings.CwAnnounce) SendCw(st, Mid(t, 2, 4));
  return {AmbiguousPosition(lat, lon, four), comment + std::string(36, '.')};
}

namespace {

char PayloadChar(const RxState& rx, int k) { return CharAt(rx.Line, rx.PayloadStart + k); }

bool IsCqWithPath(const RxState& rx) { return RTrim(rx.DestCall) == "CQ" && rx.CqPathPos > 0; }

bool GridSquareWanted(const Station& st) {
  const RxState& rx = st.rx;
  return rx.DataType == '[' || rx.DataType == ']' || rx.DataType == '>' || IsCqWithPath(rx) ||
         st.settings.SpaceMode || st.settings.MeteorScatterMode;
}

}  // namespace

void DecodeGridSquare(Station& st) {
  if (!GridSquareWanted(st)) return;
  RxState& rx = st.rx;
  bool space = st.settings.SpaceMode || st.settings.MeteorScatterMode;
  bool cq = IsCqWithPath(rx);
  bool g = Mid(rx.Line, rx.PayloadStart + 8, 2) == "] " || PayloadChar(rx, 6) == ']';
  // The blank must be there: a short status is no locator.
  bool status_form = rx.DataType == '>' && !g && Mid(rx.Line, rx.PayloadStart + 10, 1) == " ";
  if (Mid(rx.Line, rx.PayloadStart + 2, 2) < "AA") g = false;
  int o = rx.DataType == ']' && PayloadChar(rx, 3) == '[' ? 3 : 0;

  int q = rx.PayloadStart;
  if (o != 0 || space) {
    // The locator is now read from the destination, which starts at SourceEnd + 2, just where
    // ParseGridSquare expects the first letter.
    q = rx.SourceEnd;
    g = true;
  }
  if (cq) q = rx.CqPathPos;
  if (!g && !status_form && !cq) return;

  GridSquare grid = ParseGridSquare(st, rx.Line, q, rx.SourceCall);
  if (grid.position.empty()) return;
  char symbol = cq ? 'G' : CharAt(rx.Line, q + 8);
  if (symbol == ' ') symbol = '/';
  if (status_form) {
    // In ">JJ55LL/> " the table and symbol follow the locator, at payload positions 8 and 9;
    // position column 9 is the "/" between latitude and longitude.
    SetChar(grid.position, 9, PayloadChar(rx, 8));
    symbol = PayloadChar(rx, 9);
  }
  std::string image = CallKey(rx.SourceCall) + " /" + st.core.UtcStamp + grid.position;
  image += symbol;
  image += Mid(rx.Line, rx.PayloadStart + 1 + o, 43);
  // The position ends at column 36, the symbol takes 37 and 43 payload characters fill the row to
  // 80.
  st.core.PrevLine = Fit(image, 80);
  if (o != 0) SetChar(st.core.PrevLine, 37, PayloadChar(rx, 2));
  st.core.CommitRequest = -1;
  rx.StatusChanged = 0;
  rx.DecodeMark = "GdSq";
}

}  // namespace tavro
