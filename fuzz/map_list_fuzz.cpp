// Arbitrary bytes as the map list, read at start-up, then the map of the
// view chosen from it and drawn. The lists may name the one map there is.
#include "fuzz_station.h"
#include "map/map_list.h"
#include "map/map_select.h"
#include "map/map_state.h"

using tavro::fuzz::FuzzStation;

namespace {
const char* kMap =
    "38.98\r\n76.48\r\n600\r\n0\r\n0\r\n0\r\n0\r\nPlain\r\n10,10\r\n20,20\r\n0,0,4\r\n30,5\r\n0,-1\r\n"
    "Annapolis,38.98,76.49,8\r\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FuzzStation f;
  tavro::Station& st = f.st;
  st.core.DisplayMode = " MP";
  st.core.NoHomePosition = data[0] & 1 ? -1 : 0;
  if (!st.core.NoHomePosition) st.map.MapCenterLat = 38.98, st.map.MapCenterLon = 76.48, st.map.MapRange = 16;
  f.ts.fake.files.MakeDir("MAPS");
  f.ts.fake.files.MakeDir("MAPLISTS");
  f.ts.fake.files.Write("MAPS\\A.MAP", kMap);
  f.ts.fake.files.Write("MAPLISTS\\MAPLIST.APZ", tavro::fuzz::Bytes(data + 1, size - 1));
  tavro::fuzz::Guarded(st, [&] { tavro::LoadMapList(st); });
  tavro::fuzz::Guarded(st, [&] { tavro::SelectMapForView(st); });
  return 0;
}
