/*
 * Builds the payloads the station sends about itself and its objects by cutting them out of
 * fixed-column table rows, and runs the dialogs that fill those rows. A position report first
 * works out the locator, then refreshes the time stamp, formats the text and compares it with the
 * last one sent. The status report reuses the locator left in the Station, so in the grid formats
 * a position report must have been built before it. Building is not read-only: stamps, an expired
 * symbol and the last report are written back.
 */
#include "tx/own_reports.h"

#include <algorithm>
#include <cmath>

#include "console/console_state.h"
#include "console/prompts.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "map/map_state.h"
#include "map/plot_station.h"
#include "tx/port_setup.h"
#include "tx/tx_state.h"

namespace tavro {

namespace {

bool EndsWithWeatherTag(std::string_view record) {
  const std::string tag = Right(RTrim(record), 3);
  return tag == "UII" || tag == "U2k" || tag == "Dvs" || tag == "Max";
}

// Columns 38 to 44 hold course/speed as "CCC/SSS". A "%" in the speed columns means they hold
// something else, and a 'P' in column 38 marks a PHG text, so both give 0.
double OwnSpeed(std::string_view record) {
  double speed = 0;
  if (CharAt(record, 41) == '/' && Instr(Mid(record, 42, 3), "%") == 0) speed = Val(Mid(record, 42, 3));
  if (CharAt(record, 38) == 'P') speed = 0;
  return speed;
}

bool GpsDrivesPosition(const Station& st) {
  const bool gps = st.settings.GpsOnDevicePort || st.settings.GpsViaTnc != 0;
  return gps && st.settings.TncType != 4 && !st.settings.GpsOff;
}

// 9: sent from column 11 with its stored time stamp; 2: a fixed station,
// "=" and a fresh stamp in the record.
int ReportStart(Station& st, std::string& record) {
  // The number returned is also where the position starts in an uncompressed payload: after "@"
  // and seven stamp characters it is column 9, after "=" it is column 2. ReportChanged relies on
  // this.
  if (GpsDrivesPosition(st) || OwnSpeed(record) > 0 || EndsWithWeatherTag(record)) return 9;
  const char symbol = CharAt(record, 37);
  if ((symbol == 'W' || symbol == '_') && Right(RTrim(record), 3) == "ual") return 9;
  SetMid(record, 11, "@" + st.core.UtcStamp, 8);
  return 2;
}

bool HasExtension(std::string_view record) {
  const std::string kind = Mid(record, 38, 3);
  return kind == "PHG" || kind == "DFS" || CharAt(record, 41) == '/';
}

// Digits 0 to 90 become '!' to '{'.
char Base91(double value) { return static_cast<char>(static_cast<int>(value) + 33); }

// Three base-91 digits, highest first, hold values below 91^3 = 753571.
std::string ThreeDigits(double value) {
  std::string out;
  for (int i = 2; i >= 0; --i) {
    const double unit = std::pow(91.0, i);
    out += Base91(std::floor(value / unit));
    value = std::fmod(std::round(value), unit);
  }
  return out;
}

std::string CourseSpeedRange(std::string_view record) {
  if (!HasExtension(record)) return "  !";
  double course = 0, speed = 0;
  if (CharAt(record, 41) == '/') {
    // Quarter degrees keep 360 within one digit (90), and 999 on the speed scale also rounds to
    // 90. Course 88 at speed 36 gives "7P!".
    course = std::clamp(Val(Mid(record, 38, 3)), 0.0, 360.0);
    speed = std::clamp(Val(Mid(record, 42, 3)), 0.0, 999.0);
  }
  if (course + speed > 0)
    return std::string(1, Base91(std::round(course / 4))) + Base91(std::round(std::log(speed + 1) / std::log(1.08))) + "!";
  const double range = PhgRangeMiles(Mid(record, 38, 7));
  // A range of 10 is what PhgRangeMiles returns for text that is not PHG, so it counts as no range
  // here. The smallest PHG range is 2 miles, which makes the logarithm 0 and the digit '!'.
  if (range != 10) return std::string("{") + Base91(std::round(std::log(range / 2) / std::log(1.08))) + "!";
  return "!!!";
}

// An extension takes seven columns and a separator, so the comment then starts at 38 + 8.
int CommentColumn(std::string_view record) { return HasExtension(record) ? 46 : 38; }

}  // namespace

double PhgRangeMiles(std::string_view ext) {
  if (Left(ext, 3) != "PHG") return 10;
  auto digit = [&](int col) { return std::clamp(CharAt(ext, col) - '0', 0, 9); };
  // The floor of 0.8 keeps a zero power digit from giving no range: "PHG0000" comes to 2 miles.
  // "PHG5132" means power 25, height 20 and gain about 2, or about 7.9 miles; the direction digit
  // is not used.
  const double power = std::max(std::pow(digit(4), 2.0), 0.8);
  const double height = 10 * std::pow(2.0, digit(5));
  const double gain = std::pow(10.0, digit(6) / 10.0);
  return std::sqrt(2 * height * std::sqrt(power * gain / 20));
}

std::string CompressPosition(std::string_view record) {
  const LinePosition p = ParseLinePosition(record);
  // Counted south from the pole and, below, east from 180 degrees west. Both scales end at 753480,
  // which still fits ThreeDigits; the "!" after each group is a fourth digit held at zero.
  // Latitude 45 gives 188370 = 22 * 8281 + 68 * 91, written "7e!" and then "!".
  const double y = std::clamp((90 - p.lat) * 4186, 0.0, 180 * 4186.0);
  const double x = std::clamp((180 - p.lon) * 2093, 0.0, 360 * 2093.0);
  std::string block(1, CharAt(record, 27));
  block += ThreeDigits(y) + "!" + ThreeDigits(x) + "!";
  block += CharAt(record, 37);
  block += CourseSpeedRange(record);
  return block + Mid(record, CommentColumn(record));
}

std::string ComputeGridSquare(double lat, double lon_west) {
  const double east = 180 - lon_west;
  const int field_lon = static_cast<int>(std::floor(east / 20));
  const int field_lat = static_cast<int>(std::floor((lat + 90) / 10));
  std::string g;
  g += static_cast<char>(65 + field_lon);
  g += static_cast<char>(65 + field_lat);
  g += static_cast<char>(48 + static_cast<int>(std::floor((east - 20 * field_lon) / 2)));
  g += static_cast<char>(48 + static_cast<int>(std::floor(lat - 10 * std::floor(lat / 10))));
  // A longitude on a square's edge starts the next square at "a".
  const int sub_lon = static_cast<int>(std::floor((60 + (std::floor(lon_west / 2) - lon_west / 2) * 60) / 2.5)) % 24;
  g += static_cast<char>(97 + sub_lon);
  g += static_cast<char>(97 + static_cast<int>(std::floor((lat - std::floor(lat)) * 60 / 2.5)));
  return g;
}

namespace {

std::string FormatPayload(const Station& st, const std::string& record, const std::string& copy, int s) {
  const std::string& grid = st.tx.GridSquare;
  if (st.tx.GridFormat == 99) return RTrim("[" + grid + "]" + Mid(record, 38));
  if (st.tx.GridFormat == -1)
    return RTrim(">" + grid + CharAt(record, 27) + CharAt(record, 37) + " " + Mid(record, 38));
  return RTrim(s == 9 ? Mid(copy, 11) : "=" + Mid(copy, 19));
}

bool ReportChanged(const std::string& now, const std::string& last, int s) {
  // Compares the 19 characters of position and symbols, skips the 7 of the extension, then
  // compares the rest; a new course or PHG alone is no change.
  return Mid(now, s, 19) != Mid(last, s, 19) || Mid(now, s + 26) != Mid(last, s + 26);
}

void RestoreTemporarySymbol(Station& st, std::string& record) {
  if (st.tx.TempSymbolTime == 0 || st.core.Now - st.tx.TempSymbolTime <= 1800) return;
  SetChar(record, 37, '/');
  st.tx.TempSymbolTime = 0;
}

}  // namespace

PositionReport BuildPositionReport(Station& st) {
  std::string& record = st.table.StationLine[0];
  const LinePosition own = ParseLinePosition(record);
  st.tx.GridSquare = ComputeGridSquare(own.lat, own.lon);
  if (Left(st.core.DisplayMode, 3) == " MP") PlotStation(st, 0, 0, st.map.DisplayFilter, 0, 0);
  // Must come before the copy below, because it may write a fresh stamp into the record.
  const int s = ReportStart(st, record);
  std::string copy = record;
  // The first 18 columns stay, so the compressed block starts at column 19 just as the readable
  // position does, and FormatPayload can cut either one.
  if (st.tx.PositionFormat == -1) copy = Left(copy, 18) + CompressPosition(record) + Space(20);
  PositionReport report;
  report.payload = FormatPayload(st, record, copy, s);
  report.position_set = Mid(record, 19, 4) != "0000";
  report.changed = ReportChanged(report.payload, st.tx.LastPositionReport, s);
  // Runs after the payload is made, so this report still carries the temporary symbol and the next
  // one has '/'. The comparison above likewise needs the last report before it is overwritten.
  RestoreTemporarySymbol(st, record);
  st.tx.LastPositionReport = report.payload;
  return report;
}

std::string BuildStatusReport(Station& st) {
  std::string& status = st.table.StatusLines[0];
  // Returns before the "NONE" test, so in these modes the report goes out whatever the text is.
  if (st.settings.SpaceMode || st.tx.GridFormat != 0)
    return RTrim(">" + st.tx.GridSquare + CharAt(st.table.StationLine[0], 37) + " " + Mid(status, 26));
  if (UCase(Mid(status, 26, 4)) == "NONE") return "";
  SetMid(status, 18, ">" + st.core.UtcStamp, 8);
  return RTrim(Mid(status, 18));
}

std::string BuildObjectReport(Station& st, int slot) {
  // Slot 0 is the station itself, not an object.
  if (slot < 1 || slot >= static_cast<int>(st.table.StationLine.size())) return "";
  const std::string& record = st.table.StationLine[static_cast<size_t>(slot)];
  char state = CharAt(record, 11);
  if (state == '+') state = '*';
  std::string body = Mid(record, 12);
  // Only the report is compressed: the table keeps its readable row.
  if (st.tx.PositionFormat == 999) body = Mid(record, 12, 7) + CompressPosition(record);
  return RTrim(";" + Column(record, 1, 9) + state + body);
}

void EnterStatusText(Station& st) {
  std::string text = AskWithDefault(st, "Enter your STATUS text", "");
  // The prompt upper-cases its answer; the text keeps what was typed.
  if (!text.empty() && UCase(st.console.PromptText) == text) text = st.console.PromptText;
  // An empty answer or a locked operator leaves the old status line and its timing alone.
  if (text.empty() || st.settings.OperatorLock) return;
  const std::string call = Column(st.table.StationLine[0], 1, 9);
  st.table.StatusLines[0] = Fit(call + " " + Fit(st.core.LocalStamp, 7) + ">" + st.core.UtcStamp + text, 80);
  st.tx.StatusPeriod = 8;
  // Due at once, so the new text need not wait for the old period to end.
  st.tx.StatusDueTime = st.core.Now;
}

namespace {

// A whole number between lo and hi from any answer, however large.
int ClampedDigit(double value, int lo, int hi) {
  // Clamped while still a double, since converting an out-of-range double to int is undefined.
  return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(lo), static_cast<double>(hi)));
}

double AskValue(Station& st, const std::string& prompt, const std::string& fallback) {
  return Val(AskWithDefault(st, prompt, fallback));
}

}  // namespace

std::string PhgDigits(Station& st, int kind) {
  int first = 0;
  if (kind == 1) {
    first = ClampedDigit(std::sqrt(std::max(0.0, AskValue(st, "XMIT power in watts", "10"))), 0, 9);
  } else {
    first = ClampedDigit(std::fabs(AskValue(st, "Signal strength 0-9 (0 = not heard)", "0")), 0, 9);
  }
  const double feet = AskValue(st, "Height-Above-Average-Terrain in feet", "20");
  // Each digit doubles the height from 10 feet: 20 feet gives 1, 40 gives 2. Below 10 the
  // logarithm is avoided, as it has no value at zero or less.
  const int height = feet >= 10 ? ClampedDigit(std::log2(feet / 10) + 0.5, 0, 9) : 0;
  const double gain_db = AskValue(st, "Antenna GAIN in dB", "3");
  const int gain = gain_db < 1 ? 0 : ClampedDigit(gain_db, 0, 9);
  const double degrees = AskValue(st, "Direction of your best horizon (0=omni, 360=north, etc)", "0");
  // Rounds to the nearest 45 degrees, so 360 gives 8 and 0 stays 0. All the defaults together give
  // "3130".
  const int direction = ClampedDigit(degrees / 45 + 0.5, 0, 9);
  return std::string(1, static_cast<char>('0' + first)) + static_cast<char>('0' + height) +
         static_cast<char>('0' + gain) + static_cast<char>('0' + direction);
}

void EnterPhg(Station& st, int kind, std::string& record) {
  const std::string ext = std::string(kind == 1 ? "PHG" : "DFS") + PhgDigits(st, kind) + "/";
  if (CharAt(record, 37) == 'l') return;
  const std::string tag = Mid(record, 38, 3);
  // Without an extension, eight columns are opened and the comment moves right; an existing one is
  // overwritten in place.
  if (tag != "PHG" && tag != "DFS" && CharAt(record, 41) != '/')
    record = Fit(Left(record, 37) + Space(8) + Mid(record, 38), 80);
  SetMid(record, 38, ext);
}

}  // namespace tavro
