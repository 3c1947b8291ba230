// Arbitrary bytes from the device port, read as the main loop reads them.
// The first byte picks the device (and its kind): a GPS sending NMEA, a
// gpsd daemon's stream (framed by the link, then read as the GPS), a
// weather station, or a DF unit; the rest is what it sent.
#include <string>

#include "devices/df_unit.h"
#include "devices/weather_station.h"
#include "fuzz_station.h"
#include "map/weather_window.h"
#include "platform/links/gpsd_link.h"
#include "station/main_loop.h"
#include "ui/commit.h"

using tavro::fuzz::FuzzStation;

namespace {

// Weather station kinds: Peet Bros (positive), Davis (below -3) and the rest.
constexpr int kWxKinds[] = {1, 2, 3, -1, -2, -3, -4, -5};
// DF units: Doppler, DF Jr, NOVADF and a serial unit of another kind.
constexpr int kDfKinds[] = {99, 98, 1, 2};

void ReadGps(tavro::Station& st) {
  st.settings.GpsOnDevicePort = -1;
  tavro::fuzz::Guarded(st, [&] { tavro::ReadGpsFix(st); });
}

void ReadWeather(tavro::Station& st, uint8_t pick) {
  st.settings.WxStationKind = kWxKinds[pick % 8];
  st.core.WorkLine = st.table.StationLine[0];
  tavro::fuzz::Guarded(st, [&] {
    tavro::ReadWeatherStation(st);
    tavro::CommitUpdate(st);
    tavro::ShowWeatherWindow(st, 0);
  });
}

void ReadDf(tavro::Station& st, uint8_t pick) {
  st.settings.DfUnitKind = kDfKinds[pick % 4];
  st.core.WorkLine = st.table.StationLine[0];
  tavro::fuzz::Guarded(st, [&] {
    tavro::ReadDfUnit(st, 2, 100);
    tavro::CommitUpdate(st);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FuzzStation f;
  tavro::Station& st = f.st;
  const uint8_t pick = data[0] >> 2;
  std::string bytes = tavro::fuzz::Bytes(data + 1, size - 1);
  if ((data[0] & 3) == 1) {
    std::string partial, ready;
    tavro::TakeGpsdLines(bytes, partial, ready);
    bytes = ready;
  }
  tavro::test::FakeSerial& port = f.ts.fake.com[2];
  port.Open({});
  port.Feed(bytes);
  st.settings.DevicePortName = "COM2:";
  switch (data[0] & 3) {
    case 0:
    case 1:
      ReadGps(st);
      break;
    case 2:
      ReadWeather(st, pick);
      break;
    default:
      ReadDf(st, pick);
      break;
  }
  return 0;
}
