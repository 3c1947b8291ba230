/*
 * Checks the texts a station builds to report its position, status and objects, and the operator
 * entries that edit the stored lines. The reports come from fixed-column records in st.table, with
 * switches in st.tx and st.settings choosing the format. Building a position report also changes
 * state: it can renew the stored stamp, fill in the grid square, restore a symbol and affect the
 * next change check, so the order of calls matters in several tests. The entry tests answer their
 * prompts through ScriptedAnswers.
 */
#include "tx/own_reports.h"

#include <gtest/gtest.h>

#include "support/scripted_answers.h"
#include "tx/tx_state.h"
#include "tx_fixture.h"

namespace tavro {
namespace {

using test::TxStation;

// Columns count from 1: the stamp starts at 11, latitude at 19, longitude at 28, the symbol is at
// 37, the seven-character extension starts at 38 and the comment behind its slash at 46. The edits
// by column in later tests rely on this layout.
const char* kFixed = "N0CALL-7  @000000z3858.80N/07628.80W-PHG5230/home";

// Grid format -1 gives the ">" form and 99 the bracketed one; position format -1 compresses.
// Compression turns PHG5230 into the range characters "{7!": 25 W, 40 ft and 3 dB give about 11
// miles, 2 * 1.08^22 is about 10.9, and 33 + 22 is 55, the code of '7'.
TEST(PositionReport, TextPerFormat) {
  struct Case {
    const char* record;
    int position_format, grid_format;
    const char* payload;
  } cases[] = {
      {kFixed, 0, 0, "=3858.80N/07628.80W-PHG5230/home"},
      {kFixed, 0, -1, ">FM18sx/- PHG5230/home"},
      {kFixed, 0, 99, "[FM18sx]PHG5230/home"},
      // A moving station keeps its stored "@" time stamp.
      {"N0CALL-7  @231155z3858.80N/07628.80W>090/045/moving", 0, 0, "@231155z3858.80N/07628.80W>090/045/moving"},
      // A weather station's tag keeps the stored stamp too.
      {"N0CALL-7  @231155z3858.80N/07628.80W_.../...g...t050 Dvs", 0, 0,
       "@231155z3858.80N/07628.80W_.../...g...t050 Dvs"},
      {"N0CALL-7  @000000z3858.80N/07628.80W-PHG5230/home", -1, 0, "=/:hu!;/x!-{7!home"},
      {"N0CALL-7  @000000z3858.80N/07628.80W-quiet", -1, 0, "=/:hu!;/x!-  !quiet"},
  };
  for (const Case& c : cases) {
    TxStation t;
    t.st.table.StationLine[0] = Fit(c.record, 80);
    t.st.tx.PositionFormat = c.position_format;
    t.st.tx.GridFormat = c.grid_format;
    PositionReport r = BuildPositionReport(t.st);
    EXPECT_EQ(r.payload, c.payload) << c.record << " " << c.position_format << " " << c.grid_format;
    EXPECT_TRUE(r.position_set);
  }
}

TEST(PositionReport, AFixedStationsRecordGetsAFreshTimeStamp) {
  TxStation t;
  t.st.table.StationLine[0] = Fit(kFixed, 80);
  BuildPositionReport(t.st);
  // The payload of a fixed station carries no stamp, but the build still writes the current time
  // into the record.
  EXPECT_EQ(Mid(t.st.table.StationLine[0], 11, 8), "@231200z");
  EXPECT_EQ(t.st.tx.GridSquare, "FM18sx");
}

TEST(PositionReport, AGpsDrivenStationSendsItsStoredStamp) {
  TxStation t;
  t.st.table.StationLine[0] = Fit("N0CALL-7  @231155z3858.80N/07628.80W>", 80);
  t.st.settings.GpsOnDevicePort = -1;
  EXPECT_EQ(BuildPositionReport(t.st).payload, "@231155z3858.80N/07628.80W>");
  // GpsOff outweighs GpsOnDevicePort. The record has no course and speed, so the station now
  // counts as fixed and its stamp is not sent.
  t.st.settings.GpsOff = -1;
  EXPECT_EQ(BuildPositionReport(t.st).payload, "=3858.80N/07628.80W>");
}

TEST(PositionReport, OnlyMoreThanTheExtensionCountsAsAChange) {
  TxStation t;
  t.st.table.StationLine[0] = Fit("N0CALL-7  @231155z3858.80N/07628.80W>090/045/moving", 80);
  // Each build is compared with the one before it, so the first counts as a change and an
  // identical second one does not.
  EXPECT_TRUE(BuildPositionReport(t.st).changed);
  EXPECT_FALSE(BuildPositionReport(t.st).changed);
  // Course and speed at column 38 and the stamp at column 12 may both differ without counting as
  // new text; the comment at column 46 does count.
  SetMid(t.st.table.StationLine[0], 38, "180/050");
  SetMid(t.st.table.StationLine[0], 12, "231157z");
  EXPECT_FALSE(BuildPositionReport(t.st).changed);
  SetMid(t.st.table.StationLine[0], 46, "parked");
  EXPECT_TRUE(BuildPositionReport(t.st).changed);
}

TEST(PositionReport, AnUnsetPositionIsNotSendable) {
  TxStation t;
  t.st.table.StationLine[0] = Fit("N0CALL    @000000z0000.00N/00000.00W/PHG5230", 80);
  EXPECT_FALSE(BuildPositionReport(t.st).position_set);
}

TEST(PositionReport, ATemporarySymbolGoesBackAfterHalfAnHour) {
  TxStation t;
  t.st.table.StationLine[0] = Fit("N0CALL-7  @000000z3858.80N/07628.80W_", 80);
  t.st.core.Now = 5000;
  // At 5000 the symbol is 1000 s old and stays; at 6000 it is 2000 s old, past the 1800 s, and
  // goes back. A time of 0 then marks that no temporary symbol is pending.
  t.st.tx.TempSymbolTime = 4000;
  BuildPositionReport(t.st);
  EXPECT_EQ(CharAt(t.st.table.StationLine[0], 37), '_');
  t.st.core.Now = 6000;
  BuildPositionReport(t.st);
  EXPECT_EQ(CharAt(t.st.table.StationLine[0], 37), '/');
  EXPECT_EQ(t.st.tx.TempSymbolTime, 0);
}

// Longitude is positive to the west. For 76.48 W, 180 - 76.48 = 103.52 holds five 20-degree fields
// (F), then one 2-degree square (1), then 18 steps of 5 minutes (s). At exactly 76.0 the result is
// already the next square east, FM28.
TEST(GridSquare, LocatorsAroundTheWorld) {
  struct Case {
    double lat, lon;
    const char* grid;
  } cases[] = {{38.98, 76.48, "FM18sx"}, {51.5, 0.12, "IO91wm"}, {-33.86, -151.21, "QF56od"},
               {38.98, 76.0, "FM28ax"}, {0, 0, "JJ00aa"}};
  for (const Case& c : cases) EXPECT_EQ(ComputeGridSquare(c.lat, c.lon), c.grid) << c.lat << " " << c.lon;
}

TEST(CompressedPosition, CourseSpeedRangeCharacters) {
  struct Case {
    const char* ext;
    const char* cst;
  } cases[] = {{"PHG5230/", "{7!"}, {"PHG0000/", "{!!"}, {"090/045/", "8S!"}, {"DFS2360/", "!!!"}, {"", "  !"}};
  for (const Case& c : cases) {
    std::string record = Fit(std::string("N0CALL-7  @000000z3858.80N/07628.80W-") + c.ext + "x", 80);
    // The compressed text has the symbol table at 1, latitude at 2, longitude at 6, the symbol at
    // 10, these three characters at 11 and the comment from 14. For speed 45, 'S' stands for 50,
    // as 1.08^50 - 1 is about 45.9.
    EXPECT_EQ(Mid(CompressPosition(record), 11, 3), c.cst) << c.ext;
    EXPECT_EQ(RTrim(Mid(CompressPosition(record), 14)), "x") << c.ext;
  }
}

TEST(StatusReport, NormalGridAndNone) {
  TxStation t;
  EXPECT_EQ(BuildStatusReport(t.st), ">231200zOn the air");
  t.st.tx.GridSquare = "FM18sx";
  t.st.tx.GridFormat = -1;
  EXPECT_EQ(BuildStatusReport(t.st), ">FM18sx- On the air");
  t.st.tx.GridFormat = 0;
  // SpaceMode forces the grid form even with GridFormat at 0.
  t.st.settings.SpaceMode = -1;
  EXPECT_EQ(BuildStatusReport(t.st), ">FM18sx- On the air");
  t.st.settings.SpaceMode = 0;
  // The padding to ten characters covers all of "On the air"; a status of "none" yields an empty
  // report, so there is nothing to send.
  SetMid(t.st.table.StatusLines[0], 26, "none      ");
  EXPECT_EQ(BuildStatusReport(t.st), "");
}

// The name is sent as nine characters, blanks included. A live object's "+" in the record goes out
// as "*", while the "_" of a killed one is kept.
TEST(ObjectReport, LiveNewAndKilledObjects) {
  TxStation t;
  t.st.table.StationLine[1] = Fit("FIELDDAY  +231100z3859.00N/07630.00W;club site", 80);
  t.st.table.StationLine[2] = Fit("FIELDDAY2 _231100z3859.00N/07630.00W;gone", 80);
  EXPECT_EQ(BuildObjectReport(t.st, 1), ";FIELDDAY *231100z3859.00N/07630.00W;club site");
  EXPECT_EQ(BuildObjectReport(t.st, 2), ";FIELDDAY2_231100z3859.00N/07630.00W;gone");
  t.st.tx.PositionFormat = 999;
  EXPECT_EQ(Left(BuildObjectReport(t.st, 1), 18), ";FIELDDAY *231100z");
  // The first 18 characters are the same in both formats; here a compressed position starts with
  // its symbol table, where the plain one has a latitude digit. The stored record must stay
  // uncompressed.
  EXPECT_EQ(Mid(BuildObjectReport(t.st, 1), 19, 1), "/");
  EXPECT_EQ(Mid(t.st.table.StationLine[1], 19, 8), "3859.00N");
}

TEST(StatusEntry, NewTextRestartsTheStatusDecay) {
  TxStation t;
  test::ScriptedAnswers answers;
  answers.Install(t.st);
  answers.answers = {"NET TONIGHT"};
  t.st.core.Now = 1000;
  EnterStatusText(t.st);
  EXPECT_EQ(RTrim(t.st.table.StatusLines[0]), "N0CALL-7  230700 >231200zNET TONIGHT");
  EXPECT_EQ(t.st.tx.StatusPeriod, 8);
  // The new text is due at once, since the due time equals Now.
  EXPECT_EQ(t.st.tx.StatusDueTime, 1000);
  // An empty answer keeps the current text.
  answers.answers = {""};
  EnterStatusText(t.st);
  EXPECT_EQ(RTrim(t.st.table.StatusLines[0]), "N0CALL-7  230700 >231200zNET TONIGHT");
}

// In the first case 25 W gives 5 (its root), 40 ft gives 2 (10 doubled twice), the gain stays 3
// and 90 degrees gives 2 (steps of 45). A new extension pushes the comment right, an existing one
// is replaced, and kind 0 writes DFS instead of PHG.
TEST(PhgEntry, DigitsAndWhereTheyGo) {
  struct Case {
    int kind;
    std::vector<std::string> answers;
    const char* record;
    const char* after;
  } cases[] = {
      {1, {"25", "40", "3", "90"}, "N0CALL    @000000z3858.80N/07628.80W-home", "N0CALL    @000000z3858.80N/07628.80W-PHG5232/home"},
      {1, {"", "", "", ""}, "N0CALL    @000000z3858.80N/07628.80W-PHG9999/home", "N0CALL    @000000z3858.80N/07628.80W-PHG3130/home"},
      {0, {"-7", "5", "0", "0"}, "N0CALL    @000000z3858.80N/07628.80W\\", "N0CALL    @000000z3858.80N/07628.80W\\DFS7000/"},
      {1, {"100", "", "", ""}, "N0CALL    @000000z3858.80N/07628.80Wl", "N0CALL    @000000z3858.80N/07628.80Wl"},
  };
  for (const Case& c : cases) {
    TxStation t;
    test::ScriptedAnswers answers;
    answers.Install(t.st);
    answers.answers.assign(c.answers.begin(), c.answers.end());
    std::string record = Fit(c.record, 80);
    // The record is edited in place, so the result is read from the string passed in, not from the
    // station's table.
    EnterPhg(t.st, c.kind, record);
    EXPECT_EQ(RTrim(record), c.after) << c.record;
  }
}

}  // namespace
}  // namespace tavro
