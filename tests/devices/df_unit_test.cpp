/*
 * Runs the direction-finder code from raw port bytes or typed answers to the bearing text in an
 * 80-column station row. The fixture puts one row in slot 0, copies it to WorkLine and opens a
 * fake COM2. Tests then feed bytes, poll with ReadDfUnit and check the row by one-based column:
 * symbol at 37, course and speed at 38, bearing report at 45. Now is set by hand, so expiry needs
 * no waiting.
 */
#include "devices/df_unit.h"

#include <gtest/gtest.h>

#include "core/station_table.h"
#include "core/text.h"
#include "devices/device_state.h"
#include "devices/line_framer.h"
#include "map/map_state.h"
#include "support/fake_platform.h"
#include "support/scripted_answers.h"
#include "tx/tx_state.h"

namespace tavro {
namespace {

class DfTest : public ::testing::Test {
 protected:
  DfTest() {
    st.table.StationLine[0] = Fit("N0CALL-9  @231200z3858.80N/07629.00W>000/000", 80);
    st.core.WorkLine = st.table.StationLine[0];
    st.settings.DevicePortName = "COM2:";
    ts.fake.com[2].Open({});
    st.settings.DeviceRefreshRate = 2;
    st.map.MapRange = 64;
    st.core.Now = ts.fake.clock.Now();
  }
  test::TestStation ts;
  Station& st = ts.st;
};

TEST_F(DfTest, UnitBearingsAveragedIntoTheReport) {
  struct Case {
    int kind;
    std::string bytes;
    std::string report;  // from column 45, right-trimmed; empty: unchanged
  };
  // The digits after the bearing are, for kinds 98 and 99, twice the number of bearings (four give
  // 8, two give 4), then a 6, then the quality: 8 when all agree.
  const Case cases[] = {
      {99, "90\r\n90\r\n90\r\n90\r\n", "/090/868/DSInc DF"},
      // Short lines, each read to its end: the last one counts too.
      {99, "%090\r%090\r%090\r%090\r", "/090/868/DSInc DF"},
      {98, "%090\r\n%090\r\n", "/090/468/DSInc DF"},
      {99, "0\r\n180\r\n", "/090/460/DSInc DF"},  // they cancel: quality 0
      {99, "%0\r%180\r", "/090/460/DSInc DF"},
      {99, "400\r\n500\r\nabc\r\n", ""},           // no usable bearing
      {1, "Dl", "/090/168/NOVADF DF"},             // both mean 90 degrees
      {1, "xyz!", ""},
  };
  for (const Case& c : cases) {
    st.settings.DfUnitKind = c.kind;
    st.core.WorkLine = st.table.StationLine[0];
    // Drains bytes the last case left unread; the reset below drops a half-built line. Either
    // would leak into this case.
    ts.fake.com[2].Read(1000);
    ResetFramer(st.devices.df.framer);
    ts.fake.com[2].Feed(c.bytes);
    ReadDfUnit(st, 2, 0);
    if (c.report.empty()) {
      EXPECT_EQ(st.core.WorkLine, st.table.StationLine[0]) << c.bytes;
    } else {
      EXPECT_EQ(CharAt(st.core.WorkLine, 37), '\\') << c.bytes;
      EXPECT_EQ(RTrim(Mid(st.core.WorkLine, 45)), c.report) << c.bytes;
    }
  }
}

TEST_F(DfTest, ALineStillComingIsFinishedByTheNextPoll) {
  st.settings.DfUnitKind = 99;
  ts.fake.com[2].Feed("%090\r%09");
  ReadDfUnit(st, 2, 0);
  EXPECT_EQ(Mid(st.core.WorkLine, 45, 8), "/090/268");  // one bearing so far
  st.core.WorkLine = st.table.StationLine[0];
  // Completes the held "%09". If the framer had lost it, "0" would count as a bearing of its own
  // and the report would start with /000.
  ts.fake.com[2].Feed("0\r");
  ReadDfUnit(st, 2, 0);
  EXPECT_EQ(Mid(st.core.WorkLine, 45, 8), "/090/268");  // the rest of "%090", not a "0"
}

TEST_F(DfTest, VehicleHeadingIsAddedAndTheReportCanBeDueNow) {
  st.settings.DfUnitKind = 99;
  st.map.OwnHeading = 300;
  st.tx.DeviceTxRate = 20;
  st.tx.PositionDueTime = st.core.Now + 500;
  ts.fake.com[2].Feed("90\r\n90\r\n");
  ReadDfUnit(st, 2, 30);
  // 90 relative to a heading of 300 is 390, which wraps to 030.
  EXPECT_EQ(Mid(st.core.WorkLine, 45, 8), "/030/468");
  EXPECT_EQ(st.tx.PositionDueTime, st.core.Now);
}

TEST_F(DfTest, MovingStationWithGpsOnTheTncFilesTheFixAsItsOwnRow) {
  st.settings.GpsViaTnc = -1;
  std::string record = st.table.StationLine[0];
  SetMid(record, 42, "035");
  EXPECT_TRUE(FormatDfReport(st, 90, 8, 8, "/DSInc DF", record));
  ASSERT_GT(st.core.CurrentSlot, 0);
  EXPECT_EQ(RTrim(st.core.WorkLine), "ALL1      *231200z3858.80N/07629.00W\\000/000/090/868/DSInc DF");
}

TEST_F(DfTest, BearingConversions) {
  struct Case {
    double heading, magvar;
    std::string answer, bearing;
  };
  // 330 plus 45R is 375, wrapped to 015; 10M with a MagVar of -11 is -1, wrapped to 359.
  const Case cases[] = {
      {330, 0, "45R", "015"}, {0, -11, "10M", "359"}, {0, 0, "370", "010"},
      {0, 0, "90", "090"},    {0, 0, "45R", "000"},   {0, 0, "-20", "340"},
  };
  for (const Case& c : cases) {
    st.map.OwnHeading = c.heading;
    st.settings.MagVar = c.magvar;
    EXPECT_EQ(ConvertBearing(st, c.answer), c.bearing) << c.answer;
  }
}

TEST_F(DfTest, ManualReportExpiresAfterTwoHours) {
  test::ScriptedAnswers answers;
  answers.answers = {"45", "6"};
  answers.Install(st);
  std::string record = st.table.StationLine[0];
  EnterDfReport(st, record);
  EXPECT_EQ(RTrim(Mid(record, 37)), "\\000/000/045/966/DFreport");
  EXPECT_EQ(st.devices.df.DfReportTime, st.core.Now);
  st.table.StationLine[0] = record;
  // 7000 s is still within two hours (7200 s); the 300 added below makes 7300 and passes the
  // limit.
  st.core.Now += 7000;
  ExpireDfReport(st);
  EXPECT_EQ(st.table.StationLine[0], record);
  st.core.Now += 300;
  ExpireDfReport(st);
  EXPECT_EQ(RTrim(Mid(st.table.StationLine[0], 38)), "Beam heading canceled after 2 hours");
  EXPECT_EQ(st.devices.df.DfReportTime, 0);
}

TEST_F(DfTest, OmniReportWritesTheSignalStrength) {
  test::ScriptedAnswers answers;
  // A bearing of 0 selects the omni form. The 40 becomes height digit 2, as APRS codes height as
  // 10 feet times a power of two; 5, 3 and 0 pass through.
  answers.answers = {"0", "5", "40", "3", "0"};
  answers.Install(st);
  std::string record = st.table.StationLine[0];
  EnterDfReport(st, record);
  EXPECT_EQ(RTrim(Mid(record, 38)), "DFS5230/       /");
}

TEST_F(DfTest, DfjrLineOnTheTncPortUpdatesTheOwnRow) {
  EXPECT_TRUE(DecodeDfLine(st, "%120/5"));
  EXPECT_EQ(st.core.CurrentSlot, 0);
  // The number after the slash becomes the quality digit, 5. The new row is read from PrevLine,
  // with a commit requested.
  EXPECT_EQ(RTrim(Mid(st.core.PrevLine, 45)), "/120/265/DSInc DF");
  EXPECT_NE(st.core.CommitRequest, 0);
}

}  // namespace
}  // namespace tavro
