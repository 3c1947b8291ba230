// Arbitrary bytes as the lines of a history file, a backup or the monitored
// lines the export reads: every row read gives a point or none, and the GPX
// and KML written of them are well-formed XML whatever the bytes were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <libxml/parser.h>

#include "core/text.h"
#include "export/gpx_writer.h"
#include "export/kml_writer.h"
#include "export/track_point.h"
#include "export/tracks.h"

namespace {

void MustParse(const std::string& text) {
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "export.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) std::abort();
  xmlFreeDoc(doc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  tavro::TrackSet tracks;
  for (const std::string& line : tavro::SplitLines(input)) {
    std::string row;
    // Lines that are not rows are tried as rows anyway: the reader of a row
    // must take any text.
    tracks.AddRow(tavro::StationRowOfLine(line, row) ? row : line, 1.8e9, true);
    tavro::MonitorLogRow(line);
  }
  MustParse(tavro::GpxText(tracks.Tracks()));
  MustParse(tavro::KmlText(tracks.Tracks()));
  return 0;
}
