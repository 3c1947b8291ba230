// Telemetry texts ("T#" + sequence, five analog values, eight bits) kept in
// MonitorLines, scaled and labelled by the parameter messages ("PARM",
// "UNIT", "EQNS", "BITS") the telemetry station sends.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tavro {

struct Station;

// One page definition as texts, before splitting.
struct TelemetryTexts {
  std::string widths = "7655454333222";
  std::string parm = "Battery,DIGI>1,Temp ,Rate ,AD-4,Bit 1,Bit2,Bit,Bit,Bit,X ,Y ,Z ";
  std::string unit = ".1volts,SSID=0,Deg F,Pot  ,unit,     ,    ,   ,   ,   ,  ,  ,  ";
  std::string eqns = "0,1,0,0,1,0,0,1,0,0,1,0,0,1,0";
  std::string bits = "11111111,the APRS Mic-Encoder";
};
TelemetryTexts SatelliteTelemetryTexts();

// The split definition: 13 channels, 5 analog with a, b, c.
struct TelemetryDefinition {
  std::array<int, 13> widths{};
  std::array<std::string, 13> names;
  std::array<std::string, 13> units;
  std::array<double, 15> eqns{};
  std::string senses;  // 8 characters
  std::string title;   // the BITS text from character 10
};

// Comma fields of a definition text (a "{" number in its last seven
// characters is not part of the last field).
std::vector<std::string> TelemetryFields(std::string_view text);
TelemetryDefinition SplitTelemetry(const TelemetryTexts& t);

// Parameter messages heard (TrafficLines, text at 13) and the own lines
// (OutgoingLines, text at 14) replace the definitions; later rows win.
void ApplyParameterMessages(const Station& st, TelemetryTexts& t);

// a·x² + b·x + c of analog channel n (1..5).
double ScaleChannel(const TelemetryDefinition& d, int n, double x);
// The fields of one MonitorLines telemetry row from column 17 on.
std::string TelemetryValues(const TelemetryDefinition& d, std::string_view row, bool side_b);
// "T#" at column 18 and "," at 23.
bool IsTelemetryRow(std::string_view row);

// Satellite side of a row's call: 'A', 'B' or ' ' (suffixes in MsgState).
char SatelliteSide(const Station& st, std::string_view row);

}  // namespace tavro
