// A whole station on the fake platform: start-up, the loop, and a
// packet from the TNC that reaches the station table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/demo.h"
#include "core/station_table.h"
#include "core/text.h"
#include "station/main_loop.h"
#include "station/start_up.h"
#include "support/demo_station.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

TEST(StationScenario, HeardPacketReachesTheTableAndTheLoopKeepsTicking) {
  test::TestStation ts;
  Station& st = ts.st;
  test::CopyDataTree(ts.fake.files);
  ts.fake.files.files["CFIG860.APZ"] = DemoConfigText();
  int ticks = 0;  // each housekeeping tick sets the time of the next
  ts.fake.host.on_idle = [&, last = -1.0]() mutable {
    if (st.core.NextTickTime != last) ++ticks, last = st.core.NextTickTime;
  };
  StartUp(st);
  ASSERT_EQ(Left(st.table.StationLine[0], 6), "Q3DEMO");
  ts.fake.com[1].Feed("Q3ABC>APRS,WIDE1-1:!3858.80N/07629.00W-hello\r");
  const double end = ts.fake.clock.Monotonic() + 30;
  MainLoop(st, [&] { return ts.fake.clock.Monotonic() >= end; });
  FindStation(st, "Q3ABC");
  ASSERT_GT(st.core.CurrentSlot, 0);
  EXPECT_EQ(Mid(st.table.StationLine[static_cast<size_t>(st.core.CurrentSlot)], 19, 8), "3858.80N");
  EXPECT_GE(ticks, 5);
  EXPECT_EQ(st.core.ErrorsResumed, 0);
}

}  // namespace
}  // namespace tavro
