// The rules that decide how a station row is plotted: its colour, whether
// it passes the display filter, its PHG circle and its hop count.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct Station;

// Base colour of a station row; flags 2 gives colour 1 (drawing over the
// previous symbol).
int StationColour(std::string_view line, int flags = 0);

// Whether the row passes the display filter text ("DoD", "DoW", "obj"...).
bool PassesFilter(const Station& st, int slot, std::string_view code, std::string_view filter);

struct PhgCircle {
  double range = 10;        // miles
  double second = 0;        // the second WAR value
  double directivity = 0;   // degrees, 0 omni
  bool df = false;          // a "DFS" text
};

// Range of the 7-character PHG, DFS, Rng or WAR text in a plot mode.
PhgCircle PhgRange(std::string_view text, int plot_mode);

// Course and speed of a row's extension: columns 38-40 and 42-44 (or
// 46-48 after a "g" in column 45) around a "/", "@" or "1" in column 41,
// a "1" adding 1000 to the speed. None for a PHG, DFS, Rng or WAR text or
// another character in column 41; a "%" in a field reads as 0.
struct CourseSpeed {
  bool given = false;
  double course = 0;  // degrees
  double speed = 0;   // knots
};
CourseSpeed RowCourseSpeed(std::string_view line);

// Hops from the station to us, read from its heard path.
int HopCount(std::string_view path);
// Colour of a hop count (0 hops 12 ... 7 hops 8).
int HopColour(int hops);

}  // namespace tavro
