/*
 * Runs the installed map data through the real list loader, view selection and drawing. Both map
 * lists are loaded first; the catalogue then in place is walked from entry 1, and each entry must
 * win the fit, load into the current slot and leave shorelines on the screen.
 */
#include <gtest/gtest.h>

#include "map/map_file.h"
#include "map/map_list.h"
#include "map/map_select.h"
#include "map/map_state.h"
#include "map_fixture.h"
#include "platform/posix/posix_files.h"
#include "support/test_paths.h"

namespace tavro {
namespace {

// The maps installed with the program: every list entry loads within a
// slot's capacity, and the view half its size at its centre selects it.
TEST(ShippedMaps, EveryListedMapLoadsDrawsAndIsReachable) {
  test::TestStation t;
  test::UseMapScreen(t);
  PosixFiles files(test::SourceDir() + "/data");
  t.fake.platform.files = &files;
  Station& st = t.st;
  for (const char* ext : {"APZ", "USA"}) {
    st.map.MapListExtension = ext;
    st.map.MapCenterLat = 38.98;
    LoadMapList(st);
    ASSERT_GE(st.map.MapCatalogCount, 6) << ext;
    EXPECT_DOUBLE_EQ(st.map.SavedViews[1].lat, 38.98);
  }
  for (int i = 1; i <= st.map.MapCatalogCount; ++i) {
    const MapCatalogEntry e = st.map.MapCatalog[i];
    st.map.MapCenterLat = e.latitude;
    st.map.MapCenterLon = e.longitude;
    st.map.MapRange = e.range / 2;
    st.map.MapLock = -1;
    EXPECT_EQ(FitMapForView(st), i) << e.name;
    SelectMapForView(st);
    const MapSlot& slot = st.map.Slots[st.map.CurrentMapSlot];
    ASSERT_EQ(slot.FileName, e.name);
    EXPECT_GT(slot.PointCount, 300) << e.name;
    EXPECT_LE(slot.PointCount, MapSlot::kMaxPoints);
    EXPECT_GT(slot.LabelCount, 0) << e.name;
    // Demands finer detail from maps made for shorter ranges: an entry with range 64 needs at
    // least 900 / 8 = 112.5 map units per degree.
    EXPECT_LE(900 / slot.MapUnitsPerDegree, e.range / 8) << e.name << " drawn when zoomed in";
    int lit = 0;
    // Sampling every second row and column tests a quarter of the pixels in this band.
    for (int y = 20; y < 300; y += 2)
      for (int x = 0; x < 640; x += 2) lit += st.platform.screen->Point(x, y) == 3;
    EXPECT_GT(lit, 50) << e.name << " shows its shorelines";
  }
}

}  // namespace
}  // namespace tavro
