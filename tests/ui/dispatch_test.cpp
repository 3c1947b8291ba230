#include "ui/dispatch.h"

#include <algorithm>
#include <ostream>

#include "core/error_trap.h"
#include "devices/device_state.h"
#include "map/map_state.h"
#include "rx/rx_state.h"
#include "tx/tx_state.h"
#include "ui/list_pages.h"
#include "ui/ui_state.h"
#include "ui_fixture.h"

namespace tavro::test {
namespace {

struct RouteCase {
  const char* name;
  std::string keys;          // typed keys (each char one key) or one extended key
  std::string mode;          // DisplayMode before
  int hooked;                // HookedSlot before
  std::string expect_mode;   // DisplayMode after ("" = unchanged)
  std::string expect_action; // action run ("" = none)
};

// The listing names a case by its name, not by its bytes.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class RouteTest : public UiTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RouteTest, KeyReachesItsCommand) {
  const RouteCase& c = GetParam();
  // The aux tools' own answers only record here; their tests are their own.
  for (const char* name : {"HelpMenu", "CdMap", "FindCommand", "ShowAloha", "FileDosShell"})
    st.ui.Actions[name] = [this, name](Station&) { ran.push_back(name); };
  AddStations(3);
  st.core.DisplayMode = c.mode;
  st.core.HookedSlot = c.hooked;
  if (c.keys.size() == 2 && c.keys[0] == '\0') keys.Press(c.keys);
  else keys.Type(c.keys);
  while (keys.Pending()) DispatchKey(st);
  EXPECT_EQ(st.core.DisplayMode, c.expect_mode.empty() ? c.mode : c.expect_mode);
  if (c.expect_action.empty()) EXPECT_TRUE(ran.empty()) << ran.front();
  else EXPECT_TRUE(Ran(c.expect_action));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RouteTest,
    ::testing::Values(
        RouteCase{"P", "P", " MP", -1, "POS", ""}, RouteCase{"H", "h", " MP", -1, "POH", ""},
        RouteCase{"D", "D", " MP", -1, "POD", ""}, RouteCase{"T", "T", " MP", -1, "TRAF", ""},
        RouteCase{"ListStatus", "LS", " MP", -1, "LSL", ""},
        RouteCase{"ListLog", "LL", " MP", -1, "ALL", ""},
        RouteCase{"B", "B", " MP", -1, "", "BulletinsPage"},
        RouteCase{"E", "E", " MP", -1, "", "MessagesPage"},
        RouteCase{"S", "S", " MP", -1, "", "MessageEntry"},
        RouteCase{"V", "V", " MP", -1, "VIEW", ""},
        RouteCase{"Help", "?", " MP", -1, "", "HelpMenu"},
        RouteCase{"F1", ExtendedKey(59), " MP", -1, "", "HelpMenu"},
        RouteCase{"F2", ExtendedKey(60), " MP", -1, "", "MessageReply"},
        RouteCase{"AltEOnBulletins", ExtendedKey(18), "BLTN", -1, "", "EraseBulletins"},
        RouteCase{"AltEOnMap", ExtendedKey(18), " MP", -1, "", ""},
        RouteCase{"AltC", ExtendedKey(46), " MP", -1, "POD", ""},
        RouteCase{"KOnMessages", "K", "MSGREAD", -1, "", "KillOldMessages"},
        RouteCase{"KOnMap", "K", " MP", -1, "", ""},
        RouteCase{"XmtPosit", "XP", " MP", -1, "", "XmtPosition"},
        RouteCase{"InputAddObject", "IA", " MP", -1, "", "AddObject"},
        RouteCase{"OpsFind", "OF", " MP", -1, "", "FindCommand"},
        RouteCase{"ListTelemetry", "LT", " MP", -1, "", "TelemetryPage"},
        RouteCase{"ListResources", "LR", " MP", -1, "RES", ""},
        RouteCase{"FileSave", "FS", " MP", -1, "", "FileSave"},
        RouteCase{"FileNewShowsStatus", "FN", " MP", -1, "LSL", ""},
        // A hooked station takes only C, D, E, M, L and S.
        RouteCase{"HookedSend", "S", " MP", 2, "", "MessageEntry"},
        RouteCase{"HookedEdit", "E", " MP", 2, "", "EditHooked"},
        RouteCase{"HookedMove", "M", " MP", 2, "", "EditHooked"},
        RouteCase{"HookedLog", "L", " MP", 2, "ALL", ""},
        RouteCase{"HookedOtherLetter", "B", " MP", 2, "", ""},
        RouteCase{"HookedPositionKey", "P", " MP", 2, "", ""},
        // Extended keys are taken before the hooked keys.
        RouteCase{"HookedF2", ExtendedKey(60), " MP", 2, "", "MessageReply"}),
    [](const ::testing::TestParamInfo<RouteCase>& i) { return std::string(i.param.name); });

TEST_F(UiTest, QueuedKeyReplacesTypedKeyWhichIsLost) {
  keys.Type("P");
  st.core.QueuedKey = "H";
  DispatchKey(st);
  EXPECT_EQ(st.core.DisplayMode, "POH");
  EXPECT_TRUE(st.core.QueuedKey.empty());
  EXPECT_FALSE(keys.Pending());
  DispatchKey(st);
  EXPECT_EQ(st.core.DisplayMode, "POH");
}

TEST_F(UiTest, MouseKeyIsTakenBeforeTheKeyboardButAfterTheQueue) {
  keys.Type("P");
  st.core.KeyIn = "h";
  DispatchKey(st);
  EXPECT_EQ(st.core.DisplayMode, "POH");
  EXPECT_TRUE(keys.Pending());
}

TEST_F(UiTest, AfterKeyStepsRunOnlyWhenThereWasAKey) {
  st.core.Now = 5000;
  st.core.LastKeyTime = 100;
  st.core.IdleSeconds = 2000;
  st.tx.PositionPeriod = 30;
  DispatchKey(st);
  EXPECT_EQ(st.core.LastKeyTime, 100);
  EXPECT_EQ(st.tx.PositionPeriod, 30);

  keys.Type("Z");
  DispatchKey(st);
  EXPECT_EQ(st.core.LastKeyTime, 5000);
  EXPECT_EQ(st.tx.PositionPeriod, 60);
  EXPECT_EQ(st.tx.PositionDueTime, 5000);
  EXPECT_TRUE(st.core.LastKey.empty());
  EXPECT_TRUE(st.core.KeyIn.empty());
}

TEST_F(UiTest, LeavingTheMapUnhooksAndNetControlWarns) {
  AddStations(2);
  st.core.DisplayMode = " MP";
  st.core.HookedSlot = 1;
  st.settings.NetControl = 3;
  keys.Press(ExtendedKey(64));  // F6 keeps the map
  DispatchKey(st);
  EXPECT_EQ(st.core.HookedSlot, 1);
  EXPECT_EQ(Left(Notice(), 20), " ***  CAUTION!  NETC");
  EXPECT_EQ(st.tx.Qrt, -1);
  EXPECT_NE(Row(42).find("| QRT "), std::string::npos);
  keys.Type("P");
  st.core.HookedSlot = -1;
  DispatchKey(st);
  st.core.HookedSlot = 1;
  keys.Type("Z");
  DispatchKey(st);
  EXPECT_EQ(st.core.HookedSlot, -1);
}

TEST_F(UiTest, NewBulletinNoticeAtMostEveryTenSeconds) {
  st.msg.NewBulletinFlag = -1;
  st.core.Now = 1000;
  keys.Type("ZZ");
  DispatchKey(st);
  EXPECT_EQ(Notice(), "NEW BULLETIN! CK B-PAGE");
  size_t tones = t.fake.speaker.tones.size();
  EXPECT_GT(tones, 0u);
  st.core.Now = 1005;
  DispatchKey(st);
  EXPECT_EQ(t.fake.speaker.tones.size(), tones);
}

TEST_F(UiTest, XmtTooRapidlyShowsTheSecondsToWait) {
  st.core.Now = 100;
  keys.Type("XP");
  DispatchKey(st);
  EXPECT_TRUE(Ran("XmtPosition"));
  ran.clear();
  st.core.Now = 103.5;
  keys.Type("XS");
  DispatchKey(st);
  EXPECT_FALSE(Ran("XmtStatus"));
  EXPECT_EQ(Notice(), " Transmitting too rapidly.  (Wait 5 secs)...");
  st.core.Now = 109.5;
  keys.Type("XS");
  DispatchKey(st);
  EXPECT_TRUE(Ran("XmtStatus"));
  // A message line does not restart the time.
  st.core.Now = 119;
  keys.Type("XMXM");
  DispatchKey(st);
  DispatchKey(st);
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "XmtMessageLine"), 2);
}

TEST_F(UiTest, InputMenuRefusedWhileLocked) {
  st.settings.OperatorLock = -1;
  keys.Type("IA");
  DispatchKey(st);
  EXPECT_FALSE(Ran("AddObject"));
}

TEST_F(UiTest, ControlsTogglesRedrawTheStatusLines) {
  st.settings.LogEnabled = 0;
  keys.Type("CL");
  DispatchKey(st);
  EXPECT_EQ(st.settings.LogEnabled, -1);
  EXPECT_EQ(Mid(Row(42), 6, 6), "| LOG ");
  keys.Type("CFJ");
  DispatchKey(st);
  EXPECT_EQ(st.settings.JunkFilter, -1);
  EXPECT_NE(Row(41).find("| JUNK "), std::string::npos);
}

TEST_F(UiTest, PrintMenuTogglesBitsByLetter) {
  keys.Type("FPP");
  DispatchKey(st);
  EXPECT_EQ(st.settings.PrintMode, 64);
  keys.Type("FPBFPB");
  DispatchKey(st);
  DispatchKey(st);
  EXPECT_EQ(st.settings.PrintMode, 64);
  keys.Type("FPA");
  DispatchKey(st);
  EXPECT_EQ(st.settings.PrintMode, 23);
  keys.Type("FPN");
  DispatchKey(st);
  EXPECT_EQ(st.settings.PrintMode, 0);
}

// SETUP MODES: each answer switches its mode and the TNC is told again.
TEST_F(UiTest, ModesMenuSwitchesEachMode) {
  keys.Press(ExtendedKey(31));  // Alt-S
  keys.Type("MS");
  DispatchKey(st);
  EXPECT_NE(st.settings.SpecialMode, 0);
  EXPECT_NE(st.rx.AprsOnlyFilter, 0);
  keys.Press(ExtendedKey(31));
  keys.Type("MM");
  DispatchKey(st);
  EXPECT_EQ(st.rx.MasterRelayTag, ",ZDIGI");
  keys.Press(ExtendedKey(31));
  keys.Type("MNq3net\r");
  DispatchKey(st);
  EXPECT_EQ(st.settings.AltNetAddress, "Q3NET");
  for (const char* answer : {"MA", "MO", "MW", "MZ"}) {
    keys.Press(ExtendedKey(31));
    keys.Type(answer);
    DispatchKey(st);
  }
  EXPECT_NE(st.settings.AutoSpaceMode, 0);
  EXPECT_NE(st.settings.GpsOutAll, 0);
  EXPECT_NE(st.devices.gps.WaypointInput, 0);
  EXPECT_NE(st.tx.ZipLanMode, 0);
  keys.Press(ExtendedKey(31));
  keys.Type("MM");
  DispatchKey(st);
  EXPECT_EQ(st.rx.MasterRelayTag, "");
}

TEST_F(UiTest, NetControlKeyAsksThePeriodAndCancels) {
  keys.Press(std::string(1, '\x0e'));
  keys.Type("120\r");
  DispatchKey(st);
  EXPECT_NE(st.settings.NetControl, 0);
  EXPECT_EQ(st.settings.NetControlInterval, 120);
  keys.Press(std::string(1, '\x0e'));
  DispatchKey(st);
  EXPECT_EQ(st.settings.NetControl, 0);
}

TEST_F(UiTest, F7SwapsTextRows) {
  st.core.DisplayMode = "POS";  // over a text page the map is only marked stale
  keys.Press(ExtendedKey(65));
  DispatchKey(st);
  EXPECT_EQ(st.core.TextRows, 25);
  EXPECT_EQ(st.core.AltTextRows, 43);
  EXPECT_EQ(st.platform.screen->TextRows(), 25);
  EXPECT_EQ(st.core.RowHeight, 14);
  EXPECT_NE(st.core.MapPageStale, 0);
}

}  // namespace
}  // namespace tavro::test

namespace tavro::test {
namespace {

TEST_F(UiTest, DigitWithoutSavedViewSetsItsRangeAndCentresOnTheOwnStation) {
  st.map.MapLock = 0;  // redraw the resident map; no catalogue needed
  st.table.StationLine[0] = Fit("OWNCALL   @231200z3859.00N/07629.00W-", 80);
  struct Case {
    char digit;
    double range;
  };
  for (Case c : {Case{'5', 49}, Case{'1', 169}, Case{'9', 1}}) {
    keys.Type(std::string(1, c.digit));
    DispatchKey(st);
    EXPECT_EQ(st.map.MapRange, c.range) << c.digit;
  }
  EXPECT_NEAR(st.map.MapCenterLat, 38.9833, 1e-3);
  EXPECT_NEAR(st.map.MapCenterLon, 76.4833, 1e-3);
  st.map.SavedViews[3] = SavedView{40, 75, 16};
  keys.Type("3");
  DispatchKey(st);
  EXPECT_EQ(st.map.MapRange, 16);
  EXPECT_EQ(st.map.MapCenterLat, 40);
  EXPECT_EQ(st.core.DisplayMode, " MP");
}

}  // namespace
}  // namespace tavro::test

namespace tavro::test {
namespace {

TEST_F(UiTest, NetworkBackupRoleAndRadarRange) {
  keys.Type("FEMX:\r45\r");
  DispatchKey(st);
  EXPECT_EQ(st.settings.LanBackupMode, "M");
  EXPECT_EQ(st.settings.LanPath, "X:");
  EXPECT_EQ(st.settings.LanInterval, 45);
  keys.Type("FEN");
  DispatchKey(st);
  EXPECT_EQ(st.settings.LanPath, "");

  keys.Type("IMR30\rA\r");
  DispatchKey(st);
  EXPECT_DOUBLE_EQ(st.settings.RadarRange, 0.5);
  EXPECT_EQ(st.settings.RadarMode, 2);
}

}  // namespace
}  // namespace tavro::test

namespace tavro::test {
namespace {

TEST_F(UiTest, HookedCancelAndDelete) {
  st.map.MapLock = 0;
  AddStations(3);
  st.core.DisplayMode = " MP";
  SetChar(st.table.StationLine[2], 10, 'A');
  st.core.AlarmSlot = 2;
  st.core.HookedSlot = 2;
  keys.Type("C");
  DispatchKey(st);
  EXPECT_EQ(CharAt(st.table.StationLine[2], 10), ' ');
  EXPECT_EQ(st.core.AlarmSlot, -1);
  EXPECT_EQ(st.core.HookedSlot, -1);
  EXPECT_EQ(st.core.CurrentSlot, 2);
  EXPECT_EQ(Left(Row(40), 8), " Cursr@ ");

  st.core.HookedSlot = 2;
  keys.Type("d");
  DispatchKey(st);
  EXPECT_EQ(st.table.StationCount, 2);
  EXPECT_EQ(Left(st.table.StationLine[2], 5), "CALL3");
  EXPECT_EQ(st.core.HookedSlot, -1);
}

TEST_F(UiTest, ScreenSaverDozesUntilSpace) {
  st.map.MapLock = 0;
  st.core.TwoPages = 0;
  keys.Press(ExtendedKey(68));
  DispatchKey(st);
  EXPECT_EQ(st.core.Dozing, -1);
  EXPECT_EQ(st.core.DisplayMode, "DOZ");
  EXPECT_EQ(RTrim(Row(2)), " SCREEN is DOZing... Hit SPACE-BAR for map or 'L,P,H,D,R,T' to restore");
  keys.Type(" ");
  DispatchKey(st);
  EXPECT_EQ(st.core.Dozing, 0);
  EXPECT_EQ(st.core.DisplayMode, " MP");
}

TEST_F(UiTest, SpaceShowsTheKeptMapPage) {
  st.core.TwoPages = -1;
  st.core.MapPageStale = 0;
  keys.Type("P");
  DispatchKey(st);
  EXPECT_EQ(st.platform.screen->VisualPage(), 0);
  keys.Type(" ");
  DispatchKey(st);
  EXPECT_EQ(st.platform.screen->VisualPage(), 1);
  EXPECT_EQ(st.core.DisplayMode, " MP");
}

}  // namespace
}  // namespace tavro::test

namespace tavro::test {
namespace {

TEST_F(UiTest, ArrowsMoveTheMapCursorOrTheRowCursorByMode) {
  AddStations(3);
  struct Case {
    const char* mode;
    bool map_cursor_moves;
    bool row_cursor_moves;
  };
  for (Case c : {Case{" MP", true, false}, Case{"POS", false, true}, Case{"LSL", false, true},
                 Case{"ALL", false, false}}) {
    st.core.DisplayMode = c.mode;
    st.map.CursorLat = 39;
    st.ui.RowCursorY = 4.5 * st.core.RowHeight;
    keys.Press(ExtendedKey(80));
    DispatchKey(st);
    EXPECT_EQ(st.map.CursorLat != 39, c.map_cursor_moves) << c.mode;
    EXPECT_EQ(st.ui.RowCursorY != 4.5 * st.core.RowHeight, c.row_cursor_moves) << c.mode;
  }
}

}  // namespace
}  // namespace tavro::test

namespace tavro::test {
namespace {

// FILE Quit goes straight out when the quit saves; it asks first when the
// quit would lose what was heard, and Esc (so often pressed to back out)
// always asks. Only "Y" quits; Enter keeps the station running.
TEST_F(UiTest, FileQuitAsksBeforeLosingDataAndEscAlwaysAsks) {
  struct Case {
    bool saves;      // the quit sequence saves the data
    int stations;
    const char* keys;
    bool asked, quits;
  } cases[] = {
      {true, 3, "FQ\r", false, true},
      {false, 0, "FQ\r", false, true},
      {false, 3, "FQ\r", true, false},
      {false, 3, "FQy\r", true, true},
      {true, 3, "F\x1b\r", true, false},
      {true, 3, "F\x1bY\r", true, true},
  };
  for (const Case& c : cases) {
    test::TestStation fresh;
    Station& s = fresh.st;
    WireUi(s);
    s.platform.screen->SetTextRows(43);
    s.core.TextRows = 43;
    int saves = 0, restores = 0;
    if (c.saves) s.hooks.SaveOnQuit = [&](Station&) { ++saves; };
    s.hooks.RestoreTnc = [&](Station&) { ++restores; };
    s.table.StationCount = c.stations;
    fresh.fake.keyboard.Type(c.keys);
    bool quit = false;
    try {
      DispatchKey(s);
    } catch (const QuitProgram&) {
      quit = true;
    }
    EXPECT_EQ(quit, c.quits) << c.keys << " " << c.stations;
    EXPECT_EQ(restores, c.quits ? 1 : 0) << c.keys;
    EXPECT_EQ(saves, c.quits && c.saves ? 1 : 0) << c.keys;
    // A question takes the last Enter; without one it is still waiting.
    EXPECT_EQ(!fresh.fake.keyboard.Pending(), c.asked) << c.keys << " " << c.stations;
  }
}

}  // namespace
}  // namespace tavro::test
