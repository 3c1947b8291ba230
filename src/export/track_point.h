// One point of a station's track, read from a station row image (the
// 80-column form the station table, the history files and the backups
// hold): the position, the time, course, speed and altitude where the row
// says them, the symbol and the comment.
#pragma once

#include <limits>
#include <string>
#include <string_view>

namespace tavro {

constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

struct TrackPoint {
  double time = kUnknown;  // UTC, seconds since 1970
  double lat = 0;          // degrees, north positive
  double lon = 0;          // degrees, east positive
  double course = kUnknown;       // degrees true, 0..359
  double speed_knots = kUnknown;
  double altitude_ft = kUnknown;
  std::string symbol;   // table + symbol, two characters
  std::string comment;  // trailing blanks removed
};

// The UTC time of a row's 7-character stamp (columns 12-18: DDHHMM + "z",
// HHMMSS + "h", or DDHHMM + "/" in the sender's local time, taken as UTC):
// the latest such time no more than 12 hours after reference_epoch, which
// fills in the month and year. NaN when the stamp is not one of these.
double StampTime(std::string_view stamp, double reference_epoch);

// Course, speed and altitude of a row's comment: "ccc/sss" at its start
// (not for a weather station, whose field is the wind) and "/A=" + feet
// anywhere. Left unknown when absent.
void ReadMotion(std::string_view comment, char symbol, TrackPoint& point);

// The point of a row image; false when the row has no position (0/0 is a
// station heard without one). The time is NaN when the stamp is unreadable.
bool PointFromRow(std::string_view row, double reference_epoch, TrackPoint& point);

// A line of a history file ("TK...HST") or a "p," line of a backup as the
// station row image it holds; false for any other line.
bool StationRowOfLine(std::string_view line, std::string& row);

// Whether the line is a row of a monitor log ("BL...LOG": the call padded
// to 9, a blank, the local stamp DDHHMM, then the text; an own message
// starts ">" + addressee). Such rows carry texts, not positions.
bool MonitorLogRow(std::string_view line);

// "YYYY-MM-DDTHH:MM:SSZ".
std::string IsoTime(double epoch);

}  // namespace tavro
