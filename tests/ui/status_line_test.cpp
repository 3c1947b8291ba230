#include "console/screen_rows.h"
#include "core/clock_stamps.h"
#include "core/screen_text.h"
#include "map/cursor.h"
#include "map/map_frame.h"
#include "support/demo_station.h"
#include "tx/status_lines.h"
#include "tx/transmit_display.h"

#include "map/map_state.h"
#include "rx/rx_state.h"
#include "tx/tx_state.h"
#include "ui_fixture.h"

namespace tavro::test {
namespace {

TEST_F(UiTest, ConfigLineDefaults) {
  EXPECT_EQ(ConfigLineText(st),
            "     | TNC | 9600-5  | 20|   |filtrs|30/ 540|BEEP|MYA      |APRS");
}

TEST_F(UiTest, ControlLineDefaults) {
  st.settings.TncPresent = -1;
  st.settings.TransmitEnabled = -1;
  st.rx.AprsOnlyFilter = -1;
  EXPECT_EQ(ControlLineText(st),
            " XMT | log |UP|...|DR| cw |PFL| APRS |   VHF |FADE|VIA WIDE,WIDE               ");
}

TEST_F(UiTest, NoTncForcesXmtOff) {
  st.settings.TncPresent = 0;
  st.settings.TransmitEnabled = -1;
  EXPECT_EQ(Left(ControlLineText(st), 5), " xmt ");
  EXPECT_EQ(st.settings.TransmitEnabled, 0);
}

struct SlotCase {
  const char* name;
  void (*set)(Station&);
  const char* field;  // expected columns 6-11 of the configuration line
};

TEST_F(UiTest, DeviceSlotShowsTheLastApplicableCondition) {
  const SlotCase cases[] = {
      {"kantronics", [](Station& s) { s.settings.TncType = 3; }, "| KAN "},
      {"pico", [](Station& s) { s.settings.TncType = 9; }, "| PAC "},
      {"davis", [](Station& s) { s.settings.WxStationKind = -4; }, "| dvs "},
      {"wx over aea", [](Station& s) { s.settings.TncType = -1, s.settings.WxStationKind = 2; }, "| wx  "},
      {"gps over davis", [](Station& s) { s.settings.WxStationKind = -4, s.settings.GpsOnDevicePort = -1; }, "| gps "},
      {"my$", [](Station& s) { s.settings.GpsViaTnc = 99; }, "| my$ "},
      {"off beats all", [](Station& s) { s.settings.ModemMode = -1, s.settings.GpsOff = -1; }, "| OFF "},
  };
  for (const SlotCase& c : cases) {
    TestStation fresh;
    c.set(fresh.st);
    EXPECT_EQ(Mid(ConfigLineText(fresh.st), 6, 6), c.field) << c.name;
  }
}

TEST_F(UiTest, SpeedAndFilterSlotsAreReplacedByLaterConditions) {
  st.settings.DstFlag = -1;
  EXPECT_EQ(Mid(ConfigLineText(st), 12, 10), "| 9600-5D ");
  st.settings.ScreenSaverEnabled = -1;
  st.settings.OperatorLock = -1;
  EXPECT_EQ(Mid(ConfigLineText(st), 12, 10), "| LOCKED  ");
  st.settings.JunkFilter = -1;
  EXPECT_NE(ConfigLineText(st).find("| JUNK "), std::string::npos);
  st.settings.IgnoreUnplotted = -1;
  EXPECT_NE(ConfigLineText(st).find("|Ignore"), std::string::npos);
  st.settings.LogWxAll = -1;
  EXPECT_EQ(Mid(ConfigLineText(st), 22, 5), "|LogW");
}

TEST_F(UiTest, ZipLanReplacesThePath) {
  st.tx.ZipLanMode = -1;
  EXPECT_EQ(Right(ControlLineText(st), 29), "|ON ZIPLAN                   ");
}

TEST_F(UiTest, ControlLineModeSlot) {
  st.rx.AprsOnlyFilter = -1;
  st.settings.SpecialMode = -1;
  EXPECT_NE(ControlLineText(st).find("|*SPCL*"), std::string::npos);
  st.settings.SpaceMode = -1;
  EXPECT_NE(ControlLineText(st).find("| OTHR "), std::string::npos);
  st.map.WarMode = -1;
  EXPECT_NE(ControlLineText(st).find("| WAR! "), std::string::npos);
}

TEST_F(UiTest, StatusLinesAreDrawnAboveTheBottomRow) {
  ShowStatusLines(st);
  EXPECT_EQ(Left(Row(41), 11), "     | TNC ");
  EXPECT_EQ(Left(Row(42), 5), " xmt ");
}

TEST_F(UiTest, MapFrameRangeAndZoneTime) {
  st.map.MapRange = 64;
  EXPECT_EQ(RangeText(st), "Range  64");
  st.map.Metric = -1;
  EXPECT_EQ(RangeText(st), "KiloM 120");
  st.map.MapRange = 2;
  EXPECT_EQ(RangeText(st), "KiloM   4");
  st.core.LocalHour = 12;
  st.settings.TimeZone = -5;
  st.map.CursorLon = 76.5;  // zone 5 west
  EXPECT_EQ(ZoneTimeText(st), "TZ = 1200");
  st.map.CursorLon = -120;  // zone 8 east: the next morning
  EXPECT_EQ(ZoneTimeText(st), "TZ = 0100");
  for (double far : {1e300, -1e308, 1e12}) {  // damaged numbers end at once, in range
    st.map.CursorLon = far;
    const std::string text = ZoneTimeText(st);
    EXPECT_EQ(Left(text, 5), "TZ = ") << far;
    EXPECT_LT(Val(Mid(text, 6)), 2400) << far;
  }
  st.map.CursorLon = -120;
  st.core.DisplayMode = " MP";
  ShowMapFrame(st);
  EXPECT_EQ(Mid(Row(1), 2, 9), "KiloM   4");
  EXPECT_EQ(Mid(Row(4), 2, 9), "TZ = 0100");
}

// The clock ends next to the status box, whole, with or without its "z";
// it is there with no TNC, when the box has no countdowns to show.
TEST_F(UiTest, ClockShowsTheWholeTimeBesideTheStatusBox) {
  st.core.DisplayMode = " MP";
  t.fake.clock.SetLocal(2026, 12, 25, 17 * 3600 + 57 * 60);
  st.settings.TncPresent = -1;
  st.settings.TransmitEnabled = -1;
  st.settings.ClockIsUtc = -1;
  ShowTransmitStatus(st, std::nullopt);
  EXPECT_EQ(Mid(Row(1), 55, 11), "17:57zToGo:");
  st.settings.ClockIsUtc = 0;
  ShowTransmitStatus(st, std::nullopt);
  EXPECT_EQ(Mid(Row(1), 55, 11), " 17:57ToGo:");
  t.fake.screen.Cls();
  st.settings.TncPresent = 0;
  ShowTransmitStatus(st, std::nullopt);
  EXPECT_EQ(Mid(Row(1), 55, 26), " 17:57" + std::string(20, ' '));
}

// A notice longer than its field wraps at blanks in the field's columns:
// the clock and the status box beside it keep their text, and the next,
// shorter notice clears the rows the long one took.
TEST_F(UiTest, LongNoticeWrapsInsideItsField) {
  st.core.DisplayMode = " MP";
  WriteAt(st, 1, 55, "17:57zCFIG860.APZNotFnd", 14);
  ShowNotice(st, " **|  Packet Processing is SUSPENDED while YELLOW-boxed PROMPTS are visible |**", 12);
  EXPECT_EQ(Mid(Row(1), 12, 43), Fit(" **|  Packet Processing is SUSPENDED while", 43));
  EXPECT_EQ(Mid(Row(2), 12, 43), Fit("YELLOW-boxed PROMPTS are visible |**", 43));
  EXPECT_EQ(Mid(Row(1), 55, 23), "17:57zCFIG860.APZNotFnd");
  EXPECT_EQ(Notice(), " **|  Packet Processing is SUSPENDED while YELLOW-boxed PROMPTS are visible |**");
  ShowNotice(st, std::string(100, 'x'), 12);  // no blank: cut at the field's edge, three rows at most
  EXPECT_EQ(Mid(Row(3), 12, 43), Fit(std::string(14, 'x'), 43));
  ShowNotice(st, " Saving Config", 14);
  EXPECT_EQ(Mid(Row(1), 12, 43), Fit(" Saving Config", 43));
  EXPECT_EQ(Mid(Row(2), 12, 43), std::string(43, ' '));
  EXPECT_EQ(Mid(Row(3), 12, 43), std::string(43, ' '));
  EXPECT_EQ(Mid(Row(1), 55, 6), "17:57z");
}

// The zone time at the cursor: 17 UTC is 1200 at 76.5 W on an Eastern
// station, and moves with the cursor.
TEST_F(UiTest, ZoneTimeFollowsTheCursor) {
  st.core.DisplayMode = " MP";
  st.settings.TimeZone = -5;
  t.fake.clock.SetLocal(2026, 12, 25, 17 * 3600 + 5 * 60);
  UpdateClock(st);
  st.map.MapCenterLat = 38.98;
  st.map.MapCenterLon = 76.48;
  const struct {
    double lon;
    const char* shown;
  } cases[] = {{76.5, "TZ = 1200"}, {0, "TZ = 1700"}, {120, "TZ = 0900"}, {-150, "TZ = 0300"}};
  for (const auto& c : cases) {
    SetCursor(st, 38.98, c.lon);
    EXPECT_EQ(Mid(Row(4), 2, 9), c.shown) << c.lon;
  }
}

// A whole map drawing puts the cursor on the map centre before the frame
// shows the zone time there.
TEST(MapZoneTime, DrawnForTheCursorOnTheNewMap) {
  DemoStation ws;
  ws.ts.fake.clock.SetLocal(2026, 12, 25, 17 * 3600 + 5 * 60);
  ws.StartUp();
  ws.RunFor(1);
  ASSERT_EQ(Left(ws.st.core.DisplayMode, 3), " MP");
  ASSERT_NEAR(ws.st.map.CursorLon, 76.5, 7.5);  // the demo's centre, zone 5 west
  ASSERT_DOUBLE_EQ(ws.st.settings.TimeZone, -5);
  EXPECT_EQ(Mid(ws.ts.fake.screen.TextRow(4), 2, 9), "TZ = 1200");
}

TEST_F(UiTest, FieldsAreSuppressedOnFullScreenPages) {
  st.core.DisplayMode = "POS";
  ShowStatusBox(st, "Sending to TNC ", 14);
  EXPECT_EQ(Mid(Row(1), 61, 20), std::string(20, ' '));
  st.core.DisplayMode = " MP";
  ShowStatusBox(st, "Sending to TNC ", 14);
  EXPECT_EQ(Mid(Row(1), 61, 20), "Sending to TNC      ");
}

}  // namespace
}  // namespace tavro::test
