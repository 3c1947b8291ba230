/*
 * Draws one row of the station table on the map screen, or every row in turn. PlotStation builds a
 * short-lived PlotJob, asks Locate whether the position is in view, then lets Run take the row
 * through colour, filter, projection, symbol, vector, label and circles. The steps hand results on
 * through the job's fields, chiefly the colour c_, the screen point p_ and the course and speed,
 * so their order matters. Symbol and Vector also leave their end points in the map state, where a
 * later replay call finds the line it has to erase.
 */
#include "map/plot_station.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "core/station.h"
#include "core/text.h"
#include "map/area_object.h"
#include "map/map_draw.h"
#include "map/map_state.h"
#include "map/plot_rules.h"
#include "map/projection.h"
#include "map/symbol_draw.h"
#include "map/weather_alarm.h"
#include "map/weather_texts.h"

namespace tavro {

namespace {

constexpr double kRadian = 57.3;
constexpr double kFar = 8000;


bool In(char c, std::string_view set) { return c != 0 && set.find(c) != std::string_view::npos; }

// line_ views row_ inside the same object, so a copied job would go on reading the old object's
// buffer. filter_ is a view as well, and the caller's text has to outlive the job.
class PlotJob {
 public:
  PlotJob(Station& st, int mode, int slot, std::string_view filter, int strength, int flags)
      : st_(st), s_(*st.platform.screen), mode_(mode), slot_(slot), filter_(filter),
        strength_(strength), flags_(flags) {
    // The row fitted to 80 columns, kept in the job: Fade may blank a flag.
    FitInto(row_, st.table.StationLine[slot], sizeof row_);
  }

  // Position and view test; true when the station is to be drawn.
  bool Locate();
  void Run();

 private:
  // With flags 2 the colour chosen by StationColour holds to the end; weather, fade, replay and
  // storm colours are all ignored.
  void SetColour(int c) {
    if (flags_ != 2) c_ = c;
  }
  // At a MapScale of 312.5 (range 32), 10 miles come to about 61 pixels.
  double MilesToPixels(double miles) const { return miles * st_.map.MapScale / 51; }
  double Ambiguity() const;
  void ChooseColourAndLabel();
  void WeatherStation();
  void Fade();
  void Replay();
  void PlacePoint();
  void ReadCourseAndSpeed();
  void DeadReckon();
  void LabelFormats();
  bool Perspective3d();
  void Storm();
  void Symbol();
  void Vector();
  void DfLine();
  void Label();
  void Circles();
  void Disk(double x, double y, double radius, int colour);
  ScreenPoint Offset(ScreenPoint p, double bearing, double miles) const;
  // Age of the report in hours, worked out once.
  double Age() {
    if (age_ < 0) age_ = ReportAge(st_, MidView(line_, 11, 8));
    return age_;
  }

  Station& st_;
  Screen& s_;
  int mode_, slot_;
  std::string_view filter_;
  int strength_, flags_;
  char row_[80];
  const std::string_view line_{row_, sizeof row_};
  char table_ = '/', sym_ = ' ';
  std::string code_;
  double lat_ = 0, lon_ = 0;
  double ambiguity_ = 0;
  int c_ = 12;
  std::string label_;
  bool label_on_ = false;
  int label_shift_ = 0;
  ScreenPoint p_;
  double course_ = 0, speed_ = 0;
  std::string phg_;
  bool weather_ = false;
  double age_ = -1;
};

// The answer is in miles, 0 meaning an exact position. The first test that holds wins, and each
// applies only when zoomed in far enough: with columns 21-22 blank the result is 60 at range 200
// but 0 at range 300.
double PlotJob::Ambiguity() const {
  const double range = st_.map.MapRange;
  auto blank = [&](int col, int len) { return MidView(line_, col, len) == std::string_view("  ", len); };
  if (MidView(line_, 24, 2) == "00" && MidView(line_, 34, 2) == "00" && range <= 4) return 1;
  if (blank(25, 1) && range <= 1) return 0.1;
  if (blank(24, 2) && range <= 4) return 1;
  if (blank(22, 1) && range <= 32) return 10;
  if (blank(21, 2) && range <= 256) return 60;
  return 0;
}

bool PlotJob::Locate() {
  LinePosition pos = ParseLinePosition(line_);
  lat_ = pos.lat;
  lon_ = pos.lon;
  code_ = pos.symbol_code;
  table_ = CharAt(code_, 1);
  sym_ = CharAt(code_, 2);
  const double centre_lon = st_.map.MapCenterLon;
  // Brings the longitude to the same side of the 180 degree line as the centre. With the centre at
  // -170, a station at 175 becomes -185, 15 degrees away instead of 345.
  if (lon_ - centre_lon > 270) lon_ -= 360;
  if (lon_ - centre_lon < -270) lon_ += 360;
  // A zero latitude or longitude counts as no position, so a row lying exactly on either zero line
  // is not drawn.
  if (lat_ == 0 || lon_ == 0) return false;
  ambiguity_ = Ambiguity();
  // An area object skips the view test, because its shape may reach into the view while its own
  // point lies outside.
  if (code_ == "\\l") return true;
  const double cos_lat = std::max(std::fabs(std::cos(st_.map.MapCenterLat / 57.296)), 1e-6);
  const double range = st_.map.MapRange;
  // With MapScale at 10000 / range, range / 50 degrees of latitude is 200 pixels from the centre
  // before the vertical scale is applied.
  return std::fabs(centre_lon - lon_) < range / (40 * cos_lat) &&
         std::fabs(st_.map.MapCenterLat - lat_) < range / 50;
}

void PlotJob::ChooseColourAndLabel() {
  // Assigned directly, since SetColour would refuse the colour under flags 2.
  c_ = StationColour(line_, flags_);
  label_ = RTrim(MidView(line_, 1, 9));
  label_on_ = st_.map.CallsOn != 0 && code_ != "/ " && code_ != "\\ " && code_ != "\\.";
}

void PlotJob::WeatherStation() {
  weather_ = sym_ == '_' || sym_ == 'W';
  if (!weather_) return;
  SetColour(In(table_, "WTN") ? 10 : 9);
  if (WeatherAlarmCheck(st_, std::string(line_)) == 12) SetColour(12);
  const int format = st_.map.LabelFormat;
  if (format != 1 && format != 8 && format != 9) return;
  // Switched on even when CallsOn is 0, and before the wind test, so a weather row without wind
  // data shows its call instead.
  label_on_ = true;
  WeatherDisplay w = WeatherTexts(MidView(line_, 37), st_.map.MetricWx != 0);
  if (w.wind.empty()) return;
  const std::string rain = Mid(w.rain, 2);
  if (format == 1) {
    label_ = Mid(line_, 14, 5) + Mid(w.wind, 6, 3) + Mid(w.wind, 10, 2) + "/" + rain;
  } else if (format == 8) {
    label_ = Mid(line_, 14, 5) + w.barometer + "/" + rain;
  } else {
    label_ = RTrim(w.temperature);
    // Rain is left off when its text starts with "#" or reads as zero, so the label is the
    // temperature alone.
    if (CharAt(w.rain, 1) != '#' && rain != "00.00\"") label_ += "/" + rain;
  }
}

void PlotJob::Fade() {
  const double fade = st_.map.FadeMinutes;
  if (fade == 0 || st_.settings.SpaceMode || st_.settings.MeteorScatterMode) return;
  if (In(CharAt(line_, 11), "*+")) return;
  // The age is in hours and the setting in minutes: a setting of 90 fades rows older than 1.5
  // hours.
  if (Age() > fade / 60) {
    SetColour(8);
    // Column 10 is read again through line_ by Label and Circles, so blanking it drops the label
    // in icons mode and the row's own circle in plot mode 0.
    if (CharAt(line_, 10) == 'I') row_[9] = ' ';
  }
}

void PlotJob::Replay() {
  if (mode_ == 0) return;
  // Replaces the faded colour 8 too, so old track points still get their vector and label.
  SetColour(st_.map.DimOn ? 1 : 11);
  // Must run before Symbol, which overwrites the previous symbol position used here.
  s_.Line(st_.map.PrevSymbolX, st_.map.PrevSymbolY, st_.map.PrevVectorX, st_.map.PrevVectorY, 0);
}

void PlotJob::PlacePoint() {
  p_ = {Xval(st_, lon_), Yval(st_, lat_)};
  if (ambiguity_ <= 0) return;
  std::uniform_real_distribution<double> rnd(0.0, 1.0);
  // Each axis moves by at most half of this, so the shifted centre stays within about 0.71 of the
  // radius of the circle Symbol draws for the same ambiguity.
  const double spread = st_.map.MapScale * ambiguity_ / 51;
  p_.x += (rnd(st_.core.Random) - 0.5) * spread;
  p_.y += (rnd(st_.core.Random) - 0.5) * spread;
}

void PlotJob::ReadCourseAndSpeed() {
  const std::string_view ext = MidView(line_, 38, 3);
  const char sep = CharAt(line_, 41);
  const bool extension = ext == "PHG" || ext == "DFS" || ext == "Rng" || ext == "WAR";
  // Such a text takes the place of course and speed, which stay 0; Circles reads its range later.
  if (extension) {
    phg_ = Mid(line_, 38, 7);
    return;
  }
  if (!In(sep, "/@1")) {
    phg_ = "PHG5130";
    return;
  }
  const CourseSpeed cs = RowCourseSpeed(line_);
  course_ = cs.course;
  speed_ = cs.speed;
  phg_ = st_.map.WarMode ? "PHG2210" : "PHG3020";
}

void PlotJob::DeadReckon() {
  if (!st_.settings.DeadReckoning || course_ == 0 || speed_ == 0 || In(sym_, "_Wm") || c_ == 8) return;
  if (code_ == "\\l") return;  // an area's course and speed fields hold its shape
  // Knots times hours: 60 knots and a half-hour-old report give 30 miles. Distances of twice the
  // map range or more are not projected.
  const double d = speed_ * Age();
  if (d <= 0 || d >= 2 * st_.map.MapRange) return;
  GeoPoint ahead = PointAlongBearing(st_, lat_, lon_, course_, d);
  // Adding the difference of two projections to p_, not projecting the new point alone, keeps the
  // random shift from PlacePoint.
  ScreenPoint to{p_.x + Xval(st_, ahead.lon) - Xval(st_, lon_), p_.y + Yval(st_, ahead.lat) - Yval(st_, lat_)};
  // p_ is still in flat coordinates here, so the trail is left out of the perspective view, which
  // transforms p_ only later.
  if (!st_.map.PerspectiveView) {
    s_.Circle(p_.x, p_.y, 3, 15);
    s_.Line(ScreenPixel(p_.x), ScreenPixel(p_.y), ScreenPixel(to.x), ScreenPixel(to.y), 7);
  }
  p_ = to;
  if ((c_ == 15 || c_ == 7) && sym_ != '@') SetColour(11);
}

void PlotJob::LabelFormats() {
  if (st_.map.LabelFormat == 3) {
    label_ = Mid(line_, 38, 7);
    int k = Instr(line_, "/A=");
    // Takes the first three altitude digits as thousands of feet: "/A=012345" adds "/012k'".
    if (k) label_ += "/" + Mid(line_, k + 3, 3) + "k'";
  }
  if (code_ == "\\m") {
    int open = Instr(line_, "{", 38);
    int close = open ? Instr(line_, "}", open + 1) : 0;
    if (open && close) {
      label_ = Mid(line_, open + 1, close - open - 1);
      // Moves the start left by half the text width at 8 pixels a character, so the middle stays
      // put: one character gives -8, three give -16.
      label_shift_ = -(4 * static_cast<int>(label_.size()) + 4);
    }
    if (st_.map.MapRange > 32) label_on_ = false;
  }
  if (code_ == "\\i") label_on_ = false;
}

// False means the row is not drawn at all and Run stops there. Otherwise p_ is replaced by its
// perspective position, which the later steps use.
bool PlotJob::Perspective3d() {
  if (!st_.map.PerspectiveView) return true;
  p_ = Perspective(st_, p_.x, p_.y);
  const double vfac = st_.core.VerticalScale;
  const int k = Instr(line_, "/A=", 38);
  if (k && static_cast<int>(line_.size()) - (k + 2) >= 7) {
    double feet = std::max(Val(MidView(line_, k + 3, 6)) - st_.map.BaseAltitude, 0.0);
    double border = st_.map.BorderRange > 0 ? st_.map.BorderRange : 1;
    // With a border range of 8, 5000 feet above the base altitude gives 146 * vfac, half of the
    // 292 * vfac available. Screen y grows downwards, so the height is subtracted.
    double h = feet / (10000 * border) * 292 * vfac * 8;
    double top = 292 * vfac - h;
    s_.Line(ScreenPixel(p_.x), ScreenPixel(p_.y), ScreenPixel(p_.x), ScreenPixel(top), 7);
    s_.Circle(p_.x, p_.y, 3, 15);
    // The symbol, label and vector now sit at the top of the pole, while x stays at the ground
    // point.
    p_.y = top;
    return true;
  }
  return p_.y >= 238 * vfac;
}

// Bearing 0 points up the screen and 90 to the right; the aspect factor corrects the vertical part
// for the pixel shape.
ScreenPoint PlotJob::Offset(ScreenPoint p, double bearing, double miles) const {
  const double px = MilesToPixels(miles), b = bearing / kRadian;
  return {p.x + std::sin(b) * px, p.y - std::cos(b) * px * s_.DefaultAspect()};
}

void PlotJob::Storm() {
  if (sym_ != '@' || c_ == 8) return;
  static constexpr std::string_view kTypes = "%%%%%%%%TD HCTS";
  // The match position is itself the colour: TD gives 9, HC 12 and TS 14.
  int p = Instr(kTypes, MidView(line_, 46, 2));
  if (p == 0) {
    p = Instr(kTypes, MidView(line_, 38, 2));
    // The type stands where course and speed would be, so those are cleared; the radii then centre
    // on the symbol and Vector draws nothing.
    course_ = speed_ = 0;
  }
  if (p == 0) return;
  SetColour(p);
  // Shifts the radii to the right of the track by as many miles as the speed. At 10 knots a ">060"
  // field gives a circle of 50 miles, reaching 60 miles on the right side and 40 on the left.
  ScreenPoint centre = Offset(p_, course_ + 90, speed_);
  auto radius = [&](char mark, int colour) {
    int k = Instr(line_, std::string_view(&mark, 1), 40);
    if (!k) return;
    double r = MilesToPixels(std::fabs(Val(MidView(line_, k + 1, 3)) - speed_));
    if (r < 1200) s_.Circle(centre.x, centre.y, r, colour);
  };
  radius('>', 12);
  radius('&', 14);
}

void PlotJob::Symbol() {
  if (st_.map.PlotMode == 2) return;
  // Far points come back from Xval and Yval as +-20000 and stop here. Area objects can arrive with
  // such values, since Locate does not test them against the view.
  if (std::fabs(course_) >= kFar || std::fabs(speed_) >= kFar || std::fabs(p_.x) >= kFar ||
      std::fabs(p_.y) >= kFar)
    return;
  const int x = ScreenPixel(p_.x), y = ScreenPixel(p_.y);
  if (st_.map.ReplayDots) {
    DrawSymbol(st_, "//", course_, 0, 0, x, y, c_, "");
  } else if (ambiguity_ > 0) {
    s_.Circle(p_.x, p_.y, MilesToPixels(ambiguity_), c_);
  } else if (code_ == "\\l") {
    AreaObject area = ParseAreaObject(st_, line_, lat_, lon_);
    // The overdraw colour 1 and the faded colour 8 win over the colour held in the area's own
    // fields.
    int colour = c_ == 1 || c_ == 8 ? c_ : area.colour;
    DrawSymbol(st_, code_, course_, area.corner_x, area.corner_y, x, y, colour, area.Kind());
  } else {
    DrawSymbol(st_, code_, course_, 0, 0, x, y, c_, "");
  }
  st_.map.PrevSymbolX = x;
  st_.map.PrevSymbolY = y;
}

void PlotJob::Vector() {
  if (!st_.map.HeadingsOn || course_ == 0 || speed_ < 0 || c_ == 8 || sym_ == ' ' || sym_ == 'l') return;
  // The length grows with the logarithm of the speed: 0 knots gives about 6 pixels and 60 knots
  // about 37. A weather row without wind gets no length.
  const double n = weather_ && speed_ == 0 ? 0 : std::log(speed_ + 2) * 9;
  const double theta = (90 - course_) / kRadian;
  const double cos_lat = std::max(std::fabs(std::cos(st_.map.MapCenterLat / 57.296)), 1e-6);
  const int x = ScreenPixel(p_.x + std::cos(theta) * n / cos_lat);
  const int y = ScreenPixel(p_.y - std::sin(theta) * n * st_.core.VerticalScale);
  s_.Line(ScreenPixel(p_.x), ScreenPixel(p_.y), x, y, c_ == 1 ? 8 : 15);
  st_.map.PrevVectorX = x;
  st_.map.PrevVectorY = y;
}

void PlotJob::DfLine() {
  if (sym_ != '\\' || !st_.map.HeadingsOn) return;
  const double bearing = Val(MidView(line_, 46, 3));
  const int nrq = IVal(MidView(line_, 50, 3));
  if (bearing <= 0 || nrq < 1) return;
  // The tens digit sets the line length and the last digit how solid it is: 385 gives 2^8 = 256
  // miles and a pattern with 10 of its 16 bits set.
  const int r = (nrq % 100) / 10, q = nrq % 10;
  const uint16_t style = q >= 8 ? 0xFFFF : static_cast<uint16_t>((1 << (2 * q)) - 1);
  GeoPoint end = PointAlongBearing(st_, lat_, lon_, bearing, std::pow(2.0, r));
  const double x = p_.x + Xval(st_, end.lon) - Xval(st_, lon_);
  const double y = p_.y + Yval(st_, end.lat) - Yval(st_, lat_);
  s_.Line(ScreenPixel(p_.x), ScreenPixel(p_.y), ScreenPixel(x), ScreenPixel(y), 14, style);
}

void PlotJob::Label() {
  if (c_ == 8 || !label_on_) return;
  if (st_.map.IconsMode && CharAt(line_, 10) == ' ') return;
  const int row_height = st_.core.RowHeight > 0 ? st_.core.RowHeight : 8;
  // Keeps labels off the top edge and the bottom text rows.
  if (p_.y < row_height || p_.y > (st_.core.TextRows - 3) * row_height) return;
  int row = static_cast<int>(std::lround(p_.y / row_height));
  if (table_ != '/' && code_ != "\\m") ++row;
  // Starts the text to the right of the symbol: x 320 without a shift gives column 43.
  int col = static_cast<int>(std::lround((p_.x + label_shift_) / 8)) + 3;
  std::string text = RTrim(label_);
  if (col < 1 || col > 80 || text.empty()) return;
  WriteAt(st_, row, col, text, c_);
}

// The flood fill stops at its own colour, so the outline has to be drawn first, in the colour of
// the fill.
void PlotJob::Disk(double x, double y, double radius, int colour) {
  s_.Circle(x, y, radius, colour);
  s_.Paint(ScreenPixel(x), ScreenPixel(y), colour, colour);
}

void PlotJob::Circles() {
  const int plot_mode = st_.map.PlotMode;
  const bool war = st_.map.WarMode && slot_ >= st_.core.HookedSlot;
  // Outside war mode, plot mode 0 draws a circle only for rows that still carry the "I" flag after
  // Fade.
  if (!war && plot_mode == 0 && CharAt(line_, 10) != 'I') return;
  PhgCircle phg = PhgRange(phg_, plot_mode);
  if (plot_mode == 99) MapPrompt(st_, "PHG Circles shown for MOBILES", 14);
  if (plot_mode == 98) MapPrompt(st_, "Hops shown are # to you.  Add 1 for return.", 14);
  // A directional antenna pushes the circle a third of its range along the beam.
  ScreenPoint centre = phg.directivity > 0 ? Offset(p_, phg.directivity, phg.range / 3) : p_;
  const double r = MilesToPixels(phg.range);
  if (plot_mode == 98) {
    const std::string path = slot_ < static_cast<int>(st_.table.StationPath.size()) ? st_.table.StationPath[slot_] : std::string();
    const int hops = HopCount(path);
    Disk(centre.x, centre.y, r, HopColour(hops));
    const int row_height = st_.core.RowHeight > 0 ? st_.core.RowHeight : 8;
    int col = static_cast<int>(std::lround((p_.x - 16) / 8)) + 3;
    if (p_.y >= row_height && p_.y <= (st_.core.TextRows - 3) * row_height && col >= 1)
      WriteAt(st_, static_cast<int>(std::lround(p_.y / row_height)), col, NumText(hops) + " ", c_);
  } else if (plot_mode == 2) {
    // Each colour takes three characters, so the index runs from 0 to 9; strength 5 reads from
    // character 16 and gives 11.
    SetColour(IVal(Mid(" 8  1  9  7  3 11  5 13  4 12", 3 * strength_ + 1, 3)));
    Disk(centre.x, centre.y, r, c_);
  } else {
    if (!(plot_mode == 3 && phg.df)) s_.Circle(centre.x, centre.y, r, c_);
    if (st_.map.WarMode) s_.Circle(centre.x, centre.y, MilesToPixels(phg.second), 12);
  }
}

// Fade follows the weather colours so that age overrides them, and Replay follows Fade for the
// same reason. Everything up to LabelFormats works on flat coordinates, and Perspective3d converts
// p_ before anything else is drawn at it.
void PlotJob::Run() {
  ChooseColourAndLabel();
  WeatherStation();
  if (sym_ == '#' && table_ != '/') SetColour(10);
  Fade();
  if (!PassesFilter(st_, slot_, code_, filter_)) return;
  Replay();
  PlacePoint();
  ReadCourseAndSpeed();
  DeadReckon();
  LabelFormats();
  if (!Perspective3d()) return;
  Storm();
  Symbol();
  // Set after Symbol, so in slot 0 the own heading turns only the vector and the symbol keeps the
  // course from its row.
  if (slot_ == 0 && !weather_) course_ = st_.map.OwnHeading;
  Vector();
  DfLine();
  Label();
  Circles();
}

}  // namespace

// LastPlotInView is cleared first, so each early return leaves it at 0.
bool PlotStation(Station& st, int mode, int slot, std::string_view filter, int strength, int flags) {
  st.map.LastPlotInView = 0;
  if (!st.platform.screen || slot < 0 || slot >= static_cast<int>(st.table.StationLine.size())) return false;
  PlotJob job(st, mode, slot, filter, strength, flags);
  if (!job.Locate()) return false;
  // Set before the display filter is applied, so a row in view that the filter hides still returns
  // true.
  st.map.LastPlotInView = -1;
  job.Run();
  return true;
}

void PlotAllStations(Station& st) {
  // A local copy keeps the text alive for the views that each PlotJob holds during the loop.
  const std::string filter = st.map.DisplayFilter;
  for (int i = 0; i <= st.table.StationCount; ++i) PlotStation(st, 0, i, filter, 0, 0);
}

}  // namespace tavro
