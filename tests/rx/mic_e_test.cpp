#include <string>
#include <vector>

#include "payload_fixture.h"
#include "rx/payload.h"
#include "rx/rx_state.h"

namespace tavro::test {
namespace {

using MicE = PayloadTest;

// The payload rewritten after the header: type, stamp, position, symbol,
// course/speed, message code, altitude, then 16 blanks.
std::string Rewritten(const std::string& header, const std::string& payload) { return header + payload + Space(16); }

struct MicECase {
  const char* line;
  const char* payload;  // rewritten payload before the 16 blanks
  const char* variant;
};

TEST_F(MicE, DestinationAndPayloadGiveThePositionReport) {
  const std::vector<MicECase> cases = {
      {"N0CALL>S32U6T,WIDE2-1:`(_fn\"Oj/", "/211015z3325.64N/01207.74Wj251/020/Mic-E/M3/Returning.", "Mic-E"},
      // Letters P-Y: north, longitude offset 100, west, message 0.
      {"N0CALL>PQRSTU:`(_fn\"Oj/", "/211015z0123.45N/11207.74Wj251/020/Mic-E/M0/Off duty..", "Mic-E"},
      // A "Z" blanks its digit and still means west.
      {"N0CALL>PQRSTZ:'(_fn\"Oj/", "/211015z0123.4 N/11207.74Wj251/020/Old-E/M0/Off duty..", "Old-E"},
      // Degrees 180 become 100, minutes 65 become 05.
      {"N0CALL>PQRSTU:`l](n\"Oj/", "/211015z0123.45N/10005.12Wj251/020/Mic-E/M0/Off duty..", "Mic-E"},
      // Degrees 190-199 become 0-9.
      {"N0CALL>PQRSTU:`{_fn\"Oj/", "/211015z0123.45N/00507.74Wj251/020/Mic-E/M0/Off duty..", "Mic-E"},
      // Custom message bits.
      {"N0CALL>APRSTU:`(_fn\"Oj/", "/211015z0023.45N/11207.74Wj251/020/Mic-E/C0/Custom   0", "Mic-E"},
      // The "b" variants carry no table character.
      {"N0CALL>S32U6T:\x1d(_fn\"Oj", "/211015z3325.64N/01207.74Wj251/020/Mic-b/M3/Returning.", "Mic-b"},
      {"N0CALL>S32U6T:\x1c(_fn\"Oj", "/211015z3325.64N/01207.74Wj251/020/Old-b/M3/Returning.", "Old-b"},
      // Course below 400 and a speed character below 108 are taken as they are.
      {"N0CALL>S32U6T:`(_f5(Dk\\", "/211015z3325.64N\\01207.74Wk240/251/Mic-E/M3/Returning.", "Mic-E"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Receive(c.line);
    std::string header = Left(st.rx.Line, st.rx.PayloadStart);
    DecodeMicE(st, Destination6());
    EXPECT_EQ(st.rx.Line, Rewritten(header, c.payload));
    EXPECT_EQ(st.rx.MicEVariant, c.variant);
    EXPECT_EQ(st.rx.DecodeMark, c.variant);
    EXPECT_EQ(st.rx.DataType, '/');
    EXPECT_EQ(st.rx.MicEStatus, "");
  }
}

TEST_F(MicE, RewrittenPacketIsStoredAsAPosition) {
  Receive("N0CALL>S32U6T,WIDE2-1:`(_fn\"Oj/");
  DecodeMicE(st, Destination6());
  DecodePosition(st);
  EXPECT_EQ(st.core.PrevLine, Fit("N0CALL    /211015z3325.64N/01207.74Wj251/020/Mic-E/M3/Returning.", 80));
  EXPECT_EQ(st.core.CommitRequest, -1);
  EXPECT_EQ(st.rx.StatusChanged, 0) << "no status text, no status line";
}

TEST_F(MicE, EmergencyFlagsTheStation) {
  Receive("N0CALL>123456:`(_fn\"Oj/");
  int slot = st.core.CurrentSlot;
  st.core.CurrentSlot = -1;  // the sender's row is not looked up yet
  DecodeMicE(st, Destination6());
  EXPECT_EQ(Mid(st.rx.Line, st.rx.PayloadStart + 1),
            Rewritten("", "/211015z1234.56S/01207.74Ej251/020/Mic-E/M7/EMERGENCY!"));
  st.core.CurrentSlot = slot;
  DecodePosition(st);
  EXPECT_EQ(CharAt(Row(slot), 10), 'A');
  EXPECT_EQ(st.core.AlarmSlot, slot);

  Receive("W1AW>APRSTU:`(_fn\"Oj/");  // message code 0
  DecodeMicE(st, Destination6());
  DecodePosition(st);
  EXPECT_EQ(CharAt(Row(st.core.CurrentSlot), 10), ' ');
}

struct StatusCase {
  const char* payload;
  const char* status;
  const char* variant;
  char type;
  const char* altitude;
};

TEST_F(MicE, StatusTextDeviceTagAndAltitude) {
  const std::vector<StatusCase> cases = {
      {"`(_fn\"Oj/>\"4T}hello", ">TH-D7:>hello", "TH-D7", '@', "/A=000061"},
      {"`(_fn\"Oj/]hello", ">D-700:]hello", "D-700", '@', ""},
      {"`(_fn\"Oj/]", "", "D-700", '@', ""},
      {"`(_fn\"Oj/ hello", ">Mic-E:  hello", "Mic-E", '/', ""},
      {"`(_fn\"Oj/x!!!}low", ">Mic-E: xlow", "Mic-E", '/', "/A=-10000"},
      {"`(_fn\"Oj/x~~~}high", ">Mic-E: xhigh", "Mic-E", '/', "/A=032700"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload);
    Receive(std::string("N0CALL>S32U6T:") + c.payload);
    DecodeMicE(st, Destination6());
    EXPECT_EQ(st.rx.MicEStatus, c.status);
    EXPECT_EQ(st.rx.MicEVariant, c.variant);
    EXPECT_EQ(CharAt(st.rx.Line, st.rx.PayloadStart + 1), c.type);
    std::string code = std::string("/") + c.variant + "/M3/Returning.";
    EXPECT_EQ(RTrim(Mid(st.rx.Line, st.rx.PayloadStart + 28)), "251/020" + code + c.altitude);
  }
}

TEST_F(MicE, TelemetryIsListedOnceWhileUnchanged) {
  Receive("N0CALL>S32U6T:`(_fn\"Oj/`1A2Fhello");
  DecodeMicE(st, Destination6());
  EXPECT_EQ(st.rx.MicETelemetry, "T#MIC,026,---,047,---,---");
  EXPECT_EQ(st.rx.MicEStatus, ">Mic-E: hello");
  ASSERT_EQ(st.table.MonitorCount, 1);
  EXPECT_EQ(st.table.MonitorLines[1], Fit("N0CALL    211016 T#MIC,026,---,047,---,---", 80));

  Receive("N0CALL>S32U6T:`(_fn\"Oj/`1A2Fhello");
  DecodeMicE(st, Destination6());
  EXPECT_EQ(st.table.MonitorCount, 1);

  Receive("N0CALL>S32U6T:`(_fn\"Oj/'0102030405rest");
  DecodeMicE(st, Destination6());
  EXPECT_EQ(st.rx.MicETelemetry, "T#MIC,001,002,003,004,005");
  EXPECT_EQ(st.rx.MicEStatus, ">Mic-E: rest");
  EXPECT_EQ(st.table.MonitorCount, 2);

  Receive("N0CALL>S32U6T:\x1d(_fn\"Oj\x1d!\"#$%abc");
  DecodeMicE(st, Destination6());
  EXPECT_EQ(st.rx.MicETelemetry, "T#MIC,033,034,035,036,037");
  EXPECT_EQ(st.rx.MicEStatus, ">Mic-E: abc");
  // Lower-case and other characters count as zero hex digits.
  Receive("N0CALL>S32U6T:`(_fn\"Oj/`a1zz");
  DecodeMicE(st, Destination6());
  EXPECT_EQ(st.rx.MicETelemetry, "T#MIC,001,---,000,---,---");
}

// Every byte value, including those below the offset of 28 and those of
// three digits, as the two-digit field of the course text and as a
// three-digit telemetry channel.
TEST_F(MicE, EveryByteOfANumericFieldGivesItsDigits) {
  const auto digits = [](int value, int n) {
    std::string text(static_cast<size_t>(n), '0');
    for (int k = n - 1; k >= 0; --k, value /= 10) text[static_cast<size_t>(k)] = static_cast<char>('0' + value % 10);
    return text;
  };
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const char byte = static_cast<char>(b);
    // The course tens and units come from the seventh payload byte, less 28.
    Receive(std::string("N0CALL>S32U6T:`(_fn\"") + byte + "j/");
    DecodeMicE(st, Destination6());
    EXPECT_EQ(Mid(st.rx.Line, st.rx.PayloadStart + 29, 2), digits(b < 28 ? 28 - b : (b - 28) % 100, 2));

    Receive(std::string("N0CALL>S32U6T:\x1d(_fn\"Oj\x1d") + byte + "!!!!abc");
    DecodeMicE(st, Destination6());
    EXPECT_EQ(st.rx.MicETelemetry, "T#MIC," + digits(b, 3) + ",033,033,033,033");
  }
}

TEST(MicEVariant, RecognisedOnlyWithAMicETypeCharacter) {
  EXPECT_EQ(MicEVariantOf("`(_fn\"Oj/"), "Mic-E");
  EXPECT_EQ(MicEVariantOf("'(_fn\"Oj/>x"), "TH-D7");
  EXPECT_EQ(MicEVariantOf("`(_fn\"Oj/]"), "D-700");
  EXPECT_EQ(MicEVariantOf("`(_fn\"O"), "") << "fewer than 8 characters";
  // A compressed position may well have ">" as its tenth character.
  EXPECT_EQ(MicEVariantOf("=/5L!!<*e>7P["), "");
  EXPECT_EQ(MicEVariantOf(">status ]x"), "");
}

TEST_F(MicE, ShortDestinationAndPayloadStayInBounds) {
  Receive("N0CALL>AB:`\x01\x01\x01\x01\x01\x01\x01");
  DecodeMicE(st, Destination6());
  EXPECT_EQ(st.rx.MicEVariant, "Mic-E");
  EXPECT_EQ(CharAt(st.rx.Line, st.rx.PayloadStart + 1), '/');
}

}  // namespace
}  // namespace tavro::test
