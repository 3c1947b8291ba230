/*
 * Checks what one call of DispatchKey does with a key, from finding it to the steps that follow
 * its command. A key comes from QueuedKey, then KeyIn, then the keyboard, and may have another
 * meaning while a station is hooked. Menus and prompts take their further keys from the same
 * keyboard queue, so a test usually queues a whole sequence and dispatches once. The results are
 * read from the station state, the status rows and the list of questions asked. Quitting leaves
 * DispatchKey as the exception EndOfRun.
 */
#include "ui/dispatch.h"

#include <algorithm>
#include <ostream>

#include "core/error_trap.h"
#include "devices/device_state.h"
#include "map/map_state.h"
#include "msg/msg_state.h"
#include "rx/rx_state.h"
#include "support/demo_station.h"
#include "tx/tx_state.h"
#include "ui/list_pages.h"
#include "ui/ui_state.h"
#include "ui_fixture.h"

namespace tavro::test {
namespace {

struct RouteCase {
  // Also becomes the test's name in googletest, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  std::string keys;          // typed keys (each char one key) or one extended key
  std::string mode;          // DisplayMode before
  int hooked;                // HookedSlot before
  std::string expect_mode;   // DisplayMode after ("" = unchanged)
  std::string expect_asked;  // text of a prompt or menu the command opened ("" = none)
};

// The listing names a case by its name, not by its bytes.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class RouteTest : public UiTest, public ::testing::WithParamInterface<RouteCase> {};

// The loop goes on until the keyboard is empty, because a command may use up several keys or only
// one. An empty expect_mode means the mode must be the one set before, so a command that wrongly
// leaves the page fails here.
TEST_P(RouteTest, KeyReachesItsCommand) {
  const RouteCase& c = GetParam();
  CopyDataTree(t.fake.files);  // the commands read their help and symbol files
  AddStations(3);
  st.core.DisplayMode = c.mode;
  st.core.HookedSlot = c.hooked;
  // An extended key is two characters, a zero followed by the scan code, and must go in as one
  // key. Typing it would split it in two.
  if (c.keys.size() == 2 && c.keys[0] == '\0') keys.Press(c.keys);
  else keys.Type(c.keys);
  while (keys.Pending()) DispatchKey(st);
  EXPECT_EQ(st.core.DisplayMode, c.expect_mode.empty() ? c.mode : c.expect_mode);
  if (!c.expect_asked.empty()) {
    EXPECT_TRUE(Asked(c.expect_asked)) << c.expect_asked;
  }
}

// Compare rows that share a key to see what hooking changes. S asks "To:" without a hooked station
// but goes straight to the message text with one, and P opens the POS page from the bare map but
// does nothing while a station is hooked. Extended keys keep their command, though F2 then skips
// the recipient as well.
INSTANTIATE_TEST_SUITE_P(
    Keys, RouteTest,
    ::testing::Values(
        RouteCase{"P", "P", " MP", -1, "POS", ""}, RouteCase{"H", "h", " MP", -1, "POH", ""},
        RouteCase{"D", "D", " MP", -1, "POD", ""}, RouteCase{"T", "T", " MP", -1, "TRAF", ""},
        RouteCase{"ListStatus", "LS", " MP", -1, "LSL", "LIST:"},
        RouteCase{"ListLog", "LL", " MP", -1, "ALL", "LIST:"},
        RouteCase{"B", "B", " MP", -1, "BLTN", ""},
        RouteCase{"E", "E", " MP", -1, " MPREAD", ""},  // the messages window, to pick a line
        RouteCase{"S", "S", " MP", -1, " MPREAD", "To:"},
        RouteCase{"V", "V", " MP", -1, "VIEW", "View PATHS or DATA"},
        RouteCase{"Help", "?", " MP", -1, "", "HELPs:"},
        RouteCase{"F1", ExtendedKey(59), " MP", -1, "", "HELPs:"},
        RouteCase{"F2", ExtendedKey(60), " MP", -1, " MPREAD", "To:"},
        RouteCase{"AltEOnBulletins", ExtendedKey(18), "BLTN", -1, "BLTN", ""},
        RouteCase{"AltEOnMap", ExtendedKey(18), " MP", -1, "", ""},
        RouteCase{"AltC", ExtendedKey(46), " MP", -1, "POD", ""},
        RouteCase{"KOnMessages", "K", "MSGREAD", -1, "", ""},
        RouteCase{"KOnMap", "K", " MP", -1, "", ""},
        RouteCase{"XmtPosit", "XP", " MP", -1, "", "XMT:"},
        RouteCase{"InputAddObject", "IA", " MP", -1, "", "Latitude"},  // where the object goes
        RouteCase{"OpsFind", "OF", " MP", -1, "", "Enter CALL or Grid"},
        RouteCase{"ListTelemetry", "LT", " MP", -1, "TLM", ""},
        RouteCase{"ListResources", "LR", " MP", -1, "RES", ""},
        RouteCase{"FileSave", "FS", " MP", -1, "", "Enter filename (B=BACKUP)"},
        RouteCase{"FileNewShowsStatus", "FN", " MP", -1, "LSL", ""},
        // A hooked station takes only C, D, E, M, L and S.
        RouteCase{"HookedSend", "S", " MP", 2, " MPREAD", "Entr MsgText"},
        RouteCase{"HookedEdit", "E", " MP", 2, "", "New position report correct"},
        RouteCase{"HookedMove", "M", " MP", 2, "", ""},
        RouteCase{"HookedLog", "L", " MP", 2, "ALL", ""},
        RouteCase{"HookedOtherLetter", "B", " MP", 2, "", ""},
        RouteCase{"HookedPositionKey", "P", " MP", 2, "", ""},
        // Extended keys are taken before the hooked keys.
        RouteCase{"HookedF2", ExtendedKey(60), " MP", 2, " MPREAD", "Entr MsgText"}),
    [](const ::testing::TestParamInfo<RouteCase>& i) { return std::string(i.param.name); });

// What the keys of the message and bulletin pages do to their tables.
TEST_F(UiTest, PageKeysEraseBulletinsAndOldMessages) {
  st.msg.BulletinCount = 1;
  st.msg.BulletinLines[1] = Fit("W1AW> BLN1  :a bulletin", 86);
  st.core.DisplayMode = "BLTN";
  keys.Press(ExtendedKey(18));
  DispatchKey(st);
  EXPECT_EQ(st.msg.BulletinCount, 0);
  st.msg.ReceivedCount = 2;
  st.msg.ReceivedMessages[1] = "W1AW     :first{1";
  st.msg.ReceivedMessages[2] = "W1AW     :second{2";
  st.core.DisplayMode = "MSGREAD";
  keys.Type("K");
  DispatchKey(st);
  EXPECT_EQ(st.msg.ReceivedCount, 1);
}

TEST_F(UiTest, QueuedKeyReplacesTypedKeyWhichIsLost) {
  keys.Type("P");
  st.core.QueuedKey = "H";
  DispatchKey(st);
  EXPECT_EQ(st.core.DisplayMode, "POH");
  EXPECT_TRUE(st.core.QueuedKey.empty());
  // The typed P was thrown away and not kept for later, so the second dispatch finds no key and
  // the page stays.
  EXPECT_FALSE(keys.Pending());
  DispatchKey(st);
  EXPECT_EQ(st.core.DisplayMode, "POH");
}

TEST_F(UiTest, MouseKeyIsTakenBeforeTheKeyboardButAfterTheQueue) {
  keys.Type("P");
  st.core.KeyIn = "h";
  DispatchKey(st);
  EXPECT_EQ(st.core.DisplayMode, "POH");
  // Unlike a queued key, a mouse key leaves the keyboard alone, so the typed P is still there for
  // the next call.
  EXPECT_TRUE(keys.Pending());
}

// Without a key the call must not touch the times, or an idle station would look attended. With
// one, 4900 seconds have passed against a limit of 2000, so the key counts as a return: the period
// goes from 30 to 60 and a position is due at once.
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

// The hook is dropped after a key that finds the display off the map. F6 stays on the map, so it
// survives that one, while Z on the POS page clears it.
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
  // P is not among the hooked keys and would be ignored, so the station is released for this step
  // and hooked again afterwards.
  st.core.HookedSlot = -1;
  DispatchKey(st);
  st.core.HookedSlot = 1;
  keys.Type("Z");
  DispatchKey(st);
  EXPECT_EQ(st.core.HookedSlot, -1);
}

// The two keys are dispatched five seconds apart. Counting tones tells whether the notice came
// again, since its text could still be standing from the first time.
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
  EXPECT_EQ(st.tx.LastXmtCommandTime, 100);  // taken
  st.core.Now = 103.5;
  keys.Type("XS");
  DispatchKey(st);
  // A refused command does not restart the wait, so the next attempt is still measured from 100
  // and succeeds at 109.5.
  EXPECT_EQ(st.tx.LastXmtCommandTime, 100);  // refused
  EXPECT_EQ(Notice(), " Transmitting too rapidly.  (Wait 5 secs)...");
  st.core.Now = 109.5;
  keys.Type("XS");
  DispatchKey(st);
  EXPECT_EQ(st.tx.LastXmtCommandTime, 109.5);
  // A message line does not restart the time.
  st.core.Now = 119;
  keys.Type("XM\r");
  DispatchKey(st);
  keys.Type("XM\r");
  DispatchKey(st);
  // Both message commands come at the same moment and both reach their prompt, which shows that
  // the first did not set the time.
  EXPECT_EQ(std::count(script.asked.begin(), script.asked.end(), "Which MSG line"), 2);
  EXPECT_EQ(st.tx.LastXmtCommandTime, 109.5);
}

TEST_F(UiTest, InputMenuRefusedWhileLocked) {
  st.settings.OperatorLock = -1;
  keys.Type("IA");
  DispatchKey(st);
  EXPECT_FALSE(Asked("object name"));
}

// Three keys reach the junk filter because it sits one menu deeper than the log switch. The
// switches appear on different status rows, 42 for LOG and 41 for JUNK.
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

// P sets bit 64, and B pressed twice leaves the value as it was. A does not add to the bits but
// replaces them: 23 is 16 + 4 + 2 + 1, without the 64 set before. N clears the lot.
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
  // The address was typed in lower case and is stored in capitals.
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
  // The second MM switches the mode off again, and the tag must be emptied with it.
  EXPECT_EQ(st.rx.MasterRelayTag, "");
}

// The same key, Ctrl-N, switches both ways. It asks for a period only when turning net control on,
// so no answer is queued for the second press.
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
  // 350 screen lines divided by 25 rows give 14. Row height has to follow the row count, because
  // cursor positions are computed from it.
  EXPECT_EQ(st.core.RowHeight, 14);
  EXPECT_NE(st.core.MapPageStale, 0);
}

}  // namespace
}  // namespace tavro::test

namespace tavro::test {
namespace {

// A digit first looks for its saved view and falls back to a fixed range when there is none;
// higher digits give a closer view. The centre comes from the own row, where 3859.00N is 38 + 59 /
// 60 = 38.9833. A saved view supplies its own centre, so digit 3 goes to latitude 40 instead.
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
  // Choosing no role must also clear the path, not just the role letter.
  keys.Type("FEN");
  DispatchKey(st);
  EXPECT_EQ(st.settings.LanPath, "");

  keys.Type("IMR30\rA\r");
  DispatchKey(st);
  // The range is typed as 30 and kept as 30 / 60 = 0.5. The answer A gives mode 2, in which a
  // station in range needs no flag to raise the alarm.
  EXPECT_DOUBLE_EQ(st.settings.RadarRange, 0.5);
  EXPECT_EQ(st.settings.RadarMode, 2);
}

}  // namespace
}  // namespace tavro::test

namespace tavro::test {
namespace {

// Cancelling has to clear both marks of the alarm, the A in column 10 and AlarmSlot. The slot
// stays in CurrentSlot after the hook is released.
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
  // Deleting closes the gap, so the station from slot 3 now sits in slot 2. A slot number kept
  // elsewhere may therefore name another station afterwards.
  EXPECT_EQ(Left(st.table.StationLine[2], 5), "CALL3");
  EXPECT_EQ(st.core.HookedSlot, -1);
}

// F10 puts its own mode in DisplayMode besides setting Dozing, and the space bar must undo both.
// With TwoPages off there is no kept map page to flip to.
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

// With two pages, the lists show on page 0 while the map stays on page 1. As long as MapPageStale
// is 0, the space bar only has to flip the visible page.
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

// The down arrow is one key with two cursors. POS and LSL move the row cursor, the map moves its
// own, and ALL moves neither. Both positions are reset for each case so that an earlier move
// cannot pass for a new one.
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
    // Half a row more than four puts the cursor in the middle of the fifth row.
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

// FILE Quit ends the run (the quit sequence then saves); Esc, so often
// pressed to back out, asks first, and only "Y" quits.
TEST_F(UiTest, FileQuitEndsTheRunAndEscAsksFirst) {
  struct Case {
    const char* keys;
    bool asked, quits;
  } cases[] = {
      {"FQ", false, true},
      {"F\x1b\r", true, false},
      {"F\x1bY\r", true, true},
  };
  for (const Case& c : cases) {
    test::TestStation fresh;
    Station& s = fresh.st;
    s.platform.screen->SetTextRows(43);
    s.core.TextRows = 43;
    ScriptedAnswers answers;
    answers.Install(s);
    // The third character only says how the question is to be answered; it is not typed. For "FQ"
    // it is the string's closing zero, so reading it is still within bounds.
    if (c.keys[2] == 'Y') answers.answers = {"Y"};
    fresh.fake.keyboard.Type(std::string(c.keys).substr(0, 2));
    bool quit = false;
    // The exception must be caught here, since leaving DispatchKey this way is the expected result
    // and would otherwise fail the test.
    try {
      DispatchKey(s);
    } catch (const EndOfRun&) {
      quit = true;
    }
    EXPECT_EQ(quit, c.quits) << c.keys;
    EXPECT_EQ(!answers.asked.empty(), c.asked) << c.keys;
  }
}

}  // namespace
}  // namespace tavro::test
