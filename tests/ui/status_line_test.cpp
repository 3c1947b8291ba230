#include "console/screen_rows.h"
#include "map/map_frame.h"
#include "tx/status_lines.h"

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
