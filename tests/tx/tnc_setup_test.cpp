/*
 * Checks the way from the operator's port settings to a working TNC. PortSetupDialog turns
 * scripted answers into settings, InitialiseTnc turns settings into command lines on the port,
 * TerminalMode hands the keyboard to the TNC and puts it back into converse, and OpenPorts with
 * ShowLinkState opens a port, retries it and shows its state. Everything runs on fakes:
 * com[1].written records the exact bytes in order, and the fake clock lets pauses and timeouts
 * pass without real waiting. Flags are 0 or -1.
 */
#include <gtest/gtest.h>

#include "core/text.h"
#include "core/tnc_port.h"
#include "platform/input.h"
#include "support/fake_platform.h"
#include "support/scripted_answers.h"
#include "tavro_version.h"
#include "tx/link_state.h"
#include "tx/port_setup.h"
#include "tx/terminal_mode.h"
#include "tx/tnc_init.h"
#include "tx/tx_state.h"

namespace tavro {
namespace {

using test::TestStation;

TEST(TncPause, CharacterTimesScaleWithTheTncSpeed) {
  struct Case {
    double baud, type, request, seconds;
  } cases[] = {{1200, 0, 0.05, 0.4}, {2400, 0, 0.05, 0.2}, {9600, 0, 0.05, 0.1}, {300, 0, 0.1, 0.8},
               {1200, 8, 0.05, 0.8}, {9600, 9, 0.05, 0.2}, {1200, 0, 1.1, 1.1},  {1200, 8, 0.4, 0.4}};
  for (const auto& c : cases) {
    TestStation t;
    t.st.settings.TncBaud = c.baud;
    t.st.settings.TncType = c.type;
    double before = t.fake.clock.Monotonic();
    TncPause(t.st, c.request);
    EXPECT_NEAR(t.fake.clock.Monotonic() - before, c.seconds, 1e-9) << c.baud << " " << c.request;
  }
}

// On a PC, COM1 and COM3 traditionally share one interrupt line and COM2 and COM4 another, so such
// a pair conflicts just as one port used twice does, in either order.
TEST(PortSetup, ConflictRule) {
  EXPECT_TRUE(PortsConflict(1, 3));
  EXPECT_TRUE(PortsConflict(3, 1));
  EXPECT_TRUE(PortsConflict(2, 4));
  EXPECT_TRUE(PortsConflict(2, 2));
  EXPECT_FALSE(PortsConflict(1, 4));
  EXPECT_FALSE(PortsConflict(1, 2));
}

TEST(PortSetup, ConflictRestartsTheDialog) {
  TestStation t;
  test::ScriptedAnswers answers;
  answers.Install(t.st);
  // Dual ports: TNC on COM1 with a GPS on COM3 (conflict), then COM4.
  answers.answers = {"D", "1", "9600", "", "", "", "3", "G", "4800", "", "",
                     "D", "1", "9600", "", "", "", "4", "G", "4800", "", ""};
  // The first eleven answers end in the conflict. The dialog then starts from its first question,
  // so the second eleven repeat the TNC part too. Empty answers take the default, which is where
  // the device rate of 180 comes from.
  PortSetupDialog(t.st);
  EXPECT_EQ(t.Notice(), "*** PORT CONFLICT ***");
  EXPECT_EQ(t.st.settings.TncPortName, "COM1:");
  EXPECT_EQ(t.st.settings.DevicePortName, "COM4:");
  EXPECT_EQ(t.st.settings.GpsOnDevicePort, -1);
  EXPECT_DOUBLE_EQ(t.st.tx.DeviceTxRate, 180);
  // A single tone shows that the second round, with COM4, raised no conflict.
  EXPECT_EQ(t.fake.speaker.tones.size(), 1u);
  EXPECT_DOUBLE_EQ(t.fake.speaker.tones[0].first, 700);
}

TEST(PortSetup, TncTypeAnswers) {
  // An answer that names no known type gives type 0, and both ways of choosing the THD7 also
  // switch on GpsViaTnc.
  struct Case {
    const char* answer;
    double type;
    double gps_via_tnc;
  } cases[] = {{"AEA", -1, 0}, {"K", 3, 0}, {"THD7", 4, -1}, {"7", 4, -1}, {"D", 9, 0}, {"P", 8, 0}, {"X", 0, 0}};
  for (const auto& c : cases) {
    TestStation t;
    test::ScriptedAnswers answers;
    answers.Install(t.st);
    answers.answers = {"S", "1", "", "", c.answer, ""};
    PortSetupDialog(t.st);
    EXPECT_DOUBLE_EQ(t.st.settings.TncType, c.type) << c.answer;
    EXPECT_DOUBLE_EQ(t.st.settings.GpsViaTnc, c.gps_via_tnc) << c.answer;
    EXPECT_EQ(TncTypeWord(t.st.settings.TncType), c.type == 4 ? "THD7" : TncTypeWord(c.type));
  }
}

TEST(PortSetup, HfBandEmptiesThePathAndWeatherStationAsksNoBaud) {
  TestStation t;
  test::ScriptedAnswers answers;
  answers.Install(t.st);
  // No entry here answers a device baud question. If it were asked, it would swallow the next
  // answer and shift the rest, and 20 and 600 would miss the refresh and transmit rates.
  answers.answers = {"D", "2", "1200", "H", "", "", "1", "W", ".2", "D", "Y", "20", "600"};
  PortSetupDialog(t.st);
  EXPECT_EQ(t.st.settings.HfBand, -1);
  EXPECT_EQ(t.st.tx.PathSetting, "");
  EXPECT_EQ(t.st.settings.WxStationKind, -4);
  EXPECT_DOUBLE_EQ(t.st.tx.RainGaugeUnit, 127);
  EXPECT_DOUBLE_EQ(t.st.tx.DeviceBaud, 2400);
  EXPECT_DOUBLE_EQ(t.st.settings.DeviceRefreshRate, 20);
  EXPECT_DOUBLE_EQ(t.st.tx.DeviceTxRate, 600);
  for (const std::string& q : answers.asked) EXPECT_NE(q, "Device baudrate");
}

TEST(TncInit, SendsTheInitFileAndTheModeCommands) {
  TestStation t;
  t.st.table.StationLine[0] = Fit("N0CALL-9", 80);
  t.st.settings.TncPortName = "COM1:";
  t.fake.com[1].Open({});
  t.fake.files.MakeDir("SYSTEM");
  // Type 3 selects INITKAN.TNC. Lines that start with * are comments and are not sent; the others
  // go out ending in a bare carriage return instead of CR LF.
  t.fake.files.Write("SYSTEM\\INITKAN.TNC", "* comment\r\nECHO OFF\r\nMON ON\r\n");
  t.st.settings.TncType = 3;
  t.st.tx.VhfAlias = "RELAY";
  InitialiseTnc(t.st, 1);
  // Ctrl-C brings the TNC to command mode before the first command, and conv returns it to
  // converse after the last. The literal is split after \x03 because E is a hex digit and would
  // become part of the escape.
  EXPECT_EQ(t.fake.com[1].written,
            "\x03\x03\x03" "ECHO OFF\rMON ON\r\rUN APZ" + std::string(kVersionCode) + " VIA WIDE,WIDE\rMYCALL N0CALL-9\rMYA RELAY\rconv\r");
}

TEST(TncInit, CommentOnlyFileAndModeVariants) {
  // The tail changes with the mode. HBAUD and VHF lines appear for type -1, HF adds MAX 1 and AX25
  // off, and meteor scatter adds FULL ON. A dual-band mode puts its own two characters in front
  // and a slash after the alias.
  struct Case {
    double type, dual;
    int hf, meteor;
    const char* expected_tail;
  } cases[] = {
      {-1, 0, 0, 0, "HBAUD 1200\rVHF on\rMYA \rconv\r"},
      {-1, 0, -1, 0, "HBAUD 300\rVHF off\rMAX 1\rAX25 off\rMYA ECHO\rconv\r"},
      {0, 1, -1, 0, "~a\rMAX 1\rAX25 off\rMYA ECHO/\rconv\r"},
      {0, 2, 0, -1, "|A\rFULL ON\rMYA ECHO/\rconv\r"},
  };
  for (const auto& c : cases) {
    TestStation t;
    t.st.table.StationLine[0] = Fit("N0CALL", 80);
    t.fake.com[1].Open({});
    t.fake.files.MakeDir("SYSTEM");
    t.fake.files.Write("SYSTEM\\INIT" + TncTypeWord(c.type) + ".TNC", "*only\r\n*comments\r\n");
    t.st.settings.TncType = c.type;
    t.st.tx.DualBandMode = c.dual;
    t.st.settings.HfBand = c.hf;
    t.st.settings.MeteorScatterMode = c.meteor;
    InitialiseTnc(t.st, 1);
    const std::string& w = t.fake.com[1].written;
    // A file of comments sends no line, so the empty line follows the Ctrl-C bytes directly. The
    // path stays even when HfBand is set, because it is the port dialog that empties it.
    std::string head = std::string("\x03\x03\x03") + "\rUN APZ" + std::string(kVersionCode) + " VIA WIDE,WIDE\rMYCALL N0CALL\r";
    EXPECT_EQ(w.substr(0, head.size()), head);
    EXPECT_EQ(w.substr(head.size()), c.expected_tail) << c.type << " " << c.dual;
  }
}

TEST(TncInit, UnprotoPrecedenceAndSilentModes) {
  TestStation t;
  EXPECT_EQ(BuildUnprotoCommand(t.st), "UN APZ" + std::string(kVersionCode));
  // Each mode is added while the earlier ones stay set, so the results show the precedence:
  // GameMode over AltNetAddress over SpecialMode over the version code. The path is not part of
  // this text; InitialiseTnc's output has it after the address.
  t.st.settings.SpecialMode = -1;
  EXPECT_EQ(BuildUnprotoCommand(t.st), "UN SPCL");
  t.st.settings.AltNetAddress = "ALTNET";
  EXPECT_EQ(BuildUnprotoCommand(t.st), "UN ALTNET");
  t.st.settings.GameMode = -1;
  EXPECT_EQ(BuildUnprotoCommand(t.st), "UN GAME");

  TestStation lan;
  lan.fake.com[1].Open({});
  // ZipLanMode keeps the port silent, and ModemMode below sends one modem command in place of the
  // whole TNC set-up.
  lan.st.tx.ZipLanMode = -1;
  InitialiseTnc(lan.st, 1);
  EXPECT_EQ(lan.fake.com[1].written, "");
  TestStation modem;
  modem.fake.com[1].Open({});
  modem.st.settings.ModemMode = -1;
  InitialiseTnc(modem.st, 1);
  EXPECT_EQ(modem.fake.com[1].written, "ATV1\r\n");
}

TEST(TncInit, RestoreSendsTheBeaconAndTheFile) {
  TestStation t;
  t.fake.com[1].Open({});
  t.fake.files.MakeDir("SYSTEM");
  t.fake.files.Write("SYSTEM\\RESTORE.TNC", "*mine\r\nECHO ON\r\n");
  RestoreTnc(t.st);
  // The beacon command comes before the file's lines and AUTOLF ON after them. The port is closed
  // at the end, so it has to be opened again before further use.
  EXPECT_EQ(t.fake.com[1].written, "\x03" "B E 30\rECHO ON\rAUTOLF ON\r\n");
  EXPECT_FALSE(t.fake.com[1].IsOpen());
  EXPECT_NE(t.fake.screen.TextRow(2).find("Current data is saved in  BACKUP.BK"), std::string::npos);
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

TEST(TerminalMode, KeysGoToTheTncAndEscapeRestoresConverse) {
  test::TestStation t;
  t.st.settings.TncPresent = -1;
  t.fake.com[1].Open({});
  t.fake.com[1].Feed("cmd:");
  // \x1b is Escape: it ends the mode and is not sent itself. The typed bytes before it reach the
  // TNC unchanged, between the opening and the closing commands.
  t.fake.keyboard.Type("mh\r\x1b");
  TerminalMode(t.st, "T", "Entering CMD: mode...");
  EXPECT_EQ(t.fake.com[1].written,
            "\x03" "FLOW on\rBK off\rEcho ON\r" "mh\r" "\x03" "Echo OFF\rFLOW off\rMCON off\rD\rCONV\r");
  EXPECT_EQ(RTrim(t.fake.screen.TextRow(1)), "Entering CMD: mode...");
}

TEST(TerminalMode, AltXLeavesWithoutTheClosingCommandsAndIdleTimesOut) {
  test::TestStation t;
  t.st.settings.TncPresent = -1;
  t.fake.com[1].Open({});
  // The key is waiting before the mode starts, and then nothing is written, not even the opening
  // commands. 45 is the PC scan code of X.
  t.fake.keyboard.Press(ExtendedKey(45));
  TerminalMode(t.st, "T", "");
  EXPECT_EQ(t.fake.com[1].written, "");

  test::TestStation idle;
  idle.st.settings.TncPresent = -1;
  idle.fake.com[1].Open({});
  double before = idle.fake.clock.Monotonic();
  TerminalMode(idle.st, "T", "");
  // With no key pressed the mode ends by itself after about 240 seconds. It must still send CONV,
  // or the TNC would be left in command mode.
  EXPECT_GT(idle.fake.clock.Monotonic() - before, 240);
  EXPECT_LT(idle.fake.clock.Monotonic() - before, 242);
  EXPECT_NE(idle.fake.com[1].written.find("CONV\r"), std::string::npos);
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

// The field at the start of the configuration line always shows the link;
// the status row tells each change once, and packets over it do not hide
// the field.
TEST(LinkState, FieldFollowsTheLinkAndChangesAreToldOnce) {
  using Kind = LinkStatus::Kind;
  test::TestStation t;
  t.fake.screen.SetTextRows(43);
  t.st.core.TextRows = 43;
  t.st.core.DisplayMode = " MP";
  t.st.settings.TncPresent = -1;
  t.fake.com[1].Open({});
  t.fake.com[1].describe = "kiss-tcp://127.0.0.1:8001";
  // A change is told in row 43, while the first five columns of row 41 hold the lasting field.
  auto status_row = [&] { return RTrim(t.fake.screen.TextRow(43)); };
  auto field = [&] { return t.fake.screen.TextRow(41).substr(0, 5); };
  struct Step {
    Kind kind;
    int retry_s;
    std::string field, told;
  } steps[] = {
      {Kind::kConnecting, 0, "conn.", "     COM1: connecting: kiss-tcp://127.0.0.1:8001"},
      {Kind::kUp, 0, " up  ", "     COM1: link up: kiss-tcp://127.0.0.1:8001"},
      {Kind::kDown, 4, "dn 4s", "     COM1: link down: kiss-tcp://127.0.0.1:8001 (refused)"},
      {Kind::kDown, 2, "dn 2s", ""},  // the countdown moves in the field only
      {Kind::kUp, 0, " up  ", "     COM1: link up: kiss-tcp://127.0.0.1:8001"},
  };
  for (const Step& s : steps) {
    // The row is blanked before each step, so any text found afterwards was written by this call.
    // From 4 to 2 seconds the kind stays kDown, and the row stays empty.
    t.fake.screen.Locate(43, 1);
    t.fake.screen.Print(Space(80));
    t.fake.com[1].link = LinkStatus{s.kind, s.retry_s, "refused"};
    ShowLinkState(t.st);
    EXPECT_EQ(field(), s.field);
    EXPECT_EQ(status_row(), s.told);
  }
  EXPECT_EQ(LinkFieldColour(t.st), 10);
  // Receive only, for as long as it holds: its own field, in yellow.
  t.fake.com[1].link = LinkStatus{Kind::kUp, 0, "no passcode", true};
  ShowLinkState(t.st);
  EXPECT_EQ(field(), "recv ");
  // The link is still kUp here, so receive only takes precedence over the plain up field and its
  // colour 10.
  EXPECT_EQ(LinkFieldColour(t.st), 14);
  t.fake.com[1].link = LinkStatus{};
  EXPECT_EQ(LinkFieldText(t.st), "");  // a local port has no field
}

// The notice of a change fits the status row: a long reason is cut first,
// then the port's name loses its middle; the name is the one the operator
// gave, without the state the channel adds in brackets.
TEST(LinkState, DownNoticeFitsItsRow) {
  using Kind = LinkStatus::Kind;
  // The text gets 74 columns, of which "COM1: link down: " takes 17 and the blank with the
  // brackets 3. In the third case the reason is cut to 36, leaving 18 for the name: 8 from each
  // end and two dots. In the second the reason needs only 27, so the name keeps 27.
  struct Case {
    std::string describe, why, told;
  } cases[] = {
      {"kiss-tcp://127.0.0.1:18002 (down, retry in 3 s: connect: Connection refused)",
       "connect: Connection refused", "COM1: link down: kiss-tcp://127.0.0.1:18002 (connect: Connection refused)"},
      {"kiss-tcp://a-very-long-host-name.of.some.club.example.org:8001", "connect: Connection refused",
       "COM1: link down: kiss-tcp://a..mple.org:8001 (connect: Connection refused)"},
      {"kiss-tcp://127.0.0.1:8001", "a reason that goes on and on for longer than any row could hold",
       "COM1: link down: kiss-tcp..0.1:8001 (a reason that goes on and on for l..)"},
  };
  for (const Case& c : cases) {
    test::TestStation t;
    t.fake.screen.SetTextRows(43);
    t.st.core.TextRows = 43;
    t.st.core.DisplayMode = " MP";
    t.st.settings.TncPresent = -1;
    t.fake.com[1].Open({});
    t.fake.com[1].describe = c.describe;
    t.fake.com[1].link = LinkStatus{Kind::kDown, 3, c.why};
    ShowLinkState(t.st);
    const std::string row = RTrim(t.fake.screen.TextRow(43));
    // The notice starts in column 6, behind five blanks, so the longest texts here end in column
    // 79.
    EXPECT_EQ(Mid(row, 6), c.told);
    EXPECT_LE(row.size(), 80u);
  }
}

// A port that will not open is no error box: the status row says which,
// what and why, and it is tried again until it opens.
TEST(LinkState, PortThatWillNotOpenIsToldAndTriedAgain) {
  test::TestStation t;
  t.fake.screen.SetTextRows(43);
  t.st.core.TextRows = 43;
  t.st.settings.TncPresent = -1;
  t.fake.com[1].fail_open = true;
  OpenPorts(t.st);
  EXPECT_EQ(t.st.core.ErrorsResumed, 0);
  EXPECT_EQ(RTrim(t.fake.screen.TextRow(43)), "     COM1: cannot open (retry in 1 s): fake: refused");
  EXPECT_EQ(LinkFieldText(t.st), "NOPEN");
  t.fake.clock.Advance(0.5);
  ShowLinkState(t.st);  // not yet due
  EXPECT_FALSE(t.fake.com[1].IsOpen());
  t.fake.com[1].fail_open = false;
  // The retry was due one second after the failure; this makes 1.5 seconds in all.
  t.fake.clock.Advance(1);
  // ShowLinkState makes the retry itself, so it has to be called repeatedly for a closed port to
  // come back.
  ShowLinkState(t.st);
  EXPECT_TRUE(t.fake.com[1].IsOpen());
  EXPECT_NE(RTrim(t.fake.screen.TextRow(43)).find("COM1: fake is open"), std::string::npos);
  EXPECT_NE(t.fake.com[1].written.find("MYCALL"), std::string::npos);  // the TNC is set up once open
  EXPECT_EQ(LinkFieldText(t.st), "");
}

}  // namespace
}  // namespace tavro
