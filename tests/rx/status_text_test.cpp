/*
 * Feeds beacon, status, identification, telemetry and Mic-E lines to StoreBeacon and checks the
 * sender's status row, the monitor list and the decode mark. Receive has to run before each store,
 * because it finds the sender's row and resets the fields that StoreBeacon goes by. The station
 * state lasts through a test, so a second line from the same call is compared with the text the
 * first one left. In a status row the call starts at column 1, the local stamp at 11 and the text
 * at 18.
 */
#include <string>
#include <vector>

#include "core/screen_text.h"
#include "payload_fixture.h"
#include "rx/payload.h"
#include "rx/rx_state.h"

namespace tavro::test {
namespace {

class BeaconStore : public PayloadTest {
 protected:
  // Counts the stores that call for the list row and the telemetry page.
  void Beacon(const std::string& line) {
    Receive(line);
    const BeaconStored stored = StoreBeacon(st);
    refreshed += stored.row;
    telemetry += stored.telemetry;
  }
  // Follows StatusSlot, so it shows the row of the latest store or search rather than that of a
  // given call.
  const std::string& StatusRow() { return st.table.StatusLines[static_cast<size_t>(st.table.StatusSlot)]; }
  int refreshed = 0;
  int telemetry = 0;
};

TEST_F(BeaconStore, NewTextIsStoredAndListedOnce) {
  Beacon("N0CALL>BEACON,WIDE2-1:Hello there");
  EXPECT_EQ(StatusRow(), Fit("N0CALL    211016 Hello there", 80));
  EXPECT_EQ(st.rx.DecodeMark, "New:");
  ASSERT_EQ(st.table.MonitorCount, 1);
  EXPECT_EQ(st.table.MonitorLines[1], StatusRow());
  EXPECT_EQ(refreshed, 1);

  // A later stamp makes the repeat visible in the row even though its text is unchanged.
  st.core.LocalStamp = "211020";
  Beacon("N0CALL>BEACON,WIDE2-1:Hello there  ");
  EXPECT_EQ(st.rx.DecodeMark, "BCN:") << "trailing blanks do not make a change";
  EXPECT_EQ(st.table.MonitorCount, 1);
  EXPECT_EQ(Mid(StatusRow(), 11, 6), "211020") << "the row carries the latest arrival";
  EXPECT_EQ(refreshed, 2);
  EXPECT_EQ(st.table.StatusCount, 1);

  // A text that is the start of the stored one, or runs on past it, is a change.
  Beacon("N0CALL>BEACON,WIDE2-1:Hello");
  EXPECT_EQ(st.rx.DecodeMark, "New:");
  Beacon("N0CALL>BEACON,WIDE2-1:Hello  x");
  EXPECT_EQ(st.rx.DecodeMark, "New:");
  // The first text, "Hello" and "Hello  x" make three entries; the repeat with trailing blanks
  // added none.
  EXPECT_EQ(st.table.MonitorCount, 3);
}

TEST_F(BeaconStore, StatusTextsAreMarkedAsStatus) {
  Beacon("N0CALL>APRS:>Net at 8 tonight");
  EXPECT_EQ(st.rx.DecodeMark, "New:");
  Beacon("N0CALL>APRS:>Net at 8 tonight");
  // A repeated status text is marked STA: where a repeated plain beacon gets BCN:.
  EXPECT_EQ(st.rx.DecodeMark, "STA:");
  EXPECT_EQ(Mid(StatusRow(), 18), Fit(">Net at 8 tonight", 63));
}

TEST_F(BeaconStore, OnlyStatusTextsAreListedUnderTheAprsFilter) {
  st.rx.AprsOnlyFilter = -1;
  const std::vector<std::pair<std::string, int>> cases = {
      {"A1>APRS:plain text", 0}, {"A2>APRS:>status", 1}, {"A3>APRS:@not a position", 1},
      {"A4>APRS::odd text", 1},   {"A5>APRS:T#001,1,2,3", 1},
  };
  for (const auto& [line, listed] : cases) {
    SCOPED_TRACE(line);
    int before = st.table.MonitorCount;
    Beacon(line);
    // The filter acts on the list alone: the plain text of A1 is still stored as new, though it
    // adds no entry.
    EXPECT_EQ(st.rx.DecodeMark, "New:");
    EXPECT_EQ(st.table.MonitorCount - before, listed);
  }
}

TEST_F(BeaconStore, TextIsCutTo63Characters) {
  std::string text(70, 'x');
  // The text starts at column 18 of an 80-column row, which leaves 80 - 17 = 63 places, so the
  // last seven of the 70 characters are dropped.
  Beacon("N0CALL>APRS:" + text);
  EXPECT_EQ(Mid(StatusRow(), 18), std::string(63, 'x'));
}

TEST_F(BeaconStore, IdentificationIsCountedAndKeptFromTheFirst) {
  // The alert line above the status lines turns brown for each.
  st.platform.screen->SetTextRows(43);
  // The pixel line just above the third text row from the bottom, row 41 of 43.
  const int alert_y = TextRowTop(st, st.core.TextRows - 2) - 1;
  Beacon("N0CALL>ID:N0CALL/R RELAY/D");
  EXPECT_EQ(st.platform.screen->Point(0, alert_y), 6);
  // Wipes the brown line, so the second check passes only if the second identification draws it
  // again.
  st.platform.screen->Cls();
  EXPECT_EQ(st.core.IdCount, 1);
  EXPECT_EQ(StatusRow(), Fit("N0CALL    211016 .TNC ID:N0CALL/R RELAY/D", 80));
  EXPECT_EQ(st.rx.DecodeMark, "Add:");
  EXPECT_EQ(st.table.MonitorCount, 0);
  Beacon("N0CALL>ID:N0CALL/R");
  EXPECT_EQ(st.core.IdCount, 2);
  // The second, shorter identification would have left columns 34 to 41 blank had it replaced the
  // first.
  EXPECT_EQ(Mid(StatusRow(), 18, 24), ".TNC ID:N0CALL/R RELAY/D");
  EXPECT_EQ(st.platform.screen->Point(0, alert_y), 6);
}

TEST_F(BeaconStore, NothingIsStoredForPositionsAndObjects) {
  Receive("N0CALL>APRS:anything");
  st.rx.StatusChanged = 0;
  StoreBeacon(st);
  // Receive sets StatusChanged back to -1, so this time ObjectFlag alone has to hold back the
  // store.
  Receive("N0CALL>APRS:anything");
  st.rx.ObjectFlag = -1;
  StoreBeacon(st);
  EXPECT_EQ(st.table.StatusCount, 0);
  EXPECT_EQ(refreshed, 0);
}

TEST_F(BeaconStore, MicEStatusReplacesTheBeaconText) {
  Receive("N0CALL>S32U6T:`(_fn\"Oj/>on the road");
  DecodeMicE(st, Destination6());
  // DecodePosition normally clears StatusChanged, but leaves it set when there is a Mic-E status,
  // and so the text still reaches StoreBeacon.
  DecodePosition(st);
  StoreBeacon(st);
  EXPECT_EQ(Mid(StatusRow(), 18), Fit(">TH-D7:>on the road", 63));
  EXPECT_EQ(st.rx.DecodeMark, "New:");

  int rows = st.table.StatusCount;
  Receive("W1AW>S32U6T:`(_fn\"Oj/");
  DecodeMicE(st, Destination6());
  DecodePosition(st);
  StoreBeacon(st);
  EXPECT_EQ(st.table.StatusCount, rows) << "an empty Mic-E status leaves no status line";
}

TEST_F(BeaconStore, SpaceModeListsTheWholeLine) {
  st.settings.SpaceMode = -1;
  st.rx.AprsOnlyFilter = -1;
  // The filter alone would keep this plain text off the list, as it does for A1 above; space mode
  // lists it all the same, header included.
  Beacon("N0CALL>APRS,ARISS:plain");
  ASSERT_EQ(st.table.MonitorCount, 1);
  EXPECT_EQ(st.table.MonitorLines[1], Fit("N0CALL>APRS,ARISS:plain", 80));
}

TEST_F(BeaconStore, AnnouncementsAndTelemetryPage) {
  // Gathers all announcements sent so far on each call, so a size that stays at 1 after the repeat
  // means nothing more was sent.
  auto sent = [&] {
    std::vector<std::string> out;
    for (const std::string& text : ts.fake.speaker.MorseSent())
      if (Left(text, 3) == "DE ") out.push_back(text);  // not the new-station cue
    return out;
  };
  st.settings.CwAnnounce = -1;
  Beacon("N0CALL>APRS:T#005,199,000,255,073,123,01101001");
  EXPECT_EQ(telemetry, 1);
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0], "DE N0CALL 99,000,255,073,123,01101001");
  Beacon("N0CALL>APRS:T#005,199,000,255,073,123,01101001");
  EXPECT_EQ(sent().size(), 1u) << "an unchanged text is not announced again";
}

}  // namespace
}  // namespace tavro::test
