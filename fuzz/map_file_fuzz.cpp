// Arbitrary bytes as a map file, loaded into a slot and drawn as the
// program does when the view chooses it. The first byte picks the range
// and the vertical scale of the screen.
#include <cmath>

#include "core/text.h"
#include "fuzz_station.h"
#include "map/map_file.h"
#include "map/map_state.h"

using tavro::fuzz::FuzzStation;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FuzzStation f;
  tavro::Station& st = f.st;
  st.core.DisplayMode = " MP";
  st.map.MapCenterLat = 38.98;
  st.map.MapCenterLon = 76.48;
  st.map.MapRange = std::pow(2.0, data[0] % 16 - 4);
  if (data[0] & 0x80) st.core.VerticalScale = 0.5714286;
  f.ts.fake.files.MakeDir("MAPS");
  f.ts.fake.files.Write("MAPS\\F.MAP", tavro::fuzz::Bytes(data + 1, size - 1));
  st.map.MapCatalog[1] = tavro::MapCatalogEntry{tavro::Fit("F", 21), 38.98, 76.48, 64};
  st.map.MapCatalogCount = 1;
  tavro::fuzz::Guarded(st, [&] { tavro::MakeResident(st, 1); });
  return 0;
}
