/*
 * Fetches one record from the weather station's port, by polling a Davis or by taking the newest
 * line of an Ultimeter, and turns it into weather text in a station row. On the way the wind is
 * smoothed and the rain counter is compared with rings of earlier counts. Those averages, the
 * rings, the last text and the half-read line live in st.devices.wx and carry over from one
 * reading to the next. A changed text or strong wind can bring the next position report forward.
 */
#include "devices/weather_station.h"

#include <cmath>

#include "core/ports.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "devices/device_state.h"
#include "devices/line_framer.h"
#include "platform/serial.h"
#include "rx/weather_record.h"
#include "tx/tx_state.h"

namespace tavro {

namespace {

constexpr int kBacklog = 20;
constexpr double kLineWait = 2;
// Serves twice: as the fixed pause after the poll and as the time limit for collecting the block.
constexpr double kDavisWait = 1;
constexpr int kDavisSearch = 1000;
constexpr int kDavisBlock = 15;
constexpr int kRainJump = 20;
constexpr int kTroubleRow = 15;
constexpr double kSlice = 0.05;

SerialChannel* Device(Station& st) { return PortChannel(st, st.settings.DevicePortName); }

bool Davis(const Station& st) { return st.settings.WxStationKind < -3; }

// One line of the port, fed a byte at a time; "" when none came in time.
std::string ReadLine(Station& st, SerialChannel* port) {
  // The framer belongs to the station state, so a line cut off by the timeout can be continued by
  // the next call.
  LineFramer& f = st.devices.wx.framer;
  const double end = st.platform.clock->Monotonic() + kLineWait;
  while (st.platform.clock->Monotonic() < end) {
    if (WaitingBytes(port) == 0) {
      st.platform.host->Wait(kSlice);
      continue;
    }
    if (auto line = FeedLine(f, port->Read(1))) return *line;
  }
  return {};
}

// The newest Ultimeter line; the record keeps the line feed before it. A
// station that has gone quiet after its backlog leaves the last line read.
std::string ReadUltimeter(Station& st, SerialChannel* port) {
  std::string newest;
  // With 20 or more bytes waiting, older lines are still queued; reading on drops them so that the
  // report is not stale.
  while (WaitingBytes(port) >= kBacklog) {
    std::string line = ReadLine(st, port);
    if (!line.empty()) newest = std::move(line);
  }
  std::string line = ReadLine(st, port);
  if (!line.empty()) newest = std::move(line);
  return newest.empty() ? newest : "\n" + newest;
}

// Polls a Davis station: the 15 bytes after the start-of-block byte.
std::string ReadDavis(Station& st, SerialChannel* port) {
  // Old input is discarded before the poll, so the start byte found below comes from the new
  // answer.
  const int waiting = WaitingBytes(port);
  if (waiting > 0) port->Read(waiting);
  port->Write("LOOP\xff\xff\r\n");
  st.platform.host->Wait(kDavisWait);
  for (int n = 0; n < kDavisSearch && WaitingBytes(port) > 0; ++n) {
    if (port->Read(1) != "\x01") continue;
    std::string block;
    const double end = st.platform.clock->Monotonic() + kDavisWait;
    // On a timeout the block is returned short, so the caller can get fewer than 15 bytes.
    while (static_cast<int>(block.size()) < kDavisBlock && st.platform.clock->Monotonic() < end) {
      if (WaitingBytes(port) > 0) block += port->Read(kDavisBlock - static_cast<int>(block.size()));
      else st.platform.host->Wait(kSlice);
    }
    return block;
  }
  return {};
}

void SmoothWind(WeatherStationState& w, WeatherReading& r) {
  const double speed = r.speed;
  // A moderate rise is taken over at once, anything else only by a tenth: from an average of 10, a
  // speed of 14 gives 14, but 20 gives 9 + 2 = 11 and 5 gives 9.5.
  if (speed > w.GustAverage && speed < 1.6 * w.GustAverage) w.GustAverage = speed;
  else w.GustAverage = 0.9 * w.GustAverage + 0.1 * speed;
  // The reading's own speed is replaced: a smoothed 10 and a new 15 give 6 + 6 = 12.
  r.speed = 0.6 * w.SmoothedWind + 0.4 * speed;
  w.SmoothedWind = r.speed;
}

void ShowTrouble(Station& st, int counter, int hour_rain, int day_rain) {
  WriteAt(st, kTroubleRow, 1,
          "/Troubleshooting. Pass to Author: " + Str(counter) + Str(st.devices.wx.LastRainCount) + Str(hour_rain) +
              Str(day_rain),
          12);
}

// Rain in the last hour and 24 hours from the rings; false on a jump.
bool RainHistory(Station& st, int counter, std::string& rain, std::string& p) {
  WeatherStationState& w = st.devices.wx;
  const double now = st.platform.clock->Now();
  // Ten-minute slot of the hour, 0 to 5, and below it the UTC hour, 0 to 23: 7500 seconds give
  // slot 0 and hour 2.
  const int slot = static_cast<int>(now / 600) % 6;
  const int hour = static_cast<int>(now / 3600) % 24;
  // Element 7 holds the current slot, and 9 there asks for a restart. Filling both rings with the
  // present count makes the rain start at zero.
  if (counter == 0 || w.RainHourRing[7] == 9) {
    for (int i = 0; i < 6; ++i) w.RainHourRing[static_cast<size_t>(i)] = counter;
    for (int i = 0; i <= 24; ++i) w.RainDayRing[static_cast<size_t>(i)] = counter;
    w.RainHourRing[7] = slot;
    w.RainDayRing[26] = hour;
    w.LastRainCount = counter;  // a fresh start is no jump
  }
  // The entry for this slot was written when the slot last ended, so the difference covers nearly
  // an hour; the day ring works alike by hours.
  const int hour_rain = counter - w.RainHourRing[static_cast<size_t>(slot)];
  const int day_rain = counter - w.RainDayRing[static_cast<size_t>(hour)];
  const bool sane = counter - w.LastRainCount <= kRainJump && hour_rain >= 0 && day_rain >= 0;
  // Must come before LastRainCount is updated, because the message shows the previous count.
  if (!sane) ShowTrouble(st, counter, hour_rain, day_rain);
  // Stored even after a jump, so the jump test fails only once: 100 to 125 is refused, 125 to 126
  // passes it. The rings stay as they were on a refusal.
  w.LastRainCount = counter;
  if (!sane) return false;
  rain = "r" + WxNumber(hour_rain, 3);
  p = "p" + WxNumber(day_rain, 3);
  if (slot != w.RainHourRing[7]) {
    // The count is filed under the slot just left, to be the base when that slot comes round
    // again.
    w.RainHourRing[static_cast<size_t>(w.RainHourRing[7] % 6)] = counter;
    w.RainHourRing[7] = slot;
  }
  if (hour != w.RainDayRing[26]) {
    w.RainDayRing[static_cast<size_t>(w.RainDayRing[26] % 25)] = counter;
    w.RainDayRing[26] = hour;
  }
  return true;
}

void EarlyReport(Station& st, const std::string& text) {
  WeatherStationState& w = st.devices.wx;
  const bool changed = Mid(text, 14) != Mid(w.LastWxText, 14);
  const bool windy = w.SmoothedWind > st.settings.WxAlarmLimits[3];
  // A report already due within DeviceTxRate is left alone: with a rate of 60, one due in 100
  // moves to now, one due in 50 stays.
  if ((changed || windy) && st.tx.PositionDueTime - st.core.Now > st.tx.DeviceTxRate) st.tx.PositionDueTime = st.core.Now;
  w.LastWxText = text;
}

}  // namespace

// Slots run from 0 to 5, so 9 cannot be mistaken for one; the next RainHistory call refills the
// rings.
void RestartRainHistory(Station& st) { st.devices.wx.RainHourRing[7] = 9; }

bool ParseWeatherRecord(Station& st, const std::string& record, std::string& row) {
  auto reading = ReadWeatherRecord(record, st.settings.WxStationKind, st.settings.GroundElevation);
  if (!reading) return false;
  const double unit = st.tx.RainGaugeUnit;
  // Without a rain unit the raw counter is sent (an Ultimeter II only when not 0).
  std::string rain = reading->tag == "dUII" ? reading->rain_field : "#" + Digits(reading->rain_counter, 4);
  std::string p;
  // Must precede WeatherText, as it replaces the reading's speed and updates the gust average used
  // there.
  SmoothWind(st.devices.wx, *reading);
  std::string text;
  if (unit != 0) {
    // Scales the raw count to hundredths and drops the fraction: with a unit of 200, 51 counts
    // become 25.
    const int counter = static_cast<int>(reading->rain_counter * 100 / unit);
    rain.clear();
    if (!RainHistory(st, counter, rain, p)) text = "/Troubleshooting. Pass to Author: ";
  }
  if (text.empty()) text = WeatherText(*reading, WxNumber(st.devices.wx.GustAverage, 3), rain, p);
  row = Fit(Left(row, 36) + text, StationTable::kLineWidth);
  SetMid(row, 12, st.core.UtcStamp, 7);
  EarlyReport(st, text);
  return true;
}

void ReadWeatherStation(Station& st) {
  ShowNotice(st, "    Getting WX station data", 13);
  SerialChannel* port = Device(st);
  if (!port || !port->IsOpen()) return;
  const std::string record = Davis(st) ? ReadDavis(st, port) : ReadUltimeter(st, port);
  // Reading can take seconds, so the time is refreshed before EarlyReport compares due times with
  // it.
  st.core.Now = st.platform.clock->Now();
  if (ParseWeatherRecord(st, record, st.core.WorkLine)) return;
  // A record that could not be parsed is shown without its first character, which for an Ultimeter
  // is the added line feed.
  if (!record.empty() && st.core.WxBrowseSlot < 1) ShowNotice(st, RTrim(Mid(record, 2)), 13);
}

}  // namespace tavro
