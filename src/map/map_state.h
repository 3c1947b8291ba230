// State of this folder, owned by the whole station and reached through the
// Station context. Data only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavro {

// One map catalogue entry; the name is always 21 characters.
struct MapCatalogEntry {
  std::string name = std::string(21, ' ');
  double latitude = 0;
  double longitude = 0;  // west positive
  double range = 0;      // nautical miles, half height
};

struct SavedView {
  double lat = 0;  // 0 = nothing saved
  double lon = 0;
  double range = 0;
};

struct MapLabel {
  std::string text = std::string(12, ' ');
  double lat = 0;
  double lon = 0;
  double threshold = 0;
};

// One resident map. Points are 1-based in the file's order; index 0 unused.
struct MapSlot {
  static constexpr int kMaxPoints = 3000;
  static constexpr int kMaxLabels = 199;
  std::string FileName;
  double OriginLat = 0;
  double OriginLon = 0;
  double MapUnitsPerDegree = 0;
  double UseCount = 0;
  int PointCount = 0;
  int LabelCount = 0;
  std::vector<int16_t> X = std::vector<int16_t>(kMaxPoints + 1, 0);
  std::vector<int16_t> Y = std::vector<int16_t>(kMaxPoints + 1, 0);
  std::vector<MapLabel> Labels = std::vector<MapLabel>(kMaxLabels + 1);
};

// A line drawn from the map centre, remembered so it can be erased.
struct RememberedLine {
  bool drawn = false;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct MapState {
  // The view.
  double MapCenterLat = 0;
  double MapCenterLon = 0;  // west positive
  double MapRange = 64;     // nautical miles
  double MapScale = 40;     // pixels per degree of latitude
  double LongitudeFactor = 1;
  double CenterCos = 1;     // cos(MapCenterLat) as of the last selection
  double CursorStep = 40;
  double PanDivisor = 1;
  int PerspectiveView = 0;
  double HomeLat = 0, HomeLon = 0, HomeRange = 64;  // saved with the configuration

  // Cursor.
  double CursorLat = 0;
  double CursorLon = 0;
  int CursorX = 0;
  int CursorY = 0;
  bool CursorDrawn = false;
  int CursorDrawnX = 0, CursorDrawnY = 0;
  std::vector<uint8_t> CursorSprite;  // 9 x 7 colour indices
  std::string CursorPositionText;
  RememberedLine CursorLine;
  RememberedLine BearingLine;
  int StepIndex = 0;

  // Mouse.
  int MouseLastX = -1, MouseLastY = -1;
  int MouseLastButtons = 0;
  bool ZoomBarOpen = false;
  double ZoomSavedLat = 0, ZoomSavedLon = 0;
  double LastClickTime = -10;

  // Map list and selection.
  std::string MapListExtension = "APZ";
  std::vector<MapCatalogEntry> MapCatalog = std::vector<MapCatalogEntry>(171);
  int MapCatalogCount = 0;
  double ListDefaultLat = 0, ListDefaultLon = 0;
  double ListDefaultRange = 0;     // reduced to a power of two
  double ListDefaultRangeRaw = 0;  // as read
  int DefaultListFlag = 0;
  int MapSelection = 1;
  int PrevMapSelection = 1;
  int MapLock = -1;
  std::array<SavedView, 10> SavedViews{};
  int BordersMode = 0;
  int OverlapFill = 0;
  double BorderRange = 64;
  std::string RegionalAdvisory;
  // Set when the map list file is missing at first start: the program ends.
  int MapListFatal = 0;

  // Resident maps.
  std::array<MapSlot, 3> Slots{};
  int CurrentMapSlot = 0;
  int NextMapSlot = 0;
  int MapEverLoaded = 0;
  int FatalNoMaps = 0;
  // Which file the last map that could not be loaded came from and why
  // ("MAPS\USA.MAP is missing"), for the message when none ever loads.
  std::string MapFault;
  // 0 full redraw; 1 draw over the present screen (no clear); 2 plot only.
  int OverlayRedraw = 0;
  std::string LastDrawnMap;  // catalogue name of the map last drawn

  // Feature switches (-1 on, 0 off).
  int MapsOn = -1;
  int RoadsOn = -1;
  int WaterOn = -1;
  int BordersOn = -1;
  int RailOn = -1;
  int DimOn = 0;
  int CallsOn = -1;
  int HeadingsOn = -1;
  int LabelColour = 1;
  int Metric = 0;
  int TextForeground = 7;
  int TextBackground = 0;
  int DecimalPositions = 0;

  // Set by the station filters; read when a view is selected.
  int JustWxAlways = 0;
  int CountyAlerts = -1;  // on after every start, not saved
  std::string DisplayFilter;

  // Station plotting settings (saved with the configuration).
  int LabelFormat = 9;      // 0 calls, 1 winds, 3 speed/altitude, 8 barometer, 9 temperatures
  double FadeMinutes = 80;  // 0: no fading
  int WarMode = 0;
  int PlotMode = 0;         // 0, -1 FixedPHG, 99 PHG, 98 Hops, 2 DF strength, 3 after DF
  double OwnHeading = 0;  // also the vehicle heading: INPUT MY "Heading", the GPS course
  double BaseAltitude = 0;  // feet
  int ReplayDots = 0;
  int IconsMode = 0;        // the last key was "*": every station passes, unflagged get no label
  int MetricWx = 0;
  double FadeChangeTime = 0;  // when the fade time was last set by hand
  // The circle around the hooked station, remembered to be erased.
  int HookMarkDrawn = 0;
  double HookMarkX = 0, HookMarkY = 0;
  double AlohaRadius = 0;  // miles; 0: no ALOHA circle drawn
  std::string LastReplayName;  // the previous answer of the track replay

  // Plotting state kept between calls (the replay erases the last vector).
  int PrevSymbolX = 0, PrevSymbolY = 0;
  int PrevVectorX = 0, PrevVectorY = 0;
  int LastPlotInView = 0;  // inView of the last plotted row: -1 in view, 0 not

  // Overlay glyph draw strings (lines 0..36 of the glyph file) and the
  // symbol names (element 0 "//None"), loaded once.
  std::vector<std::string> OverlayGlyphs;
  int OverlayGlyphsLoaded = 0;  // -1 once a load was attempted
  std::vector<std::string> SymbolNames;
  int SymbolNamesLoaded = 0;

  // Side files of fixed points: POINTS.TBL (read once), the overlay sets.
  std::vector<std::string> PointsTable;
  int PointsTableLoaded = 0;
  std::string OtherOverlayName;  // the previous "Other" answer
  // Grid plots: the CAPgrid mode (0 automatic, 1 enable, 2 disable; saved
  // with the configuration) and its sectionals, read once.
  int CapGridMode = 2;
  std::vector<std::string> CapGridRecords;
  int CapGridLoaded = 0;
};

}  // namespace tavro
