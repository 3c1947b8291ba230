/*
 * Estimates how crowded the channel is in two separate ways. ComputeAloha counts stations by
 * distance from the own position and walks outward until enough are inside the circle;
 * ShowChannelLoad turns the packets counted since its last call into a percentage.
 */
#include "ui/aloha.h"

#include <algorithm>
#include <cmath>

#include "console/prompts.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "map/aloha_circle.h"
#include "map/distance.h"
#include "map/map_draw.h"
#include "map/map_state.h"
#include "ui/ui_state.h"

namespace tavro {

namespace {

constexpr double kStatuteMilesPerNautical = 1.1508;

int LoadColour(int load) {
  if (load > 90) return 12;
  if (load > 60) return 14;
  return 10;
}

}  // namespace

std::array<int, 201> AlohaDistanceCounts(const Station& st) {
  std::array<int, 201> counts{};
  const MapState& m = st.map;
  const int last = std::min(st.table.StationCount, static_cast<int>(st.table.StationLine.size()) - 1);
  // Slot 0 is the own station and is left out.
  for (int slot = 1; slot <= last; ++slot) {
    const LinePosition p = ParseLinePosition(st.table.StationLine[static_cast<size_t>(slot)]);
    const bool has = p.lat != 0 || p.lon != 0;
    const DistanceBearing db =
        GreatCircle(m.MapCenterLat, m.MapCenterLon, has ? p.lat : m.MapCenterLat, has ? p.lon : m.MapCenterLon);
    const double miles = db.distance * kStatuteMilesPerNautical;
    // The fraction is cut off: 10 nautical miles are 11.508 statute miles and count in entry 11.
    // Entry 200 stays 0 but must exist, as AlohaRadiusOf reads up to it.
    if (miles < 200) ++counts[static_cast<size_t>(miles)];
  }
  return counts;
}

double AlohaRadiusOf(const std::array<int, 201>& counts, double wanted, double radius) {
  int total = 0;
  // Starting at 1 leaves out entry 0, which holds the stations without a position. With 3 stations
  // at 5 miles, 4 at 12 and 6 wanted, the total passes 6 at 12, the radius returned.
  for (int d = 1; d <= 200; ++d) {
    total += counts[static_cast<size_t>(d)];
    if (counts[static_cast<size_t>(d)] > 0) radius = d;
    if (total > wanted) break;
  }
  return radius;
}

void ComputeAloha(Station& st) {
  double& wanted = st.ui.aux.AlohaUsers;
  AskNumber(st, wanted, "Enter number of stations desired in ALOHA Net");
  // A copy, so the limit below does not change the stored AlohaUsers.
  double asked = wanted;
  if (asked > st.table.StationCount) asked = st.table.StationCount - 1;
  // The centre must move before the count, because AlohaDistanceCounts measures from it.
  st.map.MapCenterLat = st.core.OwnLat;
  st.map.MapCenterLon = st.core.OwnLon;
  double& radius = st.map.AlohaRadius;
  radius = AlohaRadiusOf(AlohaDistanceCounts(st), asked, radius);
  ShowNotice(st, "Your" + Str(asked) + " user ALOHA circle is" + Str(radius) + " miles.", 14);
  DrawAlohaCircles(st, radius);
}


void ShowChannelLoad(Station& st) {
  CoreState& c = st.core;
  const double t = c.Now - c.ChannelLoadTime;
  // Past midnight the time runs backwards: no measurement then.
  if (t > 0 && t < 600) {
    // 31 packets in 100 s give 62.
    const int load = static_cast<int>(std::floor(c.PacketCount * 200.0 / t));
    // The box sits on the prompt rows of the map; a page owns those rows.
    if (load > 30 && !c.Dozing && MapShown(st)) {
      const int row = c.TextRows - 2;
      WriteAt(st, row, 62, " Channel Load" + Str(load) + "%", LoadColour(load));
      FrameRows(st, row, row, 488, Screen::kWidth - 1, LoadColour(load));
    }
  }
  // Restarted on every call, also when nothing was shown, so each measurement covers only the time
  // since the last one.
  c.ChannelLoadTime = c.Now;
  c.PacketCount = 0;
}


}  // namespace tavro
