/*
 * Checks how telemetry is turned into a row of readable values. The parameter texts in
 * TelemetryTexts are split by SplitTelemetry into a definition, which ScaleChannel and
 * TelemetryValues then apply to raw numbers or to a stored row. The last case fills those texts
 * from received messages instead of by hand.
 */
#include "msg/telemetry.h"

#include "core/text.h"
#include "msg/msg_fixture.h"

namespace tavro::test {
namespace {

const std::string kRow = Fit("N0CALL    211016 T#005,123,045,067,089,100,10101010", 80);

TEST(TelemetryFields, CommaFieldsWithoutTheMessageNumber) {
  EXPECT_EQ(TelemetryFields("a,b,,c"), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(TelemetryFields("Volts,Amps{12"), (std::vector<std::string>{"Volts", "Amps"}));
  // The brace in {12 closes the text and is cut off with its number; this one has more fields
  // behind it and stays part of its label.
  EXPECT_EQ(TelemetryFields("V{1,x,y,z,w,v,u"), (std::vector<std::string>{"V{1", "x", "y", "z", "w", "v", "u"}));
  EXPECT_EQ(TelemetryFields(""), std::vector<std::string>{""});
}

struct ScalingCase {
  const char* eqns;
  int channel;
  double x;
  double value;
};

TEST(TelemetryScaling, EquationsOfAFewStations) {
  const ScalingCase cases[] = {
      {"0,1,0,0,1,0,0,1,0,0,1,0,0,1,0", 1, 123, 123},
      {"0,.0983,0,0,.0983,0,-.0028,-1.076,219.6,0,.3414,-19.71,0,.3414,-19.71", 1, 100, 9.83},
      {"0,.0983,0,0,.0983,0,-.0028,-1.076,219.6,0,.3414,-19.71,0,.3414,-19.71", 3, 10, 208.56},
      {"0,.0983,0,0,.0983,0,-.0028,-1.076,219.6,0,.3414,-19.71,0,.3414,-19.71", 5, 200, 48.57},
      {"0,5.2,0,0,.53,-32,3,4.39,49,-32,3,18,1,2,3", 3, 2, 69.78},
      {"0,5.2,0,0,.53,-32,3,4.39,49,-32,3,18,1,2,3", 4, 2, -104},
      {"0,5.2,0,0,.53,-32,3,4.39,49,-32,3,18,1,2,3", 5, 10, 123},
      {"1,2", 1, 3, 15},  // missing numbers are 0
  };
  // Each channel takes three numbers a, b, c from the list and gives a*x*x + b*x + c. Channel 3 of
  // the fifth case uses 3, 4.39, 49: with x = 2 that is 12 + 8.78 + 49 = 69.78.
  for (const ScalingCase& c : cases) {
    TelemetryTexts t;
    t.eqns = c.eqns;
    EXPECT_NEAR(ScaleChannel(SplitTelemetry(t), c.channel, c.x), c.value, 1e-6) << c.eqns << " ch" << c.channel;
  }
}

TEST(TelemetryScaling, RowFieldsFollowTheColumnWidths) {
  TelemetryTexts t;
  t.unit = "V,A,C,F,W,ON,OPEN,UP,HI,B5,B6,B7,B8";
  t.bits = "11110000,Test station";
  const TelemetryDefinition d = SplitTelemetry(t);
  EXPECT_EQ(d.title, "Test station");
  // A bit shows its label when it equals the matching digit of BITS, otherwise dots: bit 1 is 1
  // against 1 and gives ON, bit 5 is 1 against 0 and gives dots, bit 6 is 0 against 0 and gives
  // B6.
  EXPECT_EQ(TelemetryValues(d, kRow, false),
            " 123    " " 45    " " 67   " " 89   " " 100 " "ON    " "...  " "UP  " "... " "... " "B6 " "..." "B8 ");
  // Side B of the satellite corrects channels 3 to 5 first.
  const std::string b = TelemetryValues(SplitTelemetry(TelemetryTexts{}), kRow, true);
  // The first two columns are 8 and 7 wide, so channel 3 starts at column 16.
  EXPECT_EQ(Mid(b, 16, 6), " 61.56");
}

TEST(TelemetryRows, OnlyCompleteTextsAreListed) {
  EXPECT_TRUE(IsTelemetryRow(kRow));
  std::string bad = kRow;
  SetChar(bad, 23, '.');
  EXPECT_FALSE(IsTelemetryRow(bad));
  EXPECT_FALSE(IsTelemetryRow("short"));
}

using TelemetryParameters = MsgTest;

TEST_F(TelemetryParameters, ParameterMessagesReplaceTheDefaults) {
  Receive("N0CALL>APRS::N0CALL   :PARM.Vbat,Temp,Light,Wind,Rain,Door,Pump,Fan,Heat,A,B,C,D");
  Receive("N0CALL>APRS::N0CALL   :EQNS.0,.1,0,0,.5,-40,0,1,0,0,1,0,0,1,0{7");
  Receive("N0CALL>APRS::N0CALL   :BITS.11111111,Weather shack");
  TelemetryTexts t;
  ApplyParameterMessages(st, t);
  const TelemetryDefinition d = SplitTelemetry(t);
  EXPECT_EQ(d.names[0], "Vbat");
  // Five channels and eight bits make 13 names, so index 12 is the last.
  EXPECT_EQ(d.names[12], "D");
  EXPECT_EQ(d.title, "Weather shack");
  EXPECT_NEAR(ScaleChannel(d, 1, 123), 12.3, 1e-9);
  EXPECT_NEAR(ScaleChannel(d, 2, 100), 10, 1e-9);
  EXPECT_EQ(d.units[0], ".1volts");  // no UNIT message: the default stays
}

}  // namespace
}  // namespace tavro::test
