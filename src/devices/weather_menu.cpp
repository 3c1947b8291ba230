/*
 * Runs the operator's weather dialogs, where a menu answer is cut to one letter that picks the
 * action. Alarm limits are changed in place in the settings, while a manual entry becomes weather
 * text in the own row, StationLine[0]. That entry then rebuilds the own status row and makes both
 * reports due at once. Metric wind and temperature answers are converted before they are stored.
 */
#include "devices/weather_menu.h"

#include <cmath>

#include "console/prompts.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "devices/weather_station.h"
#include "map/map_state.h"
#include "map/weather_zones.h"
#include "rx/weather_record.h"
#include "tx/transmit_packet.h"
#include "tx/tx_state.h"

namespace tavro {

namespace {

std::string Menu(Station& st, const std::string& text) {
  return Left(AskMenu(st, text), 1);
}

void AskLimit(Station& st, int index, const std::string& prompt) {
  // A reference, so the assignment below changes the setting itself; a blank answer keeps the old
  // limit.
  double& limit = st.settings.WxAlarmLimits[index];
  const std::string answer = AskWithDefault(st, prompt, NumText(limit));
  if (!Trim(answer).empty()) limit = Val(answer);
}

void ClearAlarm(Station& st) {
  // The slot may be -1, for no alarm, or lie past the table's end; then no row is touched.
  const int slot = st.core.AlarmSlot;
  if (slot >= 0 && slot < static_cast<int>(st.table.StationLine.size()))
    SetChar(st.table.StationLine[static_cast<size_t>(slot)], 10, ' ');
  st.core.AlarmSlot = -1;
}

double Speed(const Station& st, const std::string& answer) {
  const double v = Val(answer);
  return st.map.MetricWx ? v / 1.61 : v;
}

double Temperature(const Station& st, const std::string& answer) {
  const double v = Val(answer);
  // Adding 32.5 instead of 32 makes the truncation round results above zero: 21 C gives 70.3,
  // stored as 70.
  return st.map.MetricWx ? std::trunc(v * 1.8 + 32.5) : v;
}

// "r" + hundredths, or "s" + the snow amount when the answer ends in "S".
std::string RainField(const std::string& answer) {
  const std::string a = UCase(Trim(answer));
  if (!a.empty() && a.back() == 'S') return "s" + WxNumber(Val(a), 3);
  return "r" + WxNumber(Val(a), 3);
}

void OwnStatus(Station& st, const std::string& text) {
  const std::string& own = st.table.StationLine[0];
  st.table.StatusLines[0] = Fit(Left(own, 9) + " " + st.core.LocalStamp + " >" + st.core.UtcStamp + text, 80);
}

// Both due times move to the present, so the new data need not wait out the old period.
void ReportsDueNow(Station& st) {
  st.tx.StatusPeriod = 15;
  st.tx.PositionPeriod = 15;
  st.tx.StatusDueTime = st.core.Now;
  st.tx.PositionDueTime = st.core.Now;
}

}  // namespace

void WeatherAlarmsMenu(Station& st) {
  const double* l = st.settings.WxAlarmLimits;
  ShowNotice(st, " WEATHER ALARMS: " + Str(l[0]) + Str(l[1]) + Str(l[2]) + Str(l[3]) + Str(l[5]), 14);
  const std::string a = Menu(st, "Change settings: HighT, LowT, Rain, Wind, rAnge, CLEAR-alarm, ZeroRn");
  // The capital in the prompt is the key: rAnge is "A" because Rain has "R". Index 3 is also the
  // wind limit EarlyReport tests.
  if (a == "H") AskLimit(st, 0, "High TEMP limit");
  else if (a == "L") AskLimit(st, 1, "Low TEMP limit");
  else if (a == "R") AskLimit(st, 2, "Rain limit in TENTHS");
  else if (a == "W") AskLimit(st, 3, "Wind alarm threshold");
  else if (a == "A") AskLimit(st, 5, "Range in miles");
  else if (a == "Z") RestartRainHistory(st);
  else ClearAlarm(st);
}

void ManualWeatherEntry(Station& st) {
  if (st.settings.OperatorLock) return;
  double direction = Val(AskWithDefault(st, "Wind direction", ""));
  if (direction > 360) direction = 0;
  const double speed = Speed(st, AskWithDefault(st, "Sustained Wind speed", ""));
  const double gust = Speed(st, AskWithDefault(st, "GUST Wind speed in last 5 mins", ""));
  const double temperature = Temperature(st, AskWithDefault(st, "Temperature", ""));
  const double dew = Temperature(st, AskWithDefault(st, "DewPoint", ""));
  const std::string rain = AskWithDefault(st, "Rain (100ths) in last hour (If SNOW then INCHES(CM) & end with S)", "");
  const double baro = Val(AskWithDefault(st, "Barometer in tenths of Millibars ", ""));
  std::string& own = st.table.StationLine[0];
  // The field fills columns 37 to 52, since its three-character numbers and their marks take
  // 1+3+1+3+1+3+1+3 = 16 columns. The Left(own, 52) below relies on that width.
  SetMid(own, 37,
         "_" + WxNumber(direction, 3) + "/" + WxNumber(speed, 3) + "g" + WxNumber(gust, 3) + "t" +
             WxNumber(temperature, 3));
  std::string more;
  if (dew != 0 && dew < temperature) more += "d" + WxNumber(dew, 3);
  more += RainField(rain);
  // The answer is in tenths, so 10132 means 1013.2 millibars; 9000 or less sends no pressure.
  if (baro > 9000) more += "b" + WxNumber(baro, 5);
  own = Fit(Left(own, 52) + more + "/dos Manual   ", StationTable::kLineWidth);
  SetMid(own, 11, "@" + st.core.UtcStamp, 8);
  // PointFromRow joins this column with the "_" in column 37 as the symbol.
  SetChar(own, 27, 'M');
  OwnStatus(st, AskWithDefault(st, "Enter any other WX conditions: ", ""));
  ReportsDueNow(st);
}

void WxMenu(Station& st) {
  const std::string a = Menu(st, "WX:  Alarms>, Calls>, Displays>, Enter, Log, Metric, Query, Zones");
  if (a == "A") WeatherAlarmsMenu(st);
  else if (a == "E") ManualWeatherEntry(st);
  else if (a == "L") Toggle(st.settings.LogWxAll);
  else if (a == "M") Toggle(st.map.MetricWx);
  else if (a == "Q") TransmitPacket(st, kSingleTx, "?WX?");
  else if (a == "D") WxDisplaysMenu(st);
  else if (a == "Z") DrawNwsZones(st);
}

}  // namespace tavro
