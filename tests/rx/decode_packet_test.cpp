// Whole lines through the decoder and the commit: marks, heard marks,
// station rows and paths.
#include <functional>
#include <optional>
#include <ostream>
#include <set>

#include "msg/msg_state.h"
#include "receive_fixture.h"
#include "rx/header_split.h"
#include "rx/rx_state.h"
#include "tx/tx_state.h"

namespace tavro::test {
namespace {

struct LineCase {
  const char* name;
  std::string line;
  std::string mark;
  char heard;
  // The committed row of the decoded station; "" when no row may be touched.
  std::optional<std::string> row;
  std::function<void(Station&)> setup = {};
};

// The listing names a case by its name, not by its bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class DecodeLineTest : public ReceiveTest, public ::testing::WithParamInterface<LineCase> {};

const std::string kNewRow = "N0CALL    @211015z0000.00N/00000.00W/";

const LineCase kCases[] = {
    {"PortTagKeepsPortDigit", "p2 N0CALL>APRS:>hello", "New:", '2', kNewRow},
    {"UnusedHopsHeardDirect", "N0CALL>APRS,WIDE2-2:>x yz", "New:", '*', kNewRow},
    {"DecrementedHopsNotDirect", "N0CALL>APRS,WIDE2-1:>x yz", "New:", ' ', kNewRow},
    {"JunkBeforeCallStripped", "\x01#abN0CALL>APRS:>x yz", "New:", '*', kNewRow},
    {"TwoCharacterCall", "AB>APRS:hello", "No>:", ' ', ""},
    {"ElevenCharacterCall", "ABCDEFGHIJK>APRS:>hello", "No>:", ' ', ""},
    {"TenCharacterCallCut", "ABCDEFGHIJ>APRS:>hello", "New:", '*', "ABCDEFGHI @211015z0000.00N/00000.00W/"},
    {"NoColonAfterHeader", "N0CALL>APRS,WIDE1-1", "Hdr?", '*', ""},
    {"TwoCharacterPayload", "N0CALL>APRS:>a", "Hdr?", '*', ""},
    {"ShortPayloadInSpaceMode", "N0CALL>APRS:>a", "New:", '*', kNewRow,
     [](Station& st) { st.settings.SpaceMode = -1; }},
    {"LongLine", "N0CALL>APRS:>" + std::string(153, 'x'), "Long", ' ', ""},
    {"LongestDecodedLine", "N0CALL>APRS:>" + std::string(152, 'x'), "New:", '*', kNewRow},
    {"OtherDestinationFiltered", "N0CALL>FOOBAR:hello there", "To?", '*', "",
     [](Station& st) { st.rx.AprsOnlyFilter = -1; }},
    {"OtherDestinationAsBeacon", "N0CALL>FOOBAR:hello there", "New:", '*', kNewRow},
    {"ListedPrefixAccepted", "N0CALL>TEST:hello there", "New:", '*', kNewRow,
     [](Station& st) { st.rx.AprsOnlyFilter = -1; }},
    {"Position", "N0CALL-9>APRS,WIDE2-1:!4903.50N/07201.75W-Test", "Pos:", ' ',
     "N0CALL-9  !211015z4903.50N/07201.75W-Test"},
    {"RelayedFromIgate", "IGATE>APRS,WIDE2-1:}N0CALL>APRS,TCPIP*:!4903.50N/07201.75W-via", "Pos:", ' ',
     "N0CALL    !211015z4903.50N/07201.75W-via"},
    {"KillFromUnknownStation", "K1ABC>APRS:-4903.50N/07201.75W-x", "Kll:", '*', ""},
    {"GatewayMark", "K1ABC>APRS,GATE*:>status text", "New:", 'g', "K1ABC     @211015z0000.00N/00000.00W/"},
    {"GatewayFiltered", "K1ABC>APRS,GATE*:>status text", "GFL*", 'g', "",
     [](Station& st) { st.rx.HfGateFilter = -1; }},
    {"HeaderEndingInSlashH", "K1ABC>APRS,DIGI*/H:>status text", "New:", 'h', "K1ABC     @211015z0000.00N/00000.00W/"},
    {"OwnPacket", "OWN-1>APRS,WIDE2-2:>hi there", "My:", '*', ""},
    {"PathTooLong", "K1ABC>APRS,WIDE7-3:!4903.50N/07201.75W-x", ">>>*", ' ', ""},
    {"NoLimitNoPathFilter", "K1ABC>APRS,WIDE7-3:!4903.50N/07201.75W-x", "Pos:", ' ',
     "K1ABC     !211015z4903.50N/07201.75W-x", [](Station& st) { st.core.PathLengthLimit = 0; }},
    {"AeaDestinationAfterLastGt", "K1ABC>DIGI1>APRS:>status text", "New:", '*',
     "K1ABC     @211015z0000.00N/00000.00W/", [](Station& st) {
       st.settings.TncType = -1;
       st.rx.AprsOnlyFilter = -1;
     }},
    {"MicEAlwaysAccepted", "KE6STH-9>SWRTUS,WR6ABD*,WIDE2-1:`2Ypl V>/`\"3w}443.575MHz", "New:", ' ',
     "KE6STH-9  /211015z3724.53N/12201.84W>058/000/Mic-E/M0/Off duty..",
     [](Station& st) { st.rx.AprsOnlyFilter = -1; }},
    {"PrivateNetRejectsOthers", "K1ABC>APRS:>status text", "To?", '*', "",
     [](Station& st) { st.settings.SpecialMode = -1; }},
    {"PrivateNetTakesSpecialDestination", "K1ABC>SPCL:>status text", "New:", '*',
     "K1ABC    S@211015z0000.00N/00000.00W/", [](Station& st) { st.settings.SpecialMode = -1; }},
    {"PrivateNetTakesPacketNamingUs", "K1ABC>APRS:>hello OWN-1", "New:", '*',
     "K1ABC     @211015z0000.00N/00000.00W/", [](Station& st) { st.settings.SpecialMode = -1; }},
    // The first "*" of the whole line decides "heard direct", payload included.
    {"DoubleStarIsStatus", "K1ABC>APRS:**EOC open", "New:", ' ', "K1ABC     @211015z0000.00N/00000.00W/"},
    // "GATE" is looked for in the payload too.
    {"IgateAnnouncement", "K1ABC>APRS:<IGATE,MSG_CNT=3", "OK-", 'g', "K1ABC    I@211015z0000.00N/00000.00W/"},
    {"IgateAnnouncementClosing", "K1ABC>APRS:<IGATE,C", "OK-", 'g', "K1ABC     @211015z0000.00N/00000.00W/"},
    // ... but not in the source call.
    {"GateInSourceCall", "GATE1>APRS:>status text", "New:", '*', "GATE1     @211015z0000.00N/00000.00W/"},
    // Only the first "WIDE" of the line counts its hops.
    {"FirstWideOnlyCounts", "K1ABC>APRS,WIDE,WIDE7-3:!4903.50N/07201.75W-x", "Pos:", ' ',
     "K1ABC     !211015z4903.50N/07201.75W-x"},
    {"DigipeatedNotDirect", "K1ABC>APRS,DIGI1*:>status text", "New:", ' ', "K1ABC     @211015z0000.00N/00000.00W/"},
    {"LowerCasePrefixFiltered", "N0CALL>test:hello there", "To?", '*', "",
     [](Station& st) { st.rx.AprsOnlyFilter = -1; }},
};

TEST_P(DecodeLineTest, MarksAndRow) {
  const LineCase& c = GetParam();
  if (c.setup) c.setup(st);
  EXPECT_EQ(Receive(c.line), c.mark);
  EXPECT_EQ(st.rx.HeardMark, c.heard);
  if (!c.row) return;
  if (c.row->empty()) {
    EXPECT_EQ(st.core.CurrentSlot, -1);
    EXPECT_EQ(st.table.StationCount, 0);
  } else {
    ASSERT_GT(st.core.CurrentSlot, 0);
    EXPECT_EQ(Row(st.core.CurrentSlot), *c.row);
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, DecodeLineTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The listing and failure messages name a case; names are unique test names.
TEST(DecodeLineCases, PrintAsTheirNames) {
  std::set<std::string> names;
  for (const LineCase& c : kCases) {
    EXPECT_EQ(::testing::PrintToString(c), c.name);
    EXPECT_TRUE(names.insert(c.name).second) << c.name;
  }
}

// A real packet: its first latitude byte "_" sits where an old-form
// object has its kill marker. Both forms give 34 02.6 S, 150 46.3 E.
TEST_F(ReceiveTest, CompressedLatitudeByteAfterATimeStampIsNotAnObjectMarker) {
  const std::pair<std::string, std::string> cases[] = {
      {"VK2US-10>APZ013,TCPIP*,qAC,SPOT-GTWY:@181754z/_a\"/tWf0x  TG'Day",
       "VK2US-10  @181754z3402.62S/15046.33Ex/A=000001 G'Day"},
      {"VK2US-10>APZ013,TCPIP*,qAC,SPOT-GTWY:!/_a\"/tWf0x  TG'Day",
       "VK2US-10  !211015z3402.62S/15046.33Ex/A=000001 G'Day"},
  };
  for (const auto& [line, row] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(Receive(line), "Pos:");
    EXPECT_EQ(Row(SlotOf("VK2US-10")), row);
  }
  // An old-form object killed with "_" is still one.
  EXPECT_EQ(Receive("N0CALL>APRS:OBJECT   _211015z4903.50N/07201.75W-x"), "Kld:");
  EXPECT_EQ(SlotOf("OBJECT"), -1);
}

TEST_F(ReceiveTest, PathHoldsHeardMarkAndHeaderAndCountsPackets) {
  Receive("N0CALL-9>APRS,WIDE2-2:!4903.50N/07201.75W-Test");
  const int slot = SlotOf("N0CALL-9");
  ASSERT_GT(slot, 0);
  EXPECT_EQ(Path(slot), Fit("*N0CALL-9>APRS,WIDE2-2:", 50));
  EXPECT_EQ(st.table.StationCounters[static_cast<size_t>(slot)][0], static_cast<char>(33));
  st.core.Now += 20;
  Receive("N0CALL-9>APRS,DIGI*,WIDE2-1:!4903.51N/07201.75W-Test");
  EXPECT_EQ(Path(slot), Fit(" N0CALL-9>APRS,DIGI*,WIDE2-1:", 50));
  EXPECT_EQ(st.table.StationCounters[static_cast<size_t>(slot)][0], static_cast<char>(34));
}

// The satellite auto mode waits for a packet from a listed space station.
TEST_F(ReceiveTest, APacketFromAListedSpaceStationIsNoted) {
  st.settings.SpecialCalls = "RS0ISS,ARISS,PCSAT,ECHO";
  st.core.Now = 1000;
  Receive("K1ABC>APRS,WIDE2-2:!4903.50N/07201.75W-Test");
  EXPECT_EQ(st.rx.SatelliteHeardTime, 0);
  // A call beginning like a key, or only its start, is not the key.
  for (const char* other : {"RS0IS>CQ:>ISS", "RS0ISS1>CQ:>ISS", "PCSAT-1>CQ:>PCSAT", "ECHOS>CQ:>ECHO"}) {
    Receive(other);
    EXPECT_EQ(st.rx.SatelliteHeardTime, 0) << other;
  }
  Receive("RS0ISS>CQ,ARISS:>ISS crossband repeater on");
  EXPECT_EQ(st.rx.SatelliteHeardTime, 1000);
}

// The list is split once, so a list changed between packets must be seen;
// entries match with blanks around them and in either case.
TEST_F(ReceiveTest, AChangedSpaceStationListIsTheOneAsked) {
  st.settings.SpecialCalls = "RS0ISS";
  st.core.Now = 1000;
  Receive("PCSAT>CQ:>PCSAT on");
  EXPECT_EQ(st.rx.SatelliteHeardTime, 0);
  st.settings.SpecialCalls = "RS0ISS, pcsat ,,";
  st.core.Now = 2000;
  Receive("PCSAT>CQ:>PCSAT on");
  EXPECT_EQ(st.rx.SatelliteHeardTime, 2000);
  st.settings.SpecialCalls = "";
  st.core.Now = 3000;
  Receive("PCSAT>CQ:>PCSAT on");
  EXPECT_EQ(st.rx.SatelliteHeardTime, 2000);
}

TEST_F(ReceiveTest, RelayedPacketKeepsInnerHeaderThenOuterPath) {
  Receive("IGATE>APRS,WIDE2-1:}N0CALL>APRS,TCPIP*:!4903.50N/07201.75W-via");
  EXPECT_EQ(RTrim(Path(SlotOf("N0CALL"))), " N0CALL>APRS,TCPIP*,>APRS,WIDE2-1:");
  EXPECT_EQ(SlotOf("IGATE"), -1);
}

TEST_F(ReceiveTest, CounterStopsAt127) {
  Receive("N0CALL>APRS:>status one");
  const int slot = SlotOf("N0CALL");
  st.table.StationCounters[static_cast<size_t>(slot)][0] = static_cast<char>(127);
  Receive("N0CALL>APRS:>status two");
  EXPECT_EQ(st.table.StationCounters[static_cast<size_t>(slot)][0], static_cast<char>(127));
}

TEST_F(ReceiveTest, DuplicateOnlyForSameTypeWithinEightSeconds) {
  const std::string pos = "K1ABC>APRS:!4903.50N/07201.75W-x";
  EXPECT_EQ(Receive(pos), "Pos:");
  st.core.Now += 5;
  EXPECT_EQ(Receive(pos), "DUP:");
  st.core.Now += 1;
  EXPECT_EQ(Receive("K1ABC>APRS:=4903.50N/07201.75W-x"), "Pos:");
  st.core.Now += 9;
  EXPECT_EQ(Receive("K1ABC>APRS:=4903.50N/07201.75W-x"), "Pos:");
  // Messages, objects and blank types are never duplicates.
  EXPECT_NE(Receive("K1ABC>APRS::N0CALL   :hello{1"), "DUP:");
  EXPECT_NE(Receive("K1ABC>APRS::N0CALL   :hello{2"), "DUP:");
  // Another station in between makes the repeat new again.
  EXPECT_EQ(Receive(pos), "Pos:");
  EXPECT_EQ(Receive("K2XYZ>APRS:!4903.50N/07201.75W-x"), "Pos:");
  EXPECT_EQ(Receive(pos), "Pos:");
}

TEST_F(ReceiveTest, MalformedLineLeavesPreviousRowAlone) {
  Receive("K1ABC>APRS,WIDE2-2:!4903.50N/07201.75W-x");
  const int slot = SlotOf("K1ABC");
  const std::string path = Path(slot);
  const std::string row = Row(slot);
  EXPECT_EQ(Receive("K1>APRS:garbage here"), "No>:");
  EXPECT_EQ(Receive("K1ABC>APRS:"), "Hdr?");
  EXPECT_EQ(Path(slot), path);
  EXPECT_EQ(Row(slot), row);
  EXPECT_EQ(st.core.CurrentSlot, -1);
}

TEST_F(ReceiveTest, PathTooLongStillPassesMessages) {
  EXPECT_EQ(Receive("K1ABC>APRS,WIDE7-3:!4903.50N/07201.75W-x"), ">>>*");
  EXPECT_EQ(SlotOf("K1ABC"), -1);
  Receive("K1ABC>APRS,WIDE7-3::OWN-1    :hello{3");
  EXPECT_GT(SlotOf("K1ABC"), 0);
}

TEST_F(ReceiveTest, MasterRelayResendsWithOwnCallAsDigipeater) {
  FakeSerial& tnc = ts.fake.com[1];
  tnc.Open({});
  st.rx.MasterRelayTag = ",ZDIGI";
  Receive("K1ABC>APRS,ZDIGI:>hi there");
  EXPECT_EQ(tnc.written, "}K1ABC>APRS,OWN-1*:>hi there\r");
  tnc.written.clear();
  Receive("K1ABC>AIR:>hi there");
  EXPECT_EQ(tnc.written, "}K1ABC>AIR,OWN-1*:>hi there\r");
  tnc.written.clear();
  Receive("K1ABC>APRS,WIDE2-1:>hi there");
  EXPECT_EQ(tnc.written, "");
}

// An NMEA sentence on the TNC port is the own GPS: it moves the own row.
TEST_F(ReceiveTest, DeviceLinesAreNotParsedAsPackets) {
  st.settings.GpsViaTnc = -1;
  EXPECT_EQ(Receive("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A"), "RMC:");
  EXPECT_EQ(Mid(st.table.StationLine[0], 19, 18), "4807.03N/01131.00E");
  EXPECT_EQ(Receive("$PKWDWPL,junk that is no packet"), "Hrd:");
  EXPECT_EQ(st.table.StationCount, 0);
}

// The channel load counts packets heard, filtered ones too; NMEA, DF and
// the TNC's own lines took no air time.
TEST_F(ReceiveTest, OnlyPacketsCountTowardsTheChannelLoad) {
  st.settings.GpsViaTnc = -1;
  const char* lines[] = {
      "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
      "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
      "%090/8",
      "cmd:",
      "K1ABC>APRS,WIDE2-1:>hi there",
      "K1ABC>APRS,WIDE2-1:>hi there",  // a duplicate still used the channel
      "K2ABC>APRS,RELAY*:!4903.50N/07201.75W-",
  };
  for (const char* line : lines) Receive(line);
  EXPECT_EQ(st.core.HeardPacketCount, 3);
  EXPECT_EQ(st.core.PacketCount, 7);  // every line handed to the decoder
}

TEST_F(ReceiveTest, HeldFixCompletedByVtg) {
  st.settings.GpsViaTnc = -1;
  st.core.FixWaitingForVtg = -1;
  st.core.DeferredSlot = 0;
  st.core.DeferredLine = Fit("OWN-1     !211015z3900.10N/07700.20W>054/005", 80);
  st.core.DeferredSince = st.core.Now;
  EXPECT_EQ(Receive("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48"), "LN2:");
  // The completed fix is committed with the line at once.
  EXPECT_EQ(Mid(st.table.StationLine[0], 19, 26), "3900.10N/07700.20W>054/005");
  EXPECT_EQ(st.core.DeferredSlot, -1);
  EXPECT_EQ(st.core.FixWaitingForVtg, 0);
}

TEST_F(ReceiveTest, DestinationCutAtSsidAndSixCharacters) {
  Receive("K1ABC>APRS-3,WIDE2-1:>status text");
  EXPECT_EQ(st.rx.DestCall, "APRS     ");
  Receive("K2ABC>APZ8601X,WIDE2-1:>status text");
  EXPECT_EQ(st.rx.DestCall, "APZ860   ");
  Receive("K3ABC>CQ,K1ABC*,FN20:>status text");
  EXPECT_EQ(st.rx.DestCall, "CQ       ");
  EXPECT_EQ(st.rx.CqPathPos, Instr(st.rx.Line, "*,"));
}

// The calls are fitted to 9 characters in place, also where the line ends
// within 9 characters of the field's start.
TEST_F(ReceiveTest, SourceAndDestinationFittedNearTheLineEnd) {
  struct Case {
    std::string line, source, dest;
  };
  const Case cases[] = {
      {"ABC>AP:x", "ABC      ", "AP       "},
      {"K1ABC>APRS:x", "K1ABC    ", "APRS     "},
      {"K1ABC>AP:xyzwvu long enough", "K1ABC    ", "AP       "},
      {"K1ABC>:>no destination", "K1ABC    ", "         "},
      {"ABCDEFGH>APRS:>eight", "ABCDEFGH ", "APRS     "},
      {"ABCDEFGHI>APRS:>nine", "ABCDEFGHI", "APRS     "},
  };
  // Space mode keeps the packets with a short payload.
  st.settings.SpaceMode = -1;
  for (const Case& c : cases) {
    Receive(c.line);
    EXPECT_EQ(st.rx.SourceCall, c.source) << c.line;
    EXPECT_EQ(st.rx.DestCall, c.dest) << c.line;
    EXPECT_EQ(DestinationOf(st.rx.Line, st.rx.SourceEnd, st.rx.PayloadStart), c.dest) << c.line;
  }
}

// The call's end, a "*" in it and the destination's cut, on lines short
// and long enough to be read sixteen characters at once.
TEST_F(ReceiveTest, CallStarAndDestinationCutOnShortAndLongLines) {
  struct Case {
    std::string header, source, dest;
    char heard;
  };
  const Case cases[] = {
      {"K1ABC*>APRS", "K1ABC", "APRS", '*'},  // a "*" ending the call is dropped
      {"K1*BC>APRS", "K1*BC", "APRS", '*'},
      {"K1ABC>AP\\RS", "K1ABC", "AP\\RS", '*'},
      {"K1ABC>AP\xE9RSXYZ", "K1ABC", "AP\xE9RSX", '*'},  // high bytes are above "0"
      {"K1ABC>APR+S", "K1ABC", "APR", '*'},
      {"K1ABC>A+PRS", "K1ABC", "A+PRS", '*'},  // the first two are always kept
      {"K1ABC>APRSXY/", "K1ABC", "APRSXY", '*'},
      {"K1ABC>APRS,D*", "K1ABC", "APRS", ' '},
  };
  st.settings.SpaceMode = -1;
  for (const Case& c : cases) {
    for (const std::string payload : {":x", ":>a status text long enough"}) {
      Receive(c.header + payload);
      EXPECT_EQ(st.rx.SourceCall, Fit(c.source, 9)) << c.header << payload;
      EXPECT_EQ(st.rx.DestCall, Fit(c.dest, 9)) << c.header << payload;
      EXPECT_EQ(st.rx.HeardMark, c.heard) << c.header << payload;
    }
  }
}

TEST_F(ReceiveTest, StatusRowShowsLineAndMark) {
  Receive("K1ABC>APRS:!4903.50N/07201.75W-x");
  EXPECT_EQ(Mid(StatusRow(), 1, 5), " Pos:");
  EXPECT_EQ(Mid(StatusRow(), 6, 33), "K1ABC>APRS:!4903.50N/07201.75W-x ");
  st.settings.JunkFilter = -1;
  Receive("K2ABC>APRS:>bell\x07 here");
  EXPECT_EQ(Mid(StatusRow(), 6, 42), "Embedded Ctrl-Chars.  Packet not displayed");
  st.core.HookedSlot = 1;
  Receive("K3ABC>APRS:>quiet while hooked");
  EXPECT_EQ(Mid(StatusRow(), 6, 8), "Embedded");
}

TEST_F(ReceiveTest, VicinityPlacementNearKnownDigipeater) {
  Known("DIGI1", "3900.00N/07700.00W#PHG5130");
  EXPECT_EQ(Receive("NEW1>APRS,DIGI1*,WIDE2-1:>on the air"), "New:");
  const std::string row = Row(SlotOf("NEW1"));
  EXPECT_EQ(Mid(row, 24, 2), "  ");
  EXPECT_EQ(Mid(row, 34, 2), "  ");
  EXPECT_EQ(CharAt(row, 27), '\\');
  EXPECT_EQ(Mid(row, 37, 9), ".vicinity");
  const LinePosition at = ParseLinePosition(row);
  EXPECT_NEAR(at.lat, 39.0, 3.0 / 60 + 0.01);
  EXPECT_NEAR(at.lon, 77.0, 3.0 / 60 + 0.01);
  EXPECT_NEAR(at.lat - 39.0, at.lon - 77.0, 0.02);
}

TEST_F(ReceiveTest, NoVicinityWithoutKnownDigipeater) {
  Known("DIGI1", "3900.00N/07700.00W#PHG5130");
  Receive("NEW1>APRS,WIDE2-2:>on the air");
  EXPECT_EQ(Mid(Row(SlotOf("NEW1")), 19, 19), "0000.00N/00000.00W/");
  st.rx.VicinityOff = -1;
  Receive("NEW2>APRS,DIGI1*:>on the air");
  EXPECT_EQ(Mid(Row(SlotOf("NEW2")), 19, 19), "0000.00N/00000.00W/");
}

TEST_F(ReceiveTest, OwnDigipeatedPacketAlertsOnlyInSpaceMode) {
  st.settings.BeepsOff = -1;  // the Morse cue would take the notice field
  Receive("OWN-1>APRS,RS0ISS*:>hello");
  EXPECT_EQ(ts.Notice(), "");
  EXPECT_EQ(st.rx.OwnHeardTime, st.core.Now);
  st.settings.SpaceMode = -1;
  Receive("OWN-1>APRS,RS0ISS*:>hello");
  EXPECT_EQ(ts.Notice(), " YOUR PACKET WAS DIGIPEATED!!  EVERYONE ELSE SHOULD SEE YOU TOO!");
  EXPECT_TRUE(st.rx.DigipeatSuccess);
}

TEST_F(ReceiveTest, LaterDecodersTakeTheirPacketsInOrder) {
  Receive("K1ABC>APRS::OWN-1    :hello{1");
  EXPECT_EQ(st.msg.ReceivedCount, 1);  // the message side took it
  st.tx.PositionDueTime = st.core.Now + 1000;
  Receive("K1ABC>APRS:?APRS?");
  EXPECT_LT(st.tx.PositionDueTime, st.core.Now + 1000);  // the query brought the position forward
  Receive("K1ABC>APRS:_10090556c220s004g005t077");
  EXPECT_EQ(CharAt(Row(SlotOf("K1ABC")), 37), '_');  // weather of a known station
  // Positionless weather from a station heard for the first time is text.
  Receive("K9NEW>APRS:_10090556c220s004g005t077");
  EXPECT_EQ(st.rx.DecodeMark, "New:");
  EXPECT_EQ(CharAt(Row(SlotOf("K9NEW")), 37), '/');
}

TEST_F(ReceiveTest, DxClusterLineStoredAsMailFromLastSource) {
  Receive("K1ABC>APRS:!4903.50N/07201.75W-x");
  // A spot as a connected cluster prints it: "-" at 37, "Z " at 46.
  const std::string spot = "DX de W3LPL:     14025.0  JA1XYZ    -    1234Z good signal";
  ASSERT_EQ(CharAt(spot, 37), '-');
  ASSERT_EQ(Mid(spot, 46, 2), "Z ");
  EXPECT_EQ(Receive(spot), "OK-");
  EXPECT_EQ(st.rx.Line, "K1ABC>DXmail:" + spot);
  EXPECT_EQ(Left(st.table.TrafficLines[1], 6), "K1ABC>");
  EXPECT_NE(Instr(st.table.TrafficLines[1], "JA1XYZ"), 0);
}

TEST_F(ReceiveTest, ConnectNoticeGoesToTheTerminal) {
  st.settings.TncPresent = -1;
  EXPECT_EQ(Receive("*** CONNECTED to K1ABC"), "Hrd:");
  EXPECT_TRUE(TerminalStarted());
  st.core.Dozing = -1;
  st.platform.screen->Cls();
  Receive("*** CONNECTED to K1ABC");
  EXPECT_FALSE(TerminalStarted());
}

// A server, a KISS frame or a log saying the same words is not the TNC:
// the line starts no terminal and decoding goes on with the next packet.
TEST_F(ReceiveTest, ConnectNoticeFromALinkThatIsNotTheTncIsIgnored) {
  st.settings.TncPresent = -1;
  ts.fake.com[1].connect_notices = false;
  EXPECT_EQ(Receive("*** CONNECTED to K1ABC"), "Hrd:");
  EXPECT_FALSE(TerminalStarted());
  Receive("K1ABC>APRS:!4903.50N/07201.75W-x");
  EXPECT_EQ(Left(Row(SlotOf("K1ABC")), 5), "K1ABC");
  st.settings.TncPortName = "NONE";  // no TNC at all: nobody to connect to
  ts.fake.com[1].connect_notices = true;
  Receive("*** CONNECTED to K1ABC");
  EXPECT_FALSE(TerminalStarted());
}

// With "My$" the own packets carry the own GPS fix; otherwise they are
// only heard back.
TEST_F(ReceiveTest, OwnNmeaThroughTheTncIsDecoded) {
  st.settings.GpsViaTnc = 99;
  Receive("OWN-1>GPS:$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47");
  EXPECT_EQ(st.core.DeferredSlot, 0);  // the fix waits for its VTG
  EXPECT_EQ(Mid(st.core.DeferredLine, 19, 18), "4807.03N/01131.00E");
  st.core.DeferredSlot = -1;
  st.core.DeferredLine.clear();
  st.settings.GpsViaTnc = -1;
  EXPECT_EQ(Receive("OWN-1>GPS:$GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47"), "My:");
  EXPECT_EQ(st.core.DeferredSlot, -1);
}

}  // namespace
}  // namespace tavro::test
