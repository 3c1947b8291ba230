/*
 * Builds a working directory in which the program can run as a listening station without a radio.
 * The data tree is copied into a new temporary folder, the traffic template in that copy is
 * rendered with stamps counted from the start time, and the configuration and ports file make COM1
 * a looping replay of the result. The copy comes first: the template is read from it, and it would
 * overwrite files written earlier.
 */
#include "app/demo.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/station.h"
#include "core/text.h"
#include "map/map_state.h"
#include "station/whole_station.h"
#include "store/config.h"
#include "store/ports_file.h"

namespace tavro {

namespace fs = std::filesystem;

namespace {

std::string UtcStamp(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%d%H%Mz", &tm);
  return buf;
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteWhole(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

std::string RenderDemoTraffic(const std::string& template_text, std::time_t start) {
  std::string out;
  std::istringstream in(template_text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t tab = line.find('\t');
    // The text before the first tab is the line's offset in seconds; a line without a tab takes
    // the start time itself. Fractions are cut: with a start of 10:15:00 on the 21st, 90.7 stamps
    // 211016z.
    double offset = tab == std::string::npos ? 0 : Val(line.substr(0, tab));
    std::string stamp = UtcStamp(start + static_cast<std::time_t>(offset));
    // The search can resume at the stamp just written, since a stamp holds no brace to match
    // again.
    for (size_t at = line.find("{DHMZ}"); at != std::string::npos; at = line.find("{DHMZ}", at))
      line.replace(at, 6, stamp);
    out += line + "\n";
  }
  return out;
}

std::string DemoConfigText() {
  Platform none;
  WholeStation st(none);
  st.table.Create();
  st.table.StationLine[0] = Fit("Q3DEMO    @000000z3858.80N/07629.00W-PHG2000/TAVRO demo station", 80);
  st.table.StatusLines[0] = Fit("Q3DEMO    000000 >000000zTAVRO demo - listening only", 80);
  st.settings.TncPortName = "COM1:";
  st.settings.TncPresent = -1;
  st.settings.TransmitEnabled = 0;
  st.settings.TncBaud = 9600;
  // Centred on the station's own position: 3858.80N is 38 + 58.80/60 = 38.98. West longitude is
  // positive here.
  st.map.MapCenterLat = 38.98;
  st.map.MapCenterLon = 76.48;
  st.map.MapRange = 16;
  st.settings.TimeZone = -5;
  return ConfigText(st);
}

DemoSetup PrepareDemo(const std::string& data_dir, std::time_t start) {
  std::string pattern = (fs::temp_directory_path() / "tavro-demo-XXXXXX").string();
  // mkdtemp puts the name it chose over the six X's in place, so pattern is the folder's path
  // afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a folder for the demo");
  fs::path dir = pattern;
  std::error_code ec;
  fs::copy(data_dir, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) throw std::runtime_error("cannot copy " + data_dir + ": " + ec.message());
  fs::path replay = dir / "DEMO" / "TRAFFIC.RPL";
  WriteWhole(replay, RenderDemoTraffic(ReadWhole(dir / "DEMO" / "TRAFFIC.TPL"), start));
  WriteWhole(dir / "CFIG860.APZ", DemoConfigText());
  DemoSetup setup;
  setup.workdir = dir.string();
  setup.com1_uri = "replay:" + replay.string() + "?loop=1";
  PortUris uris;
  uris[1] = setup.com1_uri;
  WriteWhole(dir / kPortsFileName, PortUrisText(uris));
  return setup;
}

}  // namespace tavro
