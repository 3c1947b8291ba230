/*
 * Follows cluster spots from their stored text to a row of the station table, and checks where the
 * position comes from: a locator in the comment first, else the prefix records. The fixture writes
 * a small prefix table to the fake file system, so lookups there do not depend on the shipped one.
 * Later tests bring a spot in through the receive path, draw the prefixes on the map, feed random
 * bytes and check the shipped table itself.
 */
#include "ui/dx_spots.h"

#include "core/station_table.h"
#include "map/projection.h"
#include "rx/packet_input.h"
#include "support/test_paths.h"

#include <fstream>
#include <random>
#include <sstream>
#include "map/map_state.h"
#include "station/receive_line.h"
#include "ui_fixture.h"

namespace tavro::test {
namespace {

// Keys ascend, as the lookup needs. West is positive, so Japan has -138. QA and ZZ carry latitude
// 0, which counts as no position, and ZZZ stands after END to show that reading stops there.
const char kPrefixes[] =
    "\"#4,\",34,83\r\n"
    "\"*3,\",50,86\r\n"
    "\"JA \",37,-138\r\n"
    "\"JT \",46,-104\r\n"
    "\"QA \",0,0\r\n"
    "\"ZL \",-44,-170\r\n"
    "\"ZZ \",0,5\r\n"
    "\"END\",0,0\r\n"
    "\"ZZZ\",9,9\r\n";

class DxSpotTest : public UiTest {
 protected:
  DxSpotTest() {
    t.fake.files.MakeDir("SYSTEM");
    t.fake.files.Write("SYSTEM\\dxcalls.dat", kPrefixes);
    st.core.UtcStamp = "231200z";
  }
  // A spot as the cluster prints it, stored from after "DX de ".
  static std::string Stored(const std::string& call, const std::string& comment) {
    // The line is built at the cluster's own columns and then loses its first six characters, so
    // the call set at column 27 is stored at column 21.
    std::string s = Fit("DX de W3LPL:", 75);
    SetMid(s, 18, "14025.0");
    SetMid(s, 27, call);
    SetMid(s, 40, comment);
    SetMid(s, 71, "1234Z");
    return Mid(s, 7, 70);
  }
  // FindStation leaves its result in CurrentSlot; a negative slot means no such station and gives
  // an empty row.
  std::string RowOf(const std::string& call) {
    FindStation(st, CallKey(call));
    return st.core.CurrentSlot < 0 ? "" : st.table.StationLine[static_cast<size_t>(st.core.CurrentSlot)];
  }
};

TEST(PrefixKey, CallAreasOfTheUnitedStatesAndCanadaElseThePrefix) {
  // Calls with an area digit in the United States or Canada share one key per area: W4ABC and
  // WA4ABC both give "#4,". The rest keep their first three characters, so KH6BB stays KH6 and
  // does not fall into area 6.
  const std::pair<const char*, const char*> cases[] = {
      {"W4ABC", "#4,"}, {"K4ABC", "#4,"}, {"WA4ABC", "#4,"}, {"AA1BB", "#1,"}, {"N7X", "#7,"}, {"NG7X", "NG7"},
      {"VE3XYZ", "*3,"}, {"VA7AB", "*7,"}, {"JA1ABC", "JA1"}, {"KH6BB", "KH6"}, {"VY1AA", "VY1"},
      {"AH2X", "AH2"}, {"G4ABC", "G4A"},
  };
  for (const auto& [call, key] : cases) EXPECT_EQ(PrefixKey(CallKey(call)), key) << call;
}

TEST_F(DxSpotTest, PrefixRecordsUpToEndWithQuotedKeys) {
  const std::vector<PrefixRecord> r = ReadPrefixRecords(kPrefixes);
  // Nine lines give seven records: END and the line after it are left out.
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(r[0].key, "#4,");
  EXPECT_EQ(r[0].lat, 34);
  EXPECT_EQ(r[0].lon, 83);
  EXPECT_EQ(r[2].key, "JA ");
  EXPECT_EQ(r[2].lon, -138);
  // Damaged lines read as what they hold, never past the line.
  EXPECT_EQ(ReadPrefixRecords("\"AB\r\nXY,\n,,,\n\"CD\",12\n").size(), 4u);
}

TEST_F(DxSpotTest, LookupSpreadsAroundTheRecordAndMarksThePositionApproximate) {
  // The result may differ from call to call, so the bounds are tried fifty times. The JA record is
  // 37,-138; two degrees of latitude and three of longitude either way give 35 to 39 and 135 to
  // 141 east.
  for (int i = 0; i < 50; ++i) {
    const std::string pos = LookupPrefix(st, "ja1");
    ASSERT_EQ(pos.size(), 18u);
    // Blanks replace the single minutes and the hundredths, which leaves a position good to ten
    // minutes.
    EXPECT_EQ(Mid(pos, 4, 4), " .  ");
    EXPECT_EQ(CharAt(pos, 8), 'N');
    EXPECT_EQ(CharAt(pos, 9), '\\');
    const int lat = IVal(Left(pos, 2));
    const int lon = IVal(Mid(pos, 10, 3));
    EXPECT_GE(lat, 35);
    EXPECT_LE(lat, 39);
    EXPECT_GE(lon, 135);
    EXPECT_LE(lon, 141);
    EXPECT_EQ(CharAt(pos, 18), 'E');
  }
  EXPECT_EQ(LookupPrefix(st, "#3,"), "");  // below the first record
  EXPECT_EQ(LookupPrefix(st, "QA1"), "");  // latitude 0
  EXPECT_EQ(LookupPrefix(st, "ZZ9"), "");  // latitude 0, longitude not
  // The last key not above the argument wins: "JT " sorts below JU1, and the next key, "QA ",
  // above it.
  EXPECT_NE(LookupPrefix(st, "JU1"), "");  // JT covers it
  t.fake.files.Remove("SYSTEM\\dxcalls.dat");
  EXPECT_EQ(LookupPrefix(st, "JA1"), "");  // no file: no position
}

TEST_F(DxSpotTest, ALocatorInTheCommentPlacesTheStationInItsSquare) {
  PlaceDxSpot(st, Stored("K1ABC", "FN20 up 2 599"));
  std::string row = RowOf("K1ABC");
  // Columns of a row: time from 11, latitude 19 to 26, table sign 27, longitude 28 to 36, symbol
  // 37, then text.
  EXPECT_EQ(Mid(row, 11, 8), "/231200z");
  EXPECT_EQ(CharAt(row, 27), '/');
  EXPECT_EQ(CharAt(row, 37), 'q');
  EXPECT_EQ(Mid(row, 38, 8), " GridSQ/");
  EXPECT_EQ(Mid(row, 46, 13), "FN20 up 2 599");
  EXPECT_EQ(Mid(row, 74, 7), "14025.0");
  LinePosition p = ParseLinePosition(row);
  // F gives 5 x 20 - 180 = -80 and the digit 2 adds 4, so the square runs from 76 to 74 west; N
  // and 0 give 40 to 41 north. The tolerances accept a point anywhere inside it.
  EXPECT_NEAR(p.lat, 40.5, 0.6);
  EXPECT_NEAR(p.lon, 75, 1.1);
  // Six characters: symbol G.
  PlaceDxSpot(st, Stored("K2ABC", "FN20xr cq"));
  EXPECT_EQ(CharAt(RowOf("K2ABC"), 37), 'G');
}

TEST_F(DxSpotTest, WithoutALocatorThePrefixPlacesIt) {
  PlaceDxSpot(st, Stored("JA1ABC", "IOTA AS-007"));  // an island reference is no locator
  std::string row = RowOf("JA1ABC");
  EXPECT_EQ(CharAt(row, 27), '\\');
  EXPECT_EQ(Mid(row, 37, 9), "d ByCall/");
  EXPECT_EQ(Mid(row, 46, 11), "IOTA AS-007");
  PlaceDxSpot(st, Stored("W4XYZ", "CW 599"));
  // The tolerance leaves room for the two degrees of spread around the record.
  EXPECT_NEAR(ParseLinePosition(RowOf("W4XYZ")).lat, 34, 2.1);
  // Not in the table: the row keeps its placeholder and stays unplotted.
  PlaceDxSpot(st, Stored("W3XYZ", "CW"));
  EXPECT_EQ(Mid(RowOf("W3XYZ"), 19, 18), "0000.00N/00000.00W");
  PlaceDxSpot(st, Stored("VE3XYZ", "CW"));
  EXPECT_NEAR(ParseLinePosition(RowOf("VE3XYZ")).lat, 50, 2.1);
  // A spot without a call is dropped.
  const int count = st.table.StationCount;
  PlaceDxSpot(st, Stored("", "FN20 x"));
  EXPECT_EQ(st.table.StationCount, count);
}

TEST_F(DxSpotTest, ASpotHeardOnTheChannelGetsItsRow) {
  // Stored drops "DX de ", so it is put back to form the line as received.
  ReceiveTncLine(st, "W3LPL>APRS:DX de " + Stored("JT1AA", "CQ"));
  const std::string row = RowOf("JT1AA");
  ASSERT_FALSE(row.empty());
  EXPECT_EQ(CharAt(row, 37), 'd');
}

TEST_F(DxSpotTest, ThePrefixMapWritesEachKeyAtItsPlace) {
  st.map.MapCenterLat = 40;
  st.map.MapCenterLon = 90;
  st.map.MapScale = 4;
  st.map.LongitudeFactor = 0.77;
  st.core.VerticalCentre = 175;
  ShowPrefixMap(st);
  const ScreenPoint p = ProjectPoint(st, 34, 83);
  // Text cells count from 1 and are 8 pixels wide: an x of 100 falls in column 13.
  const int row = static_cast<int>(p.y / st.core.RowHeight) + 1;
  const int col = static_cast<int>(p.x / 8) + 1;
  EXPECT_EQ(Mid(Row(row), col, 3), "#4,");
  // Japan lies off this view.
  for (int r = 1; r <= 43; ++r) EXPECT_EQ(Row(r).find("JA"), std::string::npos);
}

TEST_F(DxSpotTest, AnyBytesInSpotsAndInThePrefixFileAreHarmless) {
  // The fixed seed makes a failure repeatable. Every third round also replaces the prefix file, so
  // the next lookups run on damaged records.
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 400; ++i) {
    std::string junk(static_cast<size_t>(i % 90), ' ');
    for (char& c : junk) c = static_cast<char>(byte(gen));
    if (i % 3 == 0) t.fake.files.Write("SYSTEM\\dxcalls.dat", junk);
    PlaceDxSpot(st, junk);
    ReadPrefixRecords(junk);
    LookupPrefix(st, junk);
  }
  for (int i = 1; i <= st.table.StationCount; ++i)
    EXPECT_EQ(st.table.StationLine[static_cast<size_t>(i)].size(), 80u);
}

TEST(ShippedPrefixes, SortedEndingWithEndAndPlacingWellKnownCalls) {
  std::ifstream in(SourceDir() + "/data/SYSTEM/dxcalls.dat", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // An unopened file gives empty text, so this stops the test in that case too.
  ASSERT_NE(text.str().find("\"END\",0,0"), std::string::npos);
  const std::vector<PrefixRecord> records = ReadPrefixRecords(text.str());
  ASSERT_GT(records.size(), 300u);
  // Strictly ascending also rules out duplicate keys.
  for (size_t i = 1; i < records.size(); ++i) EXPECT_LT(records[i - 1].key, records[i].key);
  // Rough places: the record a call falls under.
  auto place = [&](const std::string& call) {
    // Applies the lookup rule without the spread, so a call gives the same record each time.
    const std::string key = PrefixKey(CallKey(call));
    PrefixRecord found;
    for (const PrefixRecord& r : records)
      if (r.key <= key) found = r;
    return found;
  };
  struct Case {
    const char* call;
    double lat, lon;  // west positive
  };
  // UA9 and UA3 lie 55 degrees apart, so with a tolerance of 8 one record cannot satisfy both.
  for (const Case& c : {Case{"JA1ABC", 37, -138}, Case{"VK2US", -32, -147}, Case{"W4ABC", 34, 83},
                        Case{"VE3XYZ", 50, 86}, Case{"G4ABC", 53, 1}, Case{"DL1ABC", 51, -10},
                        Case{"KH6XX", 20, 156}, Case{"ZL1AB", -41, -174}, Case{"PY2AA", -10, 53},
                        Case{"UA9ABC", 60, -95}, Case{"UA3ABC", 56, -40}}) {
    const PrefixRecord r = place(c.call);
    EXPECT_NEAR(r.lat, c.lat, 6) << c.call;
    EXPECT_NEAR(r.lon, c.lon, 8) << c.call;
  }
}

}  // namespace
}  // namespace tavro::test
