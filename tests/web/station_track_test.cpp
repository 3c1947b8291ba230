// One station's track as the web view serves it: the positions heard and
// still held, in order, and the table's row once they went to a file.
#include "web/station_track.h"

#include <gtest/gtest.h>

#include <regex>

#include "core/clock_stamps.h"
#include "core/station.h"
#include "core/text.h"
#include "station/receive_line.h"
#include "support/fake_platform.h"

namespace tavro::test {
namespace {

struct Point {
  double lat, lon;
  std::string time;
};

std::vector<Point> Points(const std::string& gpx) {
  static const std::regex point(R"re(<trkpt lat="([-0-9.]+)" lon="([-0-9.]+)">[\s\S]*?<time>([^<]+)</time>)re");
  std::vector<Point> points;
  for (std::sregex_iterator it(gpx.begin(), gpx.end(), point), end; it != end; ++it)
    points.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
  return points;
}

class StationTrack : public ::testing::Test {
 protected:
  StationTrack() {
    t.fake.clock.SetLocal(2026, 12, 23, 12 * 3600);
    st.table.StationLine[0] = Fit("OWN-1     @231200z3900.00N/07700.00W/PHG5230", 80);
  }
  void Hear(const std::string& line) {
    t.fake.clock.Advance(60);
    st.core.Now = t.fake.clock.Now();  // as the loop's tick keeps the time and the rows' stamps
    UpdateClock(st);
    ReceiveTncLine(st, line);
  }
  TestStation t;
  Station& st = t.st;
};

TEST_F(StationTrack, PositionsHeldInOrderThenTheRowAlone) {
  Hear("Q3SAIL-8>APRS:=3858.17N/07628.17WY142/006/Sailing the bay");
  Hear("Q3BBB>APRS:=3859.40N/07630.10W-PHG2360/Peer station");
  Hear("Q3SAIL-8>APRS:=3859.00N/07627.50WY090/005/Further on");
  Hear("Q3SAIL-8>APRS:=3859.50N/07627.00WY045/004/Nearly there");

  const std::optional<std::string> gpx = StationTrackGpx(st, "Q3SAIL-8");
  ASSERT_TRUE(gpx);
  const std::vector<Point> points = Points(*gpx);
  ASSERT_EQ(points.size(), 3u) << *gpx;
  const double want[][2] = {{38.9695, -76.4695}, {38.983333, -76.458333}, {38.991667, -76.45}};
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(points[i].lat, want[i][0], 1e-5) << i;
    EXPECT_NEAR(points[i].lon, want[i][1], 1e-5) << i;
  }
  EXPECT_LT(points[0].time, points[2].time);
  EXPECT_EQ(points[2].time.substr(0, 11), "2026-12-23T");
  EXPECT_NE(gpx->find("<name>Q3SAIL-8</name>"), std::string::npos);

  // Written to a history file: the row still says where the station is.
  st.core.HistoryCount = 0;
  const std::vector<Point> last = Points(*StationTrackGpx(st, "Q3SAIL-8"));
  ASSERT_EQ(last.size(), 1u);
  EXPECT_NEAR(last[0].lat, 38.991667, 1e-5);

  EXPECT_FALSE(StationTrackGpx(st, "Q3NONE"));
  EXPECT_FALSE(StationTrackGpx(st, "Q3SAIL"));  // the SSID is part of the call
}

}  // namespace
}  // namespace tavro::test
