/*
 * Collects points into one track per name and hands them out sorted by time. index_ maps a name to
 * its place in tracks_, which is only appended to, so the stored positions stay valid.
 */
#include "export/tracks.h"

#include <algorithm>
#include <cmath>

#include "core/text.h"

namespace tavro {

TrackSet::TrackSet(std::vector<std::string> calls) : calls_(std::move(calls)) {
  for (std::string& call : calls_) call = UCase(Trim(call));
}

bool TrackSet::Wanted(const std::string& name) const {
  // Only the comparison ignores case; the track keeps the name as the row spells it.
  return calls_.empty() || std::find(calls_.begin(), calls_.end(), UCase(name)) != calls_.end();
}

bool TrackSet::AddRow(std::string_view row, double reference_epoch, bool heard_now) {
  const std::string name(RTrimView(MidView(row, 1, 9)));
  if (name.empty() || !Wanted(name)) return false;
  TrackPoint point;
  if (!PointFromRow(row, reference_epoch, point) || std::isnan(point.time)) return false;
  // A sender's local time is of an unknown zone: the time heard is better.
  const bool local_stamp = CharAt(row, 18) == '/';
  // Heard at 120075, a stamp of 120060 is that same minute and becomes 120075, which restores the
  // seconds.
  if (heard_now && (local_stamp || point.time == std::floor(reference_epoch / 60) * 60))
    point.time = std::floor(reference_epoch);
  // The size is the index the new track will get; for a known name it is ignored.
  auto [at, added] = index_.try_emplace(name, tracks_.size());
  if (added) tracks_.push_back(Track{name, {}});
  tracks_[at->second].points.push_back(std::move(point));
  ++points_;
  return true;
}

std::vector<Track> TrackSet::Tracks() const {
  // Sorting a copy leaves the collected order alone, so rows can still be added afterwards.
  std::vector<Track> tracks = tracks_;
  for (Track& track : tracks)
    std::stable_sort(track.points.begin(), track.points.end(),
                     [](const TrackPoint& a, const TrackPoint& b) { return a.time < b.time; });
  return tracks;
}

}  // namespace tavro
