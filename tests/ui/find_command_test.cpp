#include "ui/find_command.h"

#include "core/station_table.h"
#include "map/map_state.h"
#include "msg/msg_state.h"
#include "ui/list_pages.h"
#include "ui/ui_state.h"
#include "ui_fixture.h"

namespace tavro::test {
namespace {

// Keeps what the prompt rows showed while a prompt waited.
class RowWatchingHost : public Host {
 public:
  RowWatchingHost(Host& inner, Station& st) : inner_(inner), st_(st) {}
  void Idle(double limit_s) override {
    for (int row : {st_.core.TextRows - 2, st_.core.TextRows}) seen += st_.platform.screen->TextRow(row) + "\n";
    inner_.Idle(limit_s);
  }
  void Wait(double s) override { inner_.Wait(s); }
  bool QuitRequested() const override { return inner_.QuitRequested(); }
  std::string seen;

 private:
  Host& inner_;
  Station& st_;
};

class FindTest : public UiTest {
 protected:
  FindTest() {
    AddStations(12);
    st.table.StatusLines[1] = Fit("W9XYZ     231200 >Net control tonight", 80);
    st.table.StatusLines[2] = Fit("CALL3     231201 >status of call 3", 80);
    st.table.StatusCount = 2;
    st.core.DisplayMode = " MP";
  }
  FindResult Find(const std::string& typed) {
    keys.Type(typed + "\r");
    return FindCommand(st);
  }
};

TEST_F(FindTest, TheLastStationWhoseCallBeginsWithTheTextOnThePositionsPage) {
  st.core.DisplayMode = "POS";
  FindResult r = Find("call1");
  EXPECT_EQ(st.ui.aux.FindText, "CALL1");
  EXPECT_EQ(st.core.CurrentSlot, 12);  // CALL1, CALL10, CALL11, CALL12: the last
  EXPECT_EQ(r.action, 4);
  EXPECT_EQ(st.ui.StationPageStart, 0);
  EXPECT_EQ(r.row, 17);
  ActOnFind(st, r);
  EXPECT_EQ(st.core.DisplayMode, "POS");
  EXPECT_EQ(RowAtCursor(st, st.ui.StationPageStart), 12);  // the cursor is on the station
  EXPECT_EQ(Left(Row(17 + 1), 6), "CALL12");
}

TEST_F(FindTest, ThePageDecidesTheAction) {
  struct Case {
    const char* mode;
    const char* text;
    int action;
    int row;
  };
  const Case cases[] = {
      {"POH", "CALL3", 2, 8}, {"POD", "CALL3", 3, 8},
      // Not a station page and a status row found: the status page.
      {"LSL", "CALL3", 1, 7},
      // Only a status row: the status page from any page.
      {"POS", "W9X", 1, 6},
      // Only a station row: the positions page even from the status page.
      {"LSL", "CALL7", 4, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.text);
    st.core.DisplayMode = c.mode;
    FindResult r = Find(c.text);
    EXPECT_EQ(r.action, c.action);
    EXPECT_EQ(r.row, c.row);
  }
}

TEST_F(FindTest, PagesBeyondTheFirstAndRowsOutsideTheListStartAt4) {
  AddStations(80);
  st.core.DisplayMode = "POS";
  FindResult r = Find("CALL70");
  EXPECT_EQ(st.ui.StationPageStart, 68);  // INT(70 / 34) * 34
  EXPECT_EQ(r.row, 7);
  ActOnFind(st, r);
  EXPECT_EQ(RowAtCursor(st, st.ui.StationPageStart), 70);
  // A 25-row screen: 16 rows a page; the target row stays inside.
  st.core.TextRows = 25;
  r = Find("CALL79");
  EXPECT_EQ(st.ui.StationPageStart, 64);
  EXPECT_EQ(r.row, 20);
}

TEST_F(FindTest, OnTheMapAStationCentresAndAStatusOnlyCallIsShownInTheReadout) {
  FindResult r = Find("CALL5");
  EXPECT_EQ(r.action, 5);
  EXPECT_EQ(st.core.LastKey, " ");
  const double lat = st.map.MapCenterLat;
  r = Find("W9XYZ");
  EXPECT_EQ(r.action, 7);
  EXPECT_EQ(st.map.MapCenterLat, lat);  // the map does not move
  EXPECT_EQ(RTrim(Row(40)), " CALL:  W9XYZ");
  EXPECT_EQ(RTrim(Row(41)), " Bcn: >Net control tonight");
}

TEST_F(FindTest, AReceivedMessageNumberSearchesItsSender) {
  st.msg.ReceivedMessages[3] = "CALL9    :see you at the net{12";
  st.msg.ReceivedCount = 3;
  st.core.DisplayMode = "POS";
  Find("3");
  EXPECT_EQ(st.core.CurrentSlot, 9);
  EXPECT_EQ(st.ui.aux.FindText, "3");
}

TEST_F(FindTest, ALocatorCentresTheMapOnItsSquare) {
  struct Case {
    double range_before, range_after;
  };
  for (Case c : {Case{8, 64}, Case{200, 200}, Case{2000, 512}}) {
    st.map.MapRange = c.range_before;
    FindResult r = Find("FN20");
    EXPECT_EQ(r.action, 6);
    EXPECT_NEAR(st.map.MapCenterLat, 40.5, 0.1);
    EXPECT_NEAR(st.map.MapCenterLon, 75.0, 0.1);
    EXPECT_EQ(st.map.MapRange, c.range_after);
  }
  // Third character a letter: a call.
  FindResult r = Find("CAL");
  EXPECT_EQ(r.action, 5);
  EXPECT_EQ(st.core.CurrentSlot, 12);
}

TEST_F(FindTest, NothingFoundSaysSoAndTheLastTextIsTheNextDefault) {
  RowWatchingHost host(t.fake.host, st);
  st.platform.host = &host;
  FindResult r = Find("NOBODY");
  EXPECT_EQ(r.action, 0);
  EXPECT_NE(host.seen.find(" STATION NOBODY NOT FOUND! ? _"), std::string::npos);
  EXPECT_EQ(st.core.CurrentSlot, -1);
  EXPECT_EQ(st.table.StatusSlot, -1);
  EXPECT_EQ(RTrim(Row(43)), "");
  // Enter alone searches the same text again; a message never received finds nothing.
  host.seen.clear();
  keys.Type("\r");
  EXPECT_EQ(FindCommand(st).action, 0);
  EXPECT_EQ(st.ui.aux.FindText, "NOBODY");
  EXPECT_NE(host.seen.find(" STATION NOBODY NOT FOUND!"), std::string::npos);
  EXPECT_EQ(Find("7").action, 0);
}

}  // namespace
}  // namespace tavro::test
