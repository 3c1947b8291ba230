// The rows received lines repaint (the status row's echo, the line notice,
// the position page's rows) are drawn once a frame, and a burst leaves the
// screen as it was when every line painted its rows at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/console_state.h"
#include "core/station.h"
#include "support/demo_station.h"

namespace tavro::test {
namespace {

// Fake seconds at which the keys are pressed, in the quiet gaps between
// bursts so both stations take them on the same lines.
struct TimedKey {
  double at;
  std::string key;
};

// Bursts of 300 lines a second from 40 stations: new and moving stations,
// repeats the duplicate filter drops, status texts, objects, a line too
// short to echo, one with a control character and one too long.
// With few stations each is plotted many times a frame, moving between
// its lines, its symbol and label over the others'.
std::string Bursts(const std::vector<double>& starts, int stations = 40) {
  std::string replay;
  char line[220];
  int n = 0;
  for (double start : starts) {
    for (int i = 0; i < 300; ++i, ++n) {
      const double at = start + i / 300.0;
      const int station = n % stations;
      switch (i % 10) {
        case 3:
          std::snprintf(line, sizeof line, "%.4f\tQ3F%02d>APRS:>status of %d\n", at, station, n);
          break;
        case 5:
          std::snprintf(line, sizeof line, "%.4f\tQ3F%02d>APRS:;OBJ%02d    *111111z3851.%02dN/07622.00W-obj\n", at,
                        station, station % 7, n % 60);
          break;
        case 7:
          std::snprintf(line, sizeof line, "%.4f\tQ3F%02d>APRS,WIDE1-1:!%07.2fN/%08.2fW>again\n", at, station,
                        3850 + station * 0.1, 7620 + station * 0.1);
          break;
        case 8:
          std::snprintf(line, sizeof line, "%.4f\t%s\n", at, i % 20 == 8 ? "Q3F>AP:x" : "Q3F01>APRS:>bell\a here");
          break;
        case 9:
          std::snprintf(line, sizeof line, "%.4f\tQ3F%02d>APRS:>%s\n", at, station, std::string(170, 'L').c_str());
          break;
        default:
          std::snprintf(line, sizeof line, "%.4f\tQ3F%02d>APRS,WIDE1-1:!%07.2fN/%08.2fW>burst %d\n", at, station,
                        3850 + station * 0.1 + (n % 9) * 0.01, 7620 + station * 0.1 - (n % 5) * 0.01, n);
      }
      replay += line;
    }
  }
  return replay;
}

// One station through the bursts; frame_gap 0 paints each line's rows at once.
class BurstRun : public DemoStation {
 public:
  BurstRun(const std::string& replay, double frame_gap, std::vector<TimedKey> keys) : keys_(std::move(keys)) {
    UseChannel(ReplayUri(replay));
    StartUp();
    st.console.FrameGap = frame_gap;
    ts.fake.host.on_idle = [this] { OnIdle(); };
  }
  int status_row_changes = 0;

 private:
  void OnIdle() {
    const double now = ts.fake.clock.Monotonic();
    while (!keys_.empty() && now >= keys_.front().at) {
      ts.fake.keyboard.Press(keys_.front().key);
      keys_.erase(keys_.begin());
    }
    const std::string row = ts.fake.screen.TextRow(ts.fake.screen.TextRows());
    if (row != last_status_row_) ++status_row_changes;
    last_status_row_ = row;
  }
  std::vector<TimedKey> keys_;
  std::string last_status_row_;
};

void ExpectSameScreen(const Screen& deferred, const Screen& at_once) {
  ASSERT_EQ(deferred.TextRows(), at_once.TextRows());
  EXPECT_EQ(deferred.ActivePage(), at_once.ActivePage());
  EXPECT_EQ(deferred.VisualPage(), at_once.VisualPage());
  for (int page = 0; page <= 1; ++page) {
    for (int row = 1; row <= deferred.TextRows(); ++row)
      EXPECT_EQ(deferred.TextRowOfPage(page, row), at_once.TextRowOfPage(page, row)) << "page " << page << " row " << row;
    const std::vector<uint8_t>& a = deferred.PagePixels(page);
    const std::vector<uint8_t>& b = at_once.PagePixels(page);
    ASSERT_EQ(a.size(), b.size());
    size_t differ = 0, first = a.size();
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i] == b[i]) continue;
      if (differ++ == 0) first = i;
    }
    EXPECT_EQ(differ, 0u) << "page " << page << ": first at x " << first % Screen::kWidth << " y "
                          << first / Screen::kWidth;
  }
  for (int row = 1; row <= deferred.TextRows(); ++row)
    for (int col = 1; col <= Screen::kColumns; ++col)
      ASSERT_EQ(deferred.TextColourAt(row, col), at_once.TextColourAt(row, col)) << "row " << row << " col " << col;
}

struct Case {
  const char* name;
  std::vector<double> bursts;
  std::vector<TimedKey> keys;
  int stations = 40;
};

TEST(FramePaint, ABurstEndsOnTheScreenThatLineByLinePaintingLeaves) {
  const std::vector<Case> cases = {
      {"on the map", {1, 2.5}, {}},
      // The position page takes the screen between bursts; its rows are
      // refreshed under the next burst; the map comes back for the last.
      {"position page and back", {1, 3, 5}, {{2.6, "P"}, {4.6, " "}}},
      // A key lands while a frame's rows are still queued.
      {"key in a burst", {1}, {{1.5, "P"}}},
      {"few stations moving", {1, 2.5}, {}, 3},
      {"few stations, page between", {1, 3, 5}, {{2.6, "P"}, {4.6, " "}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string replay = Bursts(c.bursts, c.stations);
    const double seconds = c.bursts.back() + 2;
    BurstRun deferred(replay, 1.0 / 30, c.keys);
    BurstRun at_once(replay, 0, c.keys);
    deferred.RunFor(seconds);
    at_once.RunFor(seconds);
    ASSERT_EQ(deferred.st.core.PacketCount, at_once.st.core.PacketCount);
    ASSERT_GT(deferred.st.core.PacketCount, 290 * static_cast<long>(c.bursts.size()));
    ExpectSameScreen(deferred.ts.fake.screen, at_once.ts.fake.screen);
  }
}

TEST(FramePaint, TheStatusRowIsDrawnAtMostThirtyTimesASecond) {
  const std::string replay = Bursts({1, 2, 3});
  BurstRun deferred(replay, 1.0 / 30, {});
  BurstRun at_once(replay, 0, {});
  deferred.RunFor(5);
  at_once.RunFor(5);
  // Three seconds of lines: at most 30 frames each, and a last paint.
  EXPECT_LE(deferred.status_row_changes, 3 * 30 + 2);
  EXPECT_GT(deferred.status_row_changes, 30);
  EXPECT_GT(at_once.status_row_changes, 600);
}

}  // namespace
}  // namespace tavro::test
