// Tracks of stations and objects built from station row images, one track
// per call or object name, for the GPX and KML writers.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "export/track_point.h"

namespace tavro {

struct Track {
  std::string name;  // call or object name, trailing blanks removed
  std::vector<TrackPoint> points;
};

class TrackSet {
 public:
  // Only these calls (upper case, exact, SSID included); none: every one.
  explicit TrackSet(std::vector<std::string> calls = {});

  // The point of a row image. When heard_now, the row is the one a packet
  // heard at reference_epoch just stored: a stamp of that minute, or one
  // in the sender's local time, gives way to the time heard. False when the row gives no
  // point or its call is not wanted.
  bool AddRow(std::string_view row, double reference_epoch, bool heard_now);

  // The tracks in the order their stations were first seen, each with its
  // points in time order (points of the same time in the order added).
  std::vector<Track> Tracks() const;
  size_t PointCount() const { return points_; }

 private:
  bool Wanted(const std::string& name) const;

  std::vector<std::string> calls_;
  std::vector<Track> tracks_;
  std::unordered_map<std::string, size_t> index_;
  size_t points_ = 0;
};

}  // namespace tavro
