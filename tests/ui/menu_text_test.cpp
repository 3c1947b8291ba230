// Every menu line as the operator sees it while the menu waits.
#include <deque>

#include "ui/dispatch.h"
#include "ui_fixture.h"

namespace tavro::test {
namespace {

// Types keys and notes the bottom row each time the program asks for one.
class PeekKeyboard : public Keyboard {
 public:
  explicit PeekKeyboard(const Screen& s) : screen_(s) {}
  // The row is noted before the key is handed out, so seen[i] is what stood there when key i was
  // asked for. For F, P the entries are the row before F, the FILE menu and the PRINT menu. A poll
  // that finds no key adds an entry too.
  std::string Poll() override {
    seen.push_back(RTrim(screen_.TextRow(screen_.TextRows())));
    if (keys.empty()) return "";
    std::string k = keys.front();
    keys.pop_front();
    return k;
  }
  bool Pending() const override { return !keys.empty(); }
  std::deque<std::string> keys;
  std::vector<std::string> seen;

 private:
  // Held by reference, so the screen must outlive the keyboard.
  const Screen& screen_;
};

// One menu path and the line its last key brings up. Keys are strings because an extended key is
// two characters, the first of them NUL.
struct MenuCase {
  std::vector<std::string> keys;  // the last key opens the menu
  const char* line;
};

// Each case types its path and one Enter more. The menu's poll for that Enter is what records the
// finished line, at index keys.size().
TEST_F(UiTest, MenuLinesReadAsTheOperatorSeesThem) {
  const MenuCase cases[] = {
      {{"L"}, " LIST:  DX,  Log,  QVSATTLM,  Resources,  Status,  Telemetry ? _"},
      {{"X"}, " XMT:  All, Bltns, CQ, LastACK, Msgs, Objects, Posit, Query, Resource, Status ? _"},
      {{"F"}, " FILE:  Appnd, DOS, Ethrnet, Load, New, Print>, Quit(ESC), Replay, Save, sOrt ? _"},
      {{"F", "P"}, " PRINT:  All(BMOT), Blns, Msgs, Objects, Status, Traffic, Posits, Wx, None ? _"},
      {{"I"}, " INPUT:  AddOBJ, DF, EL-angle, MYdata>, PwrHtGain, Resource, Save-pos, Up-pos ? _"},
      {{"I", "M"}, " INPUT MY:  BLTNgroups, I/O,  MSGgroups, Heading,  Posit,  Radar,  Status ? _"},
      {{"O"}, " OPERATIONS:  ALARMSclear, COMM, Find, ReplayTrks, ShowALOHA, Unproto ? _"},
      {{"C"}, " CONTROLS:  Bands>, Cw, DR, Filters>, Metric, Log, Xmt, Uplnks, War! ? _"},
      {{"C", "B"}, " BANDS:  2PORT,  HF,  VHF ? _"},
      {{"C", "C"}, " CW COMMANDS:  Enable,  Disable,   Setspeed, Test ? _"},
      {{"C", "F"}, " FILTERS:  Fade-gray, HFgate, Ignore, Junk, Limit, PosFltr, Other/APRS, WayPTS ? _"},
      {{ExtendedKey(31)}, " SETUP:  Config, DF>, Formats>, GPS>, Modes>, Other>, Ports, Rates, SAVE, TNC ? _"},
      {{ExtendedKey(31), "D"}, " DF SETUP:   DFSP,  J-dfJr,  MAGvar ? _"},
      {{ExtendedKey(31), "F"},
       " FORMATS:  3rdParty, Compressed, Decimal, Grid-Square, [GG##gg], Mscatter, NORMAL, Space ? _"},
      {{ExtendedKey(31), "G"}, " GPS:  DGPS, Modes>, Off/On-GPS, Plot, Timesync, Waypoints ? _"},
      {{ExtendedKey(31), "G", "M"},
       " GPS MODES:   BothGGA/RMC, ESP, GGA, HSP, Klynas, My$, NMEAlog, RMC, SPM ? _"},
      {{ExtendedKey(31), "M"}, " MODES:  Autospace, altNet, Master, OutNEWgga, Special, WayPTS, ZipLan ? _"},
      {{ExtendedKey(31), "O"}, " OTHER: AGL, Beeps, Chkpt, DST, Game, Lock, MidniteSav, Redraw, SSavr, Vcnty, Zone ? _"},
      {{"J"}, " JUST: 1sym, Active, Digis, HF,Icons, Mobles, Objs, Print, Spcl, VHF, WX ? _"},
      {{"M"}, " MAPS:  Config, Features, Lock, Mrkrs, Overlays, Plots, Show, Up,Dn,Home, <^> ? _"},
  };
  for (const MenuCase& c : cases) {
    PeekKeyboard kb(*st.platform.screen);
    // kb lives for a single pass, so every pass must point the platform at its own keyboard before
    // dispatching.
    t.fake.platform.keyboard = &kb;
    for (const std::string& k : c.keys) kb.keys.push_back(k);
    kb.keys.push_back("\r");  // leave the menu unanswered
    DispatchKey(st);
    // The check has to stop the test, since the next line indexes seen at keys.size() and would
    // otherwise read past its end.
    ASSERT_GE(kb.seen.size(), c.keys.size() + 1);
    // A line longer than the row is cut at its edge.
    EXPECT_EQ(kb.seen[c.keys.size()], RTrim(Left(c.line, 80)));
  }
}

// These menus belong to a list row, so the path must open the page, move the cursor down onto its
// first entry and press Enter. That takes several commands, unlike the nested menus above, and so
// the loop dispatches until no key is pending.
TEST_F(UiTest, RowMenusReadAsTheOperatorSeesThem) {
  AddStations(1);
  st.table.StatusLines[1] = Fit("CALL1     231201 >Hello", 80);
  st.table.StatusCount = 1;
  struct Case {
    std::vector<std::string> keys;
    const char* line;
  };
  const Case cases[] = {
      {{"P", ExtendedKey(80), "\r"},
       " Alarm, Delete, Edit, HOME, Move, Purge, Radar, Special, Track, UPlink, WayPT ? _"},
      {{"L", "S", ExtendedKey(80), "\r"},
       " L-LIST HOOKED COMMANDS:  All packets, Create posit, Delete, HOMEmap, Send ? _"},
  };
  for (const Case& c : cases) {
    PeekKeyboard kb(*st.platform.screen);
    t.fake.platform.keyboard = &kb;
    for (const std::string& k : c.keys) kb.keys.push_back(k);
    kb.keys.push_back("\r");
    while (kb.Pending()) DispatchKey(st);
    // The last entry is the row menu only while nothing polls after the final Enter, because an
    // empty poll would add another entry behind it.
    EXPECT_EQ(kb.seen.back(), RTrim(Left(c.line, 80)));
  }
}

}  // namespace
}  // namespace tavro::test
