#include "web/station_track.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "export/gpx_writer.h"
#include "export/tracks.h"
#include "platform/clock.h"

namespace tavro {

namespace {

// The clock's UTC texts ("mm-dd-yyyy", "hh:mm:ss") as an epoch, which
// fills in the month and year of the rows' day stamps; NaN when unreadable.
double UtcEpoch(const Clock& clock) {
  std::tm tm{};
  char end = 0;
  if (std::sscanf(clock.UtcDate().c_str(), "%2d-%2d-%4d%c", &tm.tm_mon, &tm.tm_mday, &tm.tm_year, &end) != 3 ||
      std::sscanf(clock.UtcTime().c_str(), "%2d:%2d:%2d%c", &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &end) != 3)
    return std::nan("");
  tm.tm_mon -= 1;
  tm.tm_year -= 1900;
  return static_cast<double>(timegm(&tm));
}

}  // namespace

std::optional<std::string> StationTrackGpx(Station& st, std::string_view name) {
  const int slot = FindStationFrom(st, CallKey(name), 0);
  if (slot < 0) return std::nullopt;
  const double now = st.platform.clock ? UtcEpoch(*st.platform.clock) : std::nan("");
  TrackSet set({std::string(name)});
  const CoreState& c = st.core;
  const int last = std::min(c.HistoryCount, static_cast<int>(c.HistoryBuffer.size()) - 1);
  for (int i = 1; i <= last; ++i) set.AddRow(c.HistoryBuffer[static_cast<size_t>(i)], now, false);
  // The older rows are in the history files (or were let go): the row
  // itself still gives where the station is.
  if (set.PointCount() == 0) set.AddRow(st.table.StationLine[static_cast<size_t>(slot)], now, false);
  const std::vector<Track> tracks = set.Tracks();
  return GpxText(tracks.empty() ? Track{std::string(name), {}} : tracks.front());
}

}  // namespace tavro
