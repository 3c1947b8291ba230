// The web view's JSON of a station: rows read by column as the list shows
// them, messages with their acknowledgement state, each port's link.
#include "web/view_json.h"

#include <gtest/gtest.h>

#include "core/station.h"
#include "core/text.h"
#include "msg/message_tx.h"
#include "msg/msg_state.h"
#include "support/demo_station.h"
#include "support/fake_platform.h"
#include "tx/tx_state.h"

namespace tavro::test {
namespace {

using nlohmann::json;

class ViewJson : public ::testing::Test {
 protected:
  // Row 0 is the own station, at 39 N 77 W, from which the other rows' distances and bearings are
  // measured. Now, 36000 seconds, is the 10:00 of the stamp 231000z.
  ViewJson() {
    st.core.Now = 36000;
    st.core.UtcStamp = "231000z";
    st.table.StationLine[0] = Fit("OWN-1     @231000z3900.00N/07700.00W-home", 80);
  }
  // Fills one row, padded or cut to 80 columns, and raises the count to the highest slot used. It
  // never lowers the count, and row 0 is not part of it: three rows set here give four in the
  // JSON.
  void Row(int slot, const std::string& text) {
    st.table.StationLine[static_cast<size_t>(slot)] = Fit(text, 80);
    if (slot > st.table.StationCount) st.table.StationCount = slot;
  }
  json Stations() { return StationsJson(st)["stations"]; }

  TestStation t;
  Station& st = t.st;
};

TEST_F(ViewJson, StationRowsGiveTheListsColumns) {
  Row(1, "K1ABC-9   /230950z3910.00N/07700.00W>090/045/going north");
  Row(2, "W2XYZ     !231000z3900.00N/07650.00W_.../...g...t050");
  Row(3, "OBJ1      *231001z    .  N\\07700.00W;object without latitude");
  const json rows = Stations();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0]["call"], "OWN-1");
  EXPECT_TRUE(rows[0]["distance_mi"].is_null());  // the own station is where it is

  // The row is cut by column: ten for the call, one for the type, seven for the stamp, then the
  // position. The symbol joins two separate characters, the one between latitude and longitude and
  // the one after the longitude, here "/" and ">".
  const json& mobile = rows[1];
  EXPECT_EQ(mobile["call"], "K1ABC-9");
  EXPECT_EQ(mobile["type"], "/");
  EXPECT_EQ(mobile["heard"], "230950z");
  EXPECT_EQ(mobile["symbol"], "/>");
  EXPECT_EQ(mobile["position"], "3910.00N 07700.00W");
  EXPECT_NEAR(mobile["lat"].get<double>(), 39 + 10.0 / 60, 1e-5);
  EXPECT_NEAR(mobile["lon"].get<double>(), -77.0, 1e-5);  // east positive
  // Course and speed are read from the start of the comment, 090/045, which still keeps that text.
  EXPECT_EQ(mobile["course"], 90.0);
  EXPECT_EQ(mobile["speed"], 45.0);
  // The row lies 10 minutes of latitude north, which is 10 nautical or 11.5 statute miles.
  EXPECT_NEAR(mobile["distance_mi"].get<double>(), 11.5, 0.05);  // 10 nautical miles due north
  EXPECT_EQ(mobile["bearing"], 0.0);
  EXPECT_EQ(mobile["comment"], "090/045/going north");
  EXPECT_EQ(mobile["track"], "/api/track/K1ABC-9.gpx");

  // Its latitude is the own station's and its longitude 10 minutes less west, hence bearing 90.
  // The dots where a course would stand must give null, not zero.
  const json& weather = rows[2];  // east of the own station, no course/speed extension
  EXPECT_EQ(weather["bearing"], 90.0);
  EXPECT_TRUE(weather["course"].is_null());
  // The latitude field has no digits, so whatever depends on a position is null while the row
  // itself stays in the list.
  EXPECT_TRUE(rows[3]["lat"].is_null());
  EXPECT_TRUE(rows[3]["position"].is_null());
  EXPECT_TRUE(rows[3]["distance_mi"].is_null());
  EXPECT_TRUE(rows[3]["track"].is_null());  // no position, no track
}

TEST_F(ViewJson, NoDistancesWithoutAnOwnPosition) {
  // The own row ends after its stamp. The other station keeps its own position, but with nothing
  // to measure from, distance and bearing are null, not zero.
  st.table.StationLine[0] = Fit("OWN-1     @231000z", 80);
  Row(1, "K1ABC-9   /230950z3910.00N/07700.00W>");
  const json rows = Stations();
  EXPECT_FALSE(rows[1]["lat"].is_null());
  EXPECT_TRUE(rows[1]["distance_mi"].is_null());
  EXPECT_TRUE(rows[1]["bearing"].is_null());
}

TEST_F(ViewJson, BytesThatAreNotUtf8AreReplacedNotFatal) {
  Row(1, "K1ABC     /230950z3910.00N/07700.00W>caf\xe9 \xff\x01 and \xc3\xa9");
  const std::string text = JsonText(StationsJson(st));
  const json back = json::parse(text);
  // The lone 0xe9 and the 0xff each turn into U+FFFD, the bytes ef bf bd. The control byte 0x01
  // and the well-formed pair c3 a9 are valid UTF-8 and come back unchanged.
  EXPECT_EQ(back["stations"][1]["comment"], "caf\xef\xbf\xbd \xef\xbf\xbd\x01 and \xc3\xa9");
}

// The text built from the row cache is the whole table's as the rows
// change: a row edited, the own station moved (every distance changes),
// rows dropped.
TEST_F(ViewJson, CachedRowsGiveTheSameTextAsTheTable) {
  // One cache serves every step below, so a text left over from an earlier step would show as a
  // difference from the table's freshly built JSON.
  StationRowCache cache;
  Row(1, "K1ABC-9   /230950z3910.00N/07700.00W>090/045/going north");
  Row(2, "W2XYZ     !231000z3900.00N/07650.00W_.../...g...t050");
  Row(3, "OBJ1      *231001z    .  N\\07700.00W;object");
  EXPECT_EQ(StationsText(st, cache), JsonText(StationsJson(st)));
  Row(2, "W2XYZ     !231005z3901.00N/07650.00W_180/010g015t051");
  EXPECT_EQ(StationsText(st, cache), JsonText(StationsJson(st)));
  // Only the stamp and the comment of the own row change here, so the distances stay as they were.
  st.table.StationLine[0] = Fit("OWN-1     @231006z3900.00N/07700.00W-new time", 80);
  EXPECT_EQ(StationsText(st, cache), JsonText(StationsJson(st)));
  // Now the own station moves while rows 1 to 3 keep their text. Comparing a row with its old text
  // is therefore not enough to reuse it: its distance has changed as well.
  st.table.StationLine[0] = Fit("OWN-1     @231006z3930.00N/07700.00W-moved", 80);
  const std::string moved = StationsText(st, cache);
  EXPECT_EQ(moved, JsonText(StationsJson(st)));
  // K1ABC-9 at 39 10 N is now 20 minutes south of 39 30 N, and 20 nautical miles are 23.02 statute
  // miles.
  EXPECT_NE(moved.find("\"distance_mi\":23.02"), std::string::npos) << moved;  // 20 nautical miles south
  st.table.StationCount = 1;
  EXPECT_EQ(StationsText(st, cache), JsonText(StationsJson(st)));
  // The own row and row 1 are left; the cache has to drop the texts of the removed rows too.
  EXPECT_EQ(cache.texts.size(), 2u);
}

TEST_F(ViewJson, MessagesWithTheirStates) {
  MsgState& m = st.msg;
  // The station counts messages from 1 and the JSON arrays from 0, so entry 1 here is read back as
  // element 0. The text after "{" is the message number, which leaves the text and gets a field of
  // its own.
  m.ReceivedMessages[1] = "W1AW     :hello there{42";
  m.ReceivedMessages[2] = "N0CALL   :no number";
  m.ReceivedCount = 2;
  AddOutgoing(st, "To ", "K1ABC", "first");
  AddOutgoing(st, "To ", "K1ABC", "second");
  AddOutgoing(st, "To ", "LOG", "kept on the page");
  // The state is read from the line itself: six characters from offset 12 are overwritten in
  // place, so that the columns after them do not move.
  st.msg.OutgoingLines[1].replace(12, 6, "*ACK* ");
  // The JSON gives the time left, not the clock time: Now + 30 comes out as 30.
  st.msg.MessageNextTime[2] = st.core.Now + 30;
  const json j = MessagesJson(st);

  ASSERT_EQ(j["received"].size(), 2u);
  EXPECT_EQ(j["received"][0]["from"], "W1AW");
  EXPECT_EQ(j["received"][0]["text"], "hello there");
  EXPECT_EQ(j["received"][0]["number"], "42");
  EXPECT_EQ(j["received"][1]["text"], "no number");
  EXPECT_EQ(j["received"][1]["number"], "");

  ASSERT_EQ(j["outgoing"].size(), 3u);
  const json& acked = j["outgoing"][0];
  EXPECT_EQ(acked["state"], "acked");
  EXPECT_EQ(acked["to"], "K1ABC");
  EXPECT_EQ(acked["number"], "10");
  EXPECT_FALSE(acked.contains("next_try_s"));
  const json& waiting = j["outgoing"][1];
  EXPECT_EQ(waiting["state"], "waiting");
  EXPECT_EQ(waiting["text"], "second");
  EXPECT_EQ(waiting["number"], "11");
  EXPECT_EQ(waiting["next_try_s"], 30.0);
  EXPECT_EQ(j["outgoing"][2]["state"], "kept");

  const json status = StatusJson(st);
  // The acknowledged message and the kept one do not count as waiting.
  EXPECT_EQ(status["messages"]["waiting"], 1);
  EXPECT_EQ(status["messages"]["received"], 2);
}

TEST_F(ViewJson, EachPortsLink) {
  st.settings.TncPresent = -1;
  st.settings.TncPortName = "COM1:";
  t.fake.com[1].Open({});
  t.fake.com[1].describe = "kiss-tcp://127.0.0.1:8001";
  // The link's three values come out as the state, the seconds to the next try and the reason.
  t.fake.com[1].link = LinkStatus{LinkStatus::Kind::kDown, 8, "connection refused"};
  // Port 2 was not opened and its retry record holds a failure, so it reads "not open" with that
  // reason. Port 3 has neither and reads "closed".
  st.tx.PortRetries[2].failed = true;
  st.tx.PortRetries[2].why = "no such device";
  const json ports = StatusJson(st)["ports"];
  ASSERT_EQ(ports.size(), 4u);
  EXPECT_EQ(ports[0]["port"], "COM1");
  EXPECT_EQ(ports[0]["use"], "TNC");
  EXPECT_EQ(ports[0]["link"], "down");
  EXPECT_EQ(ports[0]["retry_s"], 8);
  EXPECT_EQ(ports[0]["why"], "connection refused");
  EXPECT_EQ(ports[0]["describe"], "kiss-tcp://127.0.0.1:8001");
  EXPECT_EQ(ports[1]["link"], "not open");
  EXPECT_EQ(ports[1]["why"], "no such device");
  EXPECT_EQ(ports[2]["link"], "closed");
  t.fake.com[1].link = LinkStatus{LinkStatus::Kind::kUp, 0, ""};
  EXPECT_EQ(StatusJson(st)["ports"][0]["link"], "up");
}

using DemoViewJson = DemoStationTest;

TEST_F(DemoViewJson, TheDemoStationsHaveDistancesFromTheOwnStation) {
  // The channel is set before StartUp, and the replayed line is heard while RunFor runs the
  // station.
  UseChannel(ReplayUri("0\tQ3ABC>APRS:!3900.00N/07629.00W-ten miles north\n"));
  StartUp();
  RunFor(3);
  const json rows = StationsJson(st)["stations"];
  ASSERT_GE(rows.size(), 2u);
  EXPECT_FALSE(rows[0]["lat"].is_null()) << st.table.StationLine[0];
  // The row is looked up by its call, as the demo may list other stations and the place of this
  // one is not fixed.
  bool found = false;
  for (const json& row : rows) {
    if (row["call"] != "Q3ABC") continue;
    found = true;
    EXPECT_FALSE(row["distance_mi"].is_null());
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tavro::test
