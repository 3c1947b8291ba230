#include "rx/payload.h"

#include <string>
#include <vector>

#include "payload_fixture.h"
#include "rx/compressed_position.h"
#include "rx/rx_state.h"

namespace tavro::test {
namespace {

using PositionReport = PayloadTest;

struct ImageCase {
  const char* line;
  const char* image;  // columns 1.. of the committed image (rest blank)
};

TEST_F(PositionReport, RewritesEveryUncompressedFormIntoTheImage) {
  const std::vector<ImageCase> cases = {
      // No time in the packet: the current UTC stamp is put in.
      {"N0CALL>APRS,WIDE2-1:!4903.50N/07201.75W-Test 001234", "N0CALL    !211015z4903.50N/07201.75W-Test 001234"},
      {"N0CALL>APRS:=4903.50N/07201.75W>088/036/A=001234", "N0CALL    =211015z4903.50N/07201.75W>088/036/A=001234"},
      // Time stamps of every kind are kept as sent.
      {"N0CALL>APRS:@092345/4903.50N/07201.75W>Local", "N0CALL    @092345/4903.50N/07201.75W>Local"},
      {"N0CALL>APRS:/092345z4903.50S\\07201.75E#Digi", "N0CALL    /092345z4903.50S\\07201.75E#Digi"},
      {"N0CALL>APRS:@234517h4903.50n/07201.75w>Seconds", "N0CALL    @234517h4903.50n/07201.75w>Seconds"},
      // Ambiguity blanks stay in the text.
      {"N0CALL>APRS:!4903.  N/07201.  W-", "N0CALL    !211015z4903.  N/07201.  W-"},
      // A beacon text with the position after a name.
      {"N0CALL>BEACON:My Shack !4903.50N/07201.75W-Test 001234", "N0CALL    !211015z4903.50N/07201.75W-Test 001234"},
      // Overlay digit as the table character.
      {"N0CALL>APRS:!4903.50N507201.75W#PHG5132", "N0CALL    !211015z4903.50N507201.75W#PHG5132"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Receive(c.line);
    DecodePosition(st);
    EXPECT_EQ(st.core.PrevLine, Fit(c.image, 80));
    EXPECT_EQ(st.core.CommitRequest, -1);
    EXPECT_EQ(st.rx.DecodeMark, "Pos:");
    EXPECT_EQ(st.rx.StatusChanged, 0) << "a position does not replace the status line";
    EXPECT_EQ(st.core.CurrentSlot, SlotOf("N0CALL"));
  }
}

TEST_F(PositionReport, BeaconPositionIsLookedForOnlyInTheFirst40Characters) {
  std::string position = "!4903.50N/07201.75W-";
  Receive("N0CALL>BEACON:" + std::string(38, 'x') + position);  // "!" is payload character 39
  DecodePosition(st);
  EXPECT_EQ(st.core.CommitRequest, -1);
  EXPECT_EQ(Mid(st.core.PrevLine, 11, 27), "!211015z4903.50N/07201.75W-");

  Receive("N0CALL>BEACON:" + std::string(39, 'x') + position);  // payload character 40
  DecodePosition(st);
  EXPECT_EQ(st.core.CommitRequest, 0);
  EXPECT_EQ(st.rx.StatusChanged, -1) << "the text stays for the beacon store";
}

TEST_F(PositionReport, MalformedReportsAreLeftAsText) {
  const std::vector<std::string> lines = {
      "N0CALL>APRS:!4903.50X/07201.75W-bad hemisphere", "N0CALL>APRS:@092345x4903.50N/07201.75W-bad kind",
      "N0CALL>APRS:!4903.50N/07201.75Q-", "N0CALL>APRS:!", "N0CALL>APRS:@", "N0CALL>APRS:=12",
      "N0CALL>APRS:*092345z" + std::string(30, ' '),  // blanks are no compressed position
      "N0CALL>APRS:!4903.50N/07201.75W",  // symbol missing still passes the field test below
  };
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    Receive(lines[i]);
    DecodePosition(st);
    EXPECT_EQ(st.core.CommitRequest, 0);
    EXPECT_EQ(st.rx.DecodeMark, "OK-");
    EXPECT_EQ(st.rx.StatusChanged, -1);
  }
  Receive(lines.back());
  DecodePosition(st);
  EXPECT_EQ(st.core.PrevLine, Fit("N0CALL    !211015z4903.50N/07201.75W", 80));
}

TEST_F(PositionReport, CompressedPositionsAreExpanded) {
  const std::vector<ImageCase> cases = {
      // Course 88, speed 36.
      {"N0CALL>APRS:=/5L!!<*e7>7P[", "N0CALL    =211015z4930.00N/07245.01W>088/036/"},
      // A blank course byte: no course/speed and no separator; origin 0 keeps the comment.
      {"N0CALL>APRS:!/5L!!<*e7> s!Comment", "N0CALL    !211015z4930.00N/07245.01W>Comment"},
      // Range.
      {"N0CALL>APRS:!/5L!!<*e7>{?!Rng", "N0CALL    !211015z4930.00N/07245.01W>Rng0020/Rng"},
      // Course byte above the range code: no text, separator kept.
      {"N0CALL>APRS:!/5L!!<*e7>|?!x", "N0CALL    !211015z4930.00N/07245.01W>/x"},
      // GGA fix source: the c/s pair is the altitude.
      {"N0CALL>APRS:!/5L!!<*e7>5!Sabc", "N0CALL    !211015z4930.00N/07245.01W>/A=000065 /abc"},
      // Origin 4 with an NMEA source replaces the comment.
      {"N0CALL>APRS:!/5L!!<*e7>7PMabc", "N0CALL    !211015z4930.00N/07245.01W>088/036//KPC3/Good GLL fix"},
      {"N0CALL>APRS:!/5L!!<*e7>7P>abc", "N0CALL    !211015z4930.00N/07245.01W>088/036//Pico/Last RMC fix"},
      // Numbered overlay "c" becomes "2"; time-stamped form.
      {"N0CALL>APRS:@092345zc5L!!<*e7#7P[", "N0CALL    @092345z4930.00N207245.01W#088/036/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Receive(c.line);
    DecodePosition(st);
    EXPECT_EQ(st.core.PrevLine, Fit(c.image, 80));
    EXPECT_EQ(st.core.CommitRequest, -1);
  }
}

TEST(ExpandCompressed, EdgeBytesStayInsideTheField) {
  // Out-of-range digits: the longitude wraps by 360, the field widths hold.
  std::string line = "X>Y:!123456z/{{{{{{{{>~~~";
  ExpandCompressed('/', line, 12);
  EXPECT_EQ(Mid(line, 13), "9001.29S/17957.42W>//Pico/Last RMC fix");
  // A cut-off packet reads blanks, never past the line.
  std::string short_line = "X>Y:!123456z/";
  ExpandCompressed('/', short_line, 12);
  EXPECT_EQ(Left(short_line, 12), "X>Y:!123456z");
  EXPECT_EQ(CharAt(short_line, 21), '/');
}

TEST_F(PositionReport, WaypointGetsItsOwnRowLinkedToTheSender) {
  Receive("N0CALL-7>APRS:!4903.50N\\07201.75W/Trail head");
  int sender = st.core.CurrentSlot;
  DecodePosition(st);
  int waypoint = SlotOf("N0CALL-WP");
  ASSERT_GT(waypoint, 0);
  EXPECT_NE(waypoint, sender);
  EXPECT_EQ(st.core.CurrentSlot, waypoint);
  EXPECT_EQ(st.core.LinkSlotA, sender);
  EXPECT_EQ(st.core.LinkSlotB, waypoint);
  EXPECT_EQ(st.core.PrevLine, Fit("N0CALL-WP !211015z4903.50N\\07201.75W/waypoint", 80));

  Receive("W1AW>APRS:!4903.50NA07201.75W/");
  DecodePosition(st);
  EXPECT_GT(SlotOf("W1AW  -WA"), 0) << "a call without SSID takes the tag at position 7";
}

TEST_F(PositionReport, WeatherSymbolWithoutWeatherFieldsLosesItsComment) {
  Receive("N0CALL>APRS:!4903.50N/07201.75W_Shack on the hill");
  DecodePosition(st);
  EXPECT_EQ(st.core.PrevLine, Fit("N0CALL    !211015z4903.50N/07201.75W_", 80));
}

TEST_F(PositionReport, WeatherFieldsGoToTheWeatherAlarm) {
  st.map.MapCenterLat = 49.06;  // the report lies near the centre of the view
  st.map.MapCenterLon = 72.03;
  st.settings.WxAlarmLimits[0] = 70;  // 77 degrees is over the limit
  Receive("N0CALL>APRS:!4903.50N/07201.75W_220/004g005t077");
  int slot = st.core.CurrentSlot;
  DecodePosition(st);
  EXPECT_EQ(CharAt(Row(slot), 10), 'A') << "a weather alarm flags the station";
  EXPECT_EQ(st.core.AlarmSlot, slot);
  EXPECT_EQ(Mid(st.core.PrevLine, 38, 15), "220/004g005t077");
  EXPECT_EQ(st.core.CommitRequest, -1);
}

TEST_F(PositionReport, NoPositionIsNotCommittedOverAVicinityPlacement) {
  Receive("DIGI1>APRS:!3900.00N/07700.00W#");
  DecodePosition(st);
  st.table.StationLine[static_cast<size_t>(SlotOf("DIGI1"))] = st.core.PrevLine;
  Receive("N0CALL>APRS,DIGI1*:!0000.00N/00000.00W-Nowhere");
  DecodePosition(st);
  EXPECT_EQ(st.core.CommitRequest, 0);  // placed near the digipeater instead
  EXPECT_NE(Row(SlotOf("N0CALL")).find(".vicinity"), std::string::npos);

  Receive("N0CALL>APRS:=0000.00N/00000.00W-Nowhere");  // no digipeater to place it by
  DecodePosition(st);
  EXPECT_EQ(st.core.CommitRequest, -1);
}

TEST_F(PositionReport, PointsTablePositionIsLookedUpByTheLatitudeAlone) {
  ts.fake.files.Write("POINTS.TBL", "000 Test point        3859.11N 07629.11W\r\n"
                                    "A12 Coded point       3858.70N 07629.10W\r\n");
  struct Case {
    std::string packet, position;
  };
  const Case cases[] = {
      {"N0CALL>APRS:!4000.00N/04000.00W-Point", "3859.11N/07629.11W"},
      {"N0CALL>APRS:!4000.00N/07600.00W-Point", "3859.11N/07629.11W"},  // the longitude is no test
      {"N0CALL>APRS:!4000.A0N/07600.12W-Point", "3858.70N/07629.10W"},  // key A + 12
      {"N0CALL>APRS:!3900.00N/04000.00W-Point", "3900.00N/04000.00W"},  // no coded latitude
      {"N0CALL>APRS:!4000.B0N/07600.12W-Point", "4000.B0N/07600.12W"},  // no such key
  };
  for (const Case& c : cases) {
    Receive(c.packet);
    DecodePosition(st);
    EXPECT_EQ(Mid(st.core.PrevLine, 19, 18), c.position) << c.packet;
  }
}

TEST_F(PositionReport, MicEStatusIsKeptForTheBeaconStore) {
  Receive("N0CALL>APRS:/092345z4903.50N/07201.75W>");
  st.rx.MicEVariant = "Mic-E";
  st.rx.MicEStatus = ">Mic-E: hello";
  DecodePosition(st);
  EXPECT_EQ(st.rx.StatusChanged, -1);
}

}  // namespace
}  // namespace tavro::test
