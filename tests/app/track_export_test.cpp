// tavro-decode --gpx and --kml read back by real readers: gpsbabel gives
// the points of each track, which must be the positions the receive chain
// decoded, in time order and with their times; xmllint finds both files
// well-formed whatever bytes the calls and comments hold.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/station_table.h"
#include "core/text.h"

#include "support/test_paths.h"

namespace tavro {
namespace {

namespace fs = std::filesystem;

struct Point {
  double lat = 0, lon = 0;
  std::string when;  // "YYYY/MM/DD HH:MM:SS"
  std::string alt;   // metres as gpsbabel prints them, "" when none
};

// The track points gpsbabel reads from the file, in file order.
std::vector<Point> ReadWithGpsbabel(const std::string& format, const std::string& path) {
  const std::string script =
      "import csv,sys\n"
      "for r in csv.DictReader(sys.stdin):\n"
      "  print(r['Latitude'], r['Longitude'], r['Date'], r['Time'], r.get('Altitude') or '-')\n";
  int status = -1;
  const std::string text = test::CommandOutput("gpsbabel -t -i " + format + " -f " + path +
                                      " -o unicsv,utc=0 -F - | python3 -c \"" + script + "\"",
                                  &status);
  EXPECT_EQ(status, 0) << text;
  std::vector<Point> points;
  for (const std::string& line : SplitLines(text)) {
    char date[16], time[16], alt[32];
    Point p;
    if (std::sscanf(line.c_str(), "%lf %lf %15s %15s %31s", &p.lat, &p.lon, date, time, alt) != 5) continue;
    p.when = std::string(date) + " " + time;
    p.alt = std::string(alt) == "-" ? "" : alt;
    points.push_back(p);
  }
  return points;
}

class TrackExport : public ::testing::Test {
 protected:
  TrackExport() : dir(fs::temp_directory_path() / ("tavro-tracks-" + std::to_string(getpid()))) {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~TrackExport() override { fs::remove_all(dir); }

  std::string Path(const std::string& name) const { return (dir / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }
  static std::string Tool() { return std::string(TAVRO_BINARY_DIR) + "/src/tavro-decode"; }

  fs::path dir;
};

// A drive of a mobile station, an object, and a station whose call and
// comment hold bytes that XML 1.0 cannot carry as they are.
std::string Lines() {
  // Every byte but the line ends, 40 to a comment.
  std::string hostile;
  for (int c = 1, n = 0; c < 256; ++c) {
    if (c == '\r' || c == '\n') continue;
    if (n++ % 40 == 0) hostile += "\nW3ZZ-" + std::to_string(n / 40) + ">APRS:!4010.00N/07510.00W-";
    hostile += static_cast<char>(c);
  }
  return "K1ABC-9>APRS,WIDE1-1:!4903.50N/07201.75W>088/036/A=001234 leaving <home> & \"work\"\n"
         "W2ABC>APRS:;CAR-1    *211015z4100.00N/07300.00W>object" +
         hostile +
         "\n"
         "K1ABC-9>APRS,WIDE1-1:!4904.50N/07202.75W>090/040/A=001300\n"
         "K\xff\x01Z>APRS:!4020.00N/07520.00W-odd call\n"
         "K1ABC-9>APRS,WIDE1-1:!4905.50N/07203.75W>091/041/A=001400 arriving\n";
}

TEST_F(TrackExport, GpsbabelReadsBackTheDecodedPositionsOfEachTrack) {
  const std::string in = Write("in.txt", Lines());
  // The positions as the receive chain decodes them: the row each line leaves.
  const std::string decoded = test::CommandOutput(Tool() + " --utc 2026-12-21T10:15:00 --step 20 " + in);
  std::vector<std::string> order;
  std::map<std::string, std::vector<Point>> by_call;
  int i = 0;
  for (const std::string& line : SplitLines(decoded)) {
    const std::string row = line.substr(line.find('\t', line.find('\t') + 1) + 1);
    const LinePosition pos = ParseLinePosition(row);
    const std::string call = RTrim(Left(row, 9));
    char when[32];
    std::snprintf(when, sizeof when, "2026/12/21 10:%02d:%02d", 15 + i * 20 / 60, i * 20 % 60);
    ++i;
    if (pos.lat == 0) continue;
    if (!by_call.count(call)) order.push_back(call);
    by_call[call].push_back(Point{pos.lat, -pos.lon, when, ""});
  }
  ASSERT_EQ(order.size(), 10u) << decoded;
  std::vector<Point> want;
  for (const std::string& call : order) want.insert(want.end(), by_call[call].begin(), by_call[call].end());

  int status = -1;
  test::CommandOutput(Tool() + " --utc 2026-12-21T10:15:00 --step 20 --gpx " + Path("t.gpx") + " --kml " + Path("t.kml") + " " + in +
             " 2>&1",
         &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(test::CommandOutput("xmllint --noout " + Path("t.gpx") + " " + Path("t.kml") + " 2>&1 && echo ok"), "ok\n");
  for (const char* format : {"gpx", "kml"}) {
    const std::vector<Point> got = ReadWithGpsbabel(format, Path(std::string("t.") + format));
    ASSERT_EQ(got.size(), want.size()) << format;
    for (size_t k = 0; k < want.size(); ++k) {
      EXPECT_NEAR(got[k].lat, want[k].lat, 1e-6) << format << " point " << k;
      EXPECT_NEAR(got[k].lon, want[k].lon, 1e-6) << format << " point " << k;
      EXPECT_EQ(got[k].when, want[k].when) << format << " point " << k;
    }
    // The mobile's heights: feet of "/A=" in metres.
    EXPECT_EQ(got[0].alt, "376.1") << format;
    EXPECT_EQ(got[2].alt, "426.7") << format;
  }
  // Course and speed ride in the GPX extension (knots as metres a second).
  const std::string gpx = test::CommandOutput("cat " + Path("t.gpx"));
  EXPECT_NE(gpx.find("<gpxtpx:speed>18.52</gpxtpx:speed>"), std::string::npos);
  EXPECT_NE(gpx.find("<gpxtpx:course>88</gpxtpx:course>"), std::string::npos);
  EXPECT_NE(gpx.find("leaving &lt;home&gt; &amp; &quot;work&quot;"), std::string::npos);
}

TEST_F(TrackExport, CallsChooseTracksAndHistoryFilesAndBackupsAreRead) {
  const std::string history = Write("TK211020.HST",
                                    "K1ABC-9   @211005z4901.50N/07201.75W>088/030 from the history\n"
                                    "W9OTHER   @211006z3000.00N/09000.00W-\n"
                                    "K1ABC-9   @211010z4902.50N/07201.75W>088/031\n"
                                    "K1ABC-9   211020 >a status row of a monitor log\n");
  const std::string backup = Write("BACKUP.BK", "c, 49 , 72 , 50\np,CAR-1     *211012z4100.00N/07300.00W>object\n");
  const std::string in = Write("in.txt", Lines());
  int status = -1;
  const std::string said = test::CommandOutput(Tool() + " --utc 2026-12-21T10:15:00 --step 20 --call K1ABC-9 --call car-1 --gpx " +
                                      Path("t.gpx") + " " + history + " " + backup + " " + in + " 2>&1",
                                  &status);
  ASSERT_EQ(status, 0) << said;
  EXPECT_EQ(said, "tavro-decode: 7 points of 2 stations\n");
  const std::vector<Point> got = ReadWithGpsbabel("gpx", Path("t.gpx"));
  ASSERT_EQ(got.size(), 7u);
  // K1ABC-9: two points of the history, then the three heard; CAR-1 from
  // the backup, then heard. Each in time order.
  // the heard lines come after the six of the files, 20 s apart
  const char* when[] = {"2026/12/21 10:05:00", "2026/12/21 10:10:00", "2026/12/21 10:17:00", "2026/12/21 10:20:00",
                        "2026/12/21 10:20:40", "2026/12/21 10:12:00", "2026/12/21 10:15:00"};
  for (size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k].when, when[k]) << k;
  EXPECT_NEAR(got[0].lat, 49.025, 1e-6);
  EXPECT_NEAR(got[5].lat, 41.0, 1e-6);
  const std::string gpx = test::CommandOutput("cat " + Path("t.gpx"));
  EXPECT_EQ(gpx.find("W9OTHER"), std::string::npos);
}

TEST_F(TrackExport, AnUnwritableFileIsSaidAndFails) {
  int status = -1;
  const std::string said = test::CommandOutput("echo 'K1ABC>APRS:!4903.50N/07201.75W>' | " + Tool() + " --gpx " +
                                      Path("no/such/dir/t.gpx") + " 2>&1",
                                  &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(said.find("cannot write"), std::string::npos) << said;
}

}  // namespace
}  // namespace tavro
