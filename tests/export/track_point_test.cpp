// Points from station rows: the stamp's date filled in from a reference,
// course, speed and altitude from the comment, the lines of history files
// and backups told from monitored lines, tracks by call in time order.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "core/text.h"
#include "export/track_point.h"
#include "export/tracks.h"
#include "export/xml_text.h"

namespace tavro {
namespace {

double Utc(int y, int mo, int d, int h, int mi, int s) {
  // Value-initialised, so that the fields not set below are zero; timegm reads the result as UTC,
  // whatever the time zone of the machine.
  std::tm tm{};
  tm.tm_year = y - 1900, tm.tm_mon = mo - 1, tm.tm_mday = d, tm.tm_hour = h, tm.tm_min = mi, tm.tm_sec = s;
  return static_cast<double>(timegm(&tm));
}

// Day and time come from the stamp, month and year from the reference. At 00:30 on 1 March,
// 011000z is 9.5 hours ahead and stays in March, while 021200z is 35.5 hours ahead and goes back
// to 2 February. 302359z skips February, which has no such day, and lands on 30 January. A day of
// 32, a time of 24:60, a blank among the digits, the suffix x or an empty stamp gives NaN.
TEST(TrackPoint, StampsTakeTheLatestDateNotAfterTheReference) {
  const double ref = Utc(2027, 3, 1, 0, 30, 0);
  struct Case {
    const char* stamp;
    double want;  // NaN: refused
  } cases[] = {
      {"010015z", Utc(2027, 3, 1, 0, 15, 0)},
      {"281200z", Utc(2027, 2, 28, 12, 0, 0)},
      {"302359z", Utc(2027, 1, 30, 23, 59, 0)},   // no 30 February
      {"011000z", Utc(2027, 3, 1, 10, 0, 0)},     // a sender's clock a little ahead
      {"021200z", Utc(2027, 2, 2, 12, 0, 0)},     // more than half a day ahead: last month
      {"233000h", Utc(2027, 2, 28, 23, 30, 0)},   // yesterday
      {"002000h", Utc(2027, 3, 1, 0, 20, 0)},
      {"010015/", Utc(2027, 3, 1, 0, 15, 0)},
      {"322359z", NAN}, {"012460z", NAN}, {"01001 z", NAN}, {"010015x", NAN}, {"", NAN},
  };
  for (const Case& c : cases) {
    const double got = StampTime(c.stamp, ref);
    // NaN is unequal to itself, so refused stamps need isnan rather than EXPECT_EQ.
    if (std::isnan(c.want)) EXPECT_TRUE(std::isnan(got)) << c.stamp;
    else EXPECT_EQ(got, c.want) << c.stamp;
  }
}

TEST(TrackPoint, MotionFromTheComment) {
  struct Case {
    const char* comment;
    char symbol;
    // NaN marks a value the comment does not give. 360 becomes course 0, whereas 000 leaves the
    // course unknown but still keeps the speed of 0.
    double course, speed, altitude;
  } cases[] = {
      {"088/036/A=001234 x", '>', 88, 36, 1234},
      {"360/010", '>', 0, 10, NAN},
      {"000/000 parked", '>', NAN, 0, NAN},   // course 000: not known
      {"090/005g010t050", '_', NAN, NAN, NAN}, // a weather station's wind
      {"climbing /A=-00012", 'O', NAN, NAN, -12},
      {"/A=12x456 08/036", '>', NAN, NAN, NAN},
      {"", '>', NAN, NAN, NAN},
  };
  const auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
  for (const Case& c : cases) {
    TrackPoint p;
    ReadMotion(c.comment, c.symbol, p);
    EXPECT_TRUE(same(p.course, c.course)) << c.comment << " course " << p.course;
    EXPECT_TRUE(same(p.speed_knots, c.speed)) << c.comment << " speed " << p.speed_knots;
    EXPECT_TRUE(same(p.altitude_ft, c.altitude)) << c.comment << " altitude " << p.altitude_ft;
  }
}

TEST(TrackPoint, RowsOfHistoryFilesAndBackupsAreKnownMonitoredLinesAreNot) {
  std::string row;
  EXPECT_TRUE(StationRowOfLine("K1ABC-9   @211015z4903.50N/07201.75W>088/036", row));
  EXPECT_EQ(RTrim(row), "K1ABC-9   @211015z4903.50N/07201.75W>088/036");
  // The "p," in front is dropped, so the name starts in column 1 of row.
  EXPECT_TRUE(StationRowOfLine("p,OBJ1      *211015z4100.00S/07300.00E-obj", row));
  EXPECT_EQ(Left(row, 9), "OBJ1     ");
  // Blanked position digits still make a station row.
  EXPECT_TRUE(StationRowOfLine("K1ABC     @211015z49  .  N/072  .  W>ambiguous", row));
  for (const char* other : {"K1ABC>APRS:!4903.50N/07201.75W>", "K1ABC>APRS:@211015z4903.50N/07201.75W>x",
                            "K1ABC     211016 >status text", "s,K1ABC>APRS::msg", "", "K1ABC     @211015z"})
    EXPECT_FALSE(StationRowOfLine(other, row)) << other;
  // These have a padded name and a six-digit stamp but no position; StationRowOfLine refused the
  // first of them above.
  EXPECT_TRUE(MonitorLogRow("K1ABC     211016 >status text"));
  EXPECT_TRUE(MonitorLogRow(">W2XYZ    211016 hello there"));
  EXPECT_TRUE(MonitorLogRow("W2XYZ     211016 hi{12"));
  EXPECT_FALSE(MonitorLogRow("K1ABC>APRS:>status text"));
  EXPECT_FALSE(MonitorLogRow("K1ABC-9   @211015z4903.50N/07201.75W>088/036"));

  TrackPoint p;
  // A position of zero latitude and longitude counts as none.
  EXPECT_FALSE(PointFromRow("K1ABC     @211015z0000.00N/00000.00W/", Utc(2026, 12, 21, 11, 0, 0), p));
  ASSERT_TRUE(PointFromRow("K1ABC     @211015z4903.50S/07201.75E>x  ", Utc(2026, 12, 21, 11, 0, 0), p));
  // 49 degrees 3.50 minutes is 49.058333, negative for south; east is positive: 72 + 1.75 / 60 =
  // 72.029167.
  EXPECT_NEAR(p.lat, -49.058333, 1e-6);
  EXPECT_NEAR(p.lon, 72.029167, 1e-6);
  EXPECT_EQ(p.symbol, "/>");
  EXPECT_EQ(p.comment, "x");
}

TEST(TrackPoint, TracksByCallInTimeOrderAndOnlyTheCallsAsked) {
  const double ref = Utc(2026, 12, 21, 12, 0, 0);
  TrackSet all;
  EXPECT_TRUE(all.AddRow("K1ABC     @211030z4903.50N/07201.75W>b", ref, false));
  EXPECT_TRUE(all.AddRow("W2XYZ     @211000z4000.00N/07500.00W>", ref, false));
  EXPECT_TRUE(all.AddRow("K1ABC     @211010z4902.50N/07201.75W>a", ref, false));
  EXPECT_FALSE(all.AddRow("K1ABC     @219910z4902.50N/07201.75W>bad stamp", ref, false));
  // Heard now: the stamp of this minute is the packet's, taken to the second.
  EXPECT_TRUE(all.AddRow("K1ABC     @211200z4904.50N/07201.75W>c", ref + 42, true));
  // The stamp says 03:00, yet the point gets the moment heard, ref + 50, and so follows the 10:00
  // point.
  EXPECT_TRUE(all.AddRow("W2XYZ     @210300/4000.00N/07500.00W>local", ref + 50, true));
  const std::vector<Track> tracks = all.Tracks();
  ASSERT_EQ(tracks.size(), 2u);
  EXPECT_EQ(tracks[0].name, "K1ABC");
  ASSERT_EQ(tracks[0].points.size(), 3u);
  // The 10:10 row was added after the 10:30 one but comes first.
  EXPECT_EQ(tracks[0].points[0].comment, "a");
  EXPECT_EQ(tracks[0].points[1].comment, "b");
  EXPECT_EQ(tracks[0].points[2].time, ref + 42);
  ASSERT_EQ(tracks[1].points.size(), 2u);
  EXPECT_EQ(tracks[1].points[1].time, ref + 50);

  // Calls match in either case; N0NE has no row and so makes no track.
  TrackSet some({"w2xyz", "N0NE"});
  EXPECT_FALSE(some.AddRow("K1ABC     @211030z4903.50N/07201.75W>b", ref, false));
  EXPECT_TRUE(some.AddRow("W2XYZ     @211000z4000.00N/07500.00W>", ref, false));
  EXPECT_EQ(some.Tracks().size(), 1u);
}

// A malformed sequence is replaced byte by byte: the overlong C0 AF gives two marks, the cut E2 82
// two, and F4 90 80 80, beyond U+10FFFF, four. EF BF BE is well-formed UTF-8 but not an XML
// character and gives a single mark. Tab, line feed, carriage return and 7F stay.
TEST(XmlText, OnlyValidUtf8OfXmlCharactersRemains) {
  // U+FFFD, the replacement character, in UTF-8.
  const std::string bad = "\xEF\xBF\xBD";
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain <&> text", "plain <&> text"},
      {"tab\tnl\ncr\r", "tab\tnl\ncr\r"},
      {std::string("nul\0x", 5), "nul" + bad + "x"},
      {"\x01\x1f\x7f", bad + bad + "\x7f"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\xA1", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\xA1"},
      {"latin \xE9!", "latin " + bad + "!"},
      {"\xC0\xAF overlong", bad + bad + " overlong"},
      {"\xED\xA0\x80 surrogate", bad + bad + bad + " surrogate"},
      {"\xEF\xBF\xBE nonchar", bad + " nonchar"},
      {"cut \xE2\x82", "cut " + bad + bad},
      {"\xF4\x90\x80\x80", bad + bad + bad + bad},
  };
  for (const Case& c : cases) EXPECT_EQ(XmlSafeText(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace tavro
