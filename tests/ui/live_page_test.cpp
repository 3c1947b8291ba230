// A page keeps itself current while packets arrive through the main loop.
#include "station/main_loop.h"
#include "ui/dispatch.h"
#include "ui_fixture.h"

namespace tavro::test {
namespace {

TEST_F(UiTest, PositionPageRowFollowsAReceivedPacket) {
  st.settings.TncPresent = -1;
  t.fake.com[1].Open(SerialSettings{});
  AddStations(2);
  st.table.StationLine[2] = Fit("N0CALL    @231200z3859.00N/07629.00W>", 80);
  keys.Type("P");
  MainLoopPass(st);
  ASSERT_EQ(st.core.DisplayMode, "POS");
  t.fake.com[1].Feed("N0CALL>APRS,WIDE2-1:!3901.00N/07630.00W>moving on\r");
  for (int i = 0; i < 3; ++i) {
    t.fake.clock.Advance(1.1);
    MainLoopPass(st);
  }
  EXPECT_NE(Row(8).find("3901.00N/07630.00W>moving on"), std::string::npos) << Row(8);
  EXPECT_EQ(st.core.DisplayMode, "POS");
}

}  // namespace
}  // namespace tavro::test
