// The own-data entries of the INPUT menus, typed through the menus of a
// whole station: position from the cursor and by entry, vehicle heading,
// and the I/O outputs.
#include "ui/own_data_entry.h"

#include <gtest/gtest.h>

#include "map/map_state.h"
#include "msg/transmit_due.h"
#include "tx/menu_station.h"
#include "tx/own_reports.h"
#include "tx/schedule.h"
#include "tx/tx_state.h"

namespace tavro {
namespace {

using test::MenuStation;

// Save-pos writes * and Up-pos writes + into column 11 and both take the cursor's position, while
// the time stamp, symbol and comment stay. The menu letter may be typed in either case.
TEST(OwnPositionFromCursor, SaveAndUpPositionsTakeTheCursorAndTheirTypeCharacter) {
  struct Case {
    const char* key;
    const char* cursor;
    const char* own;
  } cases[] = {
      {"S", "3901.50N/07702.25W", "N0CALL-7  *000000z3901.50N/07702.25W-PHG5230/home"},
      {"U", "3901.50N/07702.25W", "N0CALL-7  +000000z3901.50N/07702.25W-PHG5230/home"},
      {"u", "0012.00S/00130.00E", "N0CALL-7  +000000z0012.00S/00130.00E-PHG5230/home"},
      // No cursor placed (or the map was left): nothing changes.
      {"S", "", "N0CALL-7  @000000z3858.80N/07629.00W-PHG5230/home"},
  };
  for (const Case& c : cases) {
    MenuStation m;
    m.st.map.CursorPositionText = c.cursor;
    m.Type({"I", c.key});
    EXPECT_EQ(m.Own(), c.own) << c.key << " " << c.cursor;
    EXPECT_TRUE(m.kb.Saw(" INPUT:  AddOBJ, DF, EL-angle, MYdata>, PwrHtGain, Resource, Save-pos, Up-pos"));
  }
}

TEST(OwnPositionFromCursor, IsCommittedKeepsTheSymbolTableAndGoesOutAsAFixedReport) {
  MenuStation m;
  // The backslash in column 27 is the symbol table character. The cursor text has a slash at that
  // place, which must not be copied over it.
  m.st.table.StationLine[0] = Fit("N0CALL-7  @000000z3858.80N\\07629.00W-home", 80);
  m.st.map.CursorPositionText = "3901.50N/07702.25W";
  m.Type({"I", "S"});
  EXPECT_EQ(m.Own(), "N0CALL-7  *000000z3901.50N\\07702.25W-home");
  // The commit took the position as the station's own.
  EXPECT_NEAR(m.st.core.OwnLat, 39.025, 1e-6);
  // 7702.25W is 77 + 2.25 / 60 = 77.0375, so west counts as positive here.
  EXPECT_NEAR(m.st.core.OwnLon, 77.0375, 1e-6);
  EXPECT_EQ(m.st.core.HistoryCount, 1);
  // This record, marked * and stamped 000000z, goes out as a = report without a time.
  EXPECT_EQ(BuildPositionReport(m.st).payload, "=3901.50N\\07702.25W-home");
}

TEST(MyPosition, TypedLatitudeAndLongitudeBecomeTheOwnPositionAndGoOutAtOnce) {
  MenuStation m;
  m.st.tx.PositionPeriod = 900;
  // A due time well ahead shows that the entry pulls it in, from 45000 to 40000, and cuts the
  // period from 900 to 5. Without that, TransmitDue below would have nothing to send yet.
  m.st.tx.PositionDueTime = 45000;
  m.Type({"I", "M", "P"}, {"3900.00N", "07700.00W"});
  EXPECT_TRUE(m.kb.Saw(" INPUT MY:  BLTNgroups, I/O,  MSGgroups, Heading,  Posit,  Radar,  Status ? _"));
  EXPECT_TRUE(m.kb.Saw(" Latitude [3858.80N]"));
  EXPECT_TRUE(m.kb.Saw(" Longitude [07629.00W]"));
  EXPECT_EQ(m.Own(), "N0CALL-7  @000000z3900.00N/07700.00W-PHG5230/home");
  EXPECT_EQ(m.st.tx.PositionPeriod, 5);
  EXPECT_EQ(m.st.tx.PositionDueTime, 40000);
  // Empties the port record, so the report found afterwards must come from TransmitDue.
  m.Written();
  TransmitDue(m.st);
  EXPECT_NE(m.Written().find("=3900.00N/07700.00W-PHG5230/home\r"), std::string::npos);
}

TEST(MyPosition, OnlyTheLongitudeTypedKeepsTheLatitude) {
  MenuStation m;
  // An empty answer accepts the default shown in brackets, here the own latitude.
  m.Type({"I", "M", "P"}, {"", "12200.00W"});
  EXPECT_EQ(m.Own(), "N0CALL-7  @000000z3858.80N/12200.00W-PHG5230/home");
}

TEST(MyPosition, ABadFormatIsAskedAgainAndGivingUpChangesNothing) {
  MenuStation m;
  m.st.tx.PositionDueTime = 45000;
  // Four answers make two rounds. The X spoils the first, and both fields are asked again; two
  // empty answers then give up. The latitude typed in round one was valid but is dropped too,
  // since the pair is taken as a whole or not at all.
  m.Type({"I", "M", "P"}, {"3900.00N", "07700.00X", "", ""});
  // Asked again, with what was typed as the defaults.
  EXPECT_TRUE(m.kb.Saw(" Longitude [07700.00X]"));
  EXPECT_EQ(m.Own(), "N0CALL-7  @000000z3858.80N/07629.00W-PHG5230/home");
  EXPECT_EQ(m.st.tx.PositionDueTime, 45000);
}

// The variation is added to a magnetic heading and the result is brought into one turn: 10M with
// -11 gives -1, so 359, and 350m with 15 gives 365, so 5. Likewise 99999 leaves 279 after 277 full
// turns. 360 stays 360, and text without a number counts as 0. Just the three course digits at
// column 38 change; the speed after them stays.
TEST(VehicleHeading, AnswersTrueAndMagneticInTheCourseField) {
  struct Case {
    const char* typed;
    double mag_var;
    double heading;
    const char* comment;  // the own record from column 38
  } cases[] = {
      {"90", 0, 90, "090/045/mobile"},
      {"10M", -11, 359, "359/045/mobile"},
      {"350m", 15, 5, "005/045/mobile"},
      {"370", 0, 10, "010/045/mobile"},
      {"-30", 0, 330, "330/045/mobile"},
      {"360", 0, 360, "360/045/mobile"},
      {"99999", 0, 279, "279/045/mobile"},
      {"north", 0, 0, "000/045/mobile"},
  };
  for (const Case& c : cases) {
    MenuStation m;
    m.st.settings.MagVar = c.mag_var;
    m.st.table.StationLine[0] = Fit("N0CALL-7  @231200z3858.80N/07629.00W>123/045/mobile", 80);
    m.Type({"I", "M", "H"}, {c.typed});
    EXPECT_TRUE(m.kb.Saw(" Vehicle heading (End with M for magnetic) [ 0]")) << c.typed;
    EXPECT_DOUBLE_EQ(m.st.map.OwnHeading, c.heading) << c.typed;
    EXPECT_EQ(Mid(m.Own(), 38), c.comment) << c.typed;
  }
}

TEST(VehicleHeading, AMovingStationReportsItAndAnExtensionOrEmptyAnswerIsLeftAlone) {
  MenuStation m;
  m.st.table.StationLine[0] = Fit("N0CALL-7  @231200z3858.80N/07629.00W>000/045/mobile", 80);
  m.Type({"I", "M", "H"}, {"45"});
  // The moving record is sent as @ with its time stamp, unlike the 000000z home records above,
  // which go out as =.
  EXPECT_EQ(BuildPositionReport(m.st).payload, "@231200z3858.80N/07629.00W>045/045/mobile");

  // Enter keeps the heading shown as the default.
  m.Type({"I", "M", "H"}, {""});
  EXPECT_TRUE(m.kb.Saw(" Vehicle heading (End with M for magnetic) [ 45]"));
  EXPECT_DOUBLE_EQ(m.st.map.OwnHeading, 45);

  // A PHG extension or a plain comment has no course to write into.
  for (const char* record : {"N0CALL-7  @000000z3858.80N/07629.00W-PHG5230/home",
                             "N0CALL-7  @000000z3858.80N/07629.00W-home"}) {
    // The heading itself is still taken for these records, but the record must come back
    // unchanged, or the digits would overwrite PHG5230 or the comment.
    m.st.table.StationLine[0] = Fit(record, 80);
    m.Type({"I", "M", "H"}, {"270"});
    EXPECT_DOUBLE_EQ(m.st.map.OwnHeading, 270);
    EXPECT_EQ(m.Own(), record);
  }
}

TEST(EnterIo, TheNumberSetsThePrinterPortOutputs) {
  struct Case {
    int before;
    const char* typed;
    int after;
  } cases[] = {
      {0, "5", 5}, {9, "", 9}, {0, "300", 255}, {7, "-4", 0}, {3, "12.9", 12}, {3, "OFF", 0},
  };
  for (const Case& c : cases) {
    MenuStation m;
    // Set before the dialog opens, because the prompt shows the port's present value as its
    // default.
    m.fake.parallel.value = static_cast<uint8_t>(c.before);
    m.Type({"I", "M", "I"}, {c.typed});
    EXPECT_TRUE(m.kb.Saw(" Enter I/O [" + Str(c.before) + "]")) << c.typed;
    EXPECT_EQ(m.fake.parallel.value, c.after) << c.typed;
  }
}

}  // namespace
}  // namespace tavro
