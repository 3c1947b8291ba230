// A station on a map view around 39 N 76.5 W, and rows to plot on it.
#pragma once

#include <cmath>
#include <string>

#include "core/station.h"
#include "core/text.h"
#include "map/map_state.h"
#include "map/projection.h"
#include "symbol_test_support.h"

namespace tavro::test {

struct PlotFixture {
  TestStation t;
  Station& st = t.st;
  Screen& s = t.fake.screen;

  PlotFixture() {
    UseMapScreen(t);
    InstallGlyphs(t);
    st.core.UtcStamp = "231200z";
    View(39, 76.5, 16);
  }
  void View(double lat, double lon, double range) {
    st.map.MapCenterLat = lat;
    st.map.MapCenterLon = lon;
    st.map.MapRange = range;
    st.map.CenterCos = std::cos(lat / 57.296);
    UpdateViewScale(st);
  }
  // A row: call, type, time, latitude, table, longitude, symbol, comment.
  static std::string Row(const std::string& call, char type, const std::string& time, const std::string& lat,
                         char table, const std::string& lon, char sym, const std::string& comment = "") {
    return Fit(Fit(call, 9) + " " + type + time + lat + table + lon + sym + comment, 80);
  }
  // The row at the view centre.
  static std::string Centre(const std::string& call, char type, const std::string& time, char table, char sym,
                            const std::string& comment = "") {
    return Row(call, type, time, "3900.00N", table, "07630.00W", sym, comment);
  }
  int Add(const std::string& line) {
    int slot = ++st.table.StationCount;
    st.table.StationLine[slot] = line;
    return slot;
  }
};

}  // namespace tavro::test
