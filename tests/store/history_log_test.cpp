#include "store/history_log.h"

#include <gtest/gtest.h>

#include <string>

#include "core/station.h"
#include "core/text.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

// With logging off a flush only makes room: the ten oldest lines go and
// the rest move up in their order.
TEST(FlushHistory, NotLoggedDropsTheTenOldestInOrder) {
  struct Case {
    int count, kept;
  };
  for (const Case c : {Case{159, 149}, Case{160, 150}, Case{11, 1}, Case{7, 0}}) {
    test::TestStation ts;
    CoreState& core = ts.st.core;
    for (int i = 1; i < static_cast<int>(core.HistoryBuffer.size()); ++i)
      core.HistoryBuffer[static_cast<size_t>(i)] = Fit("ROW" + std::to_string(i), 80);
    core.HistoryCount = c.count;
    FlushHistory(ts.st);
    ASSERT_EQ(core.HistoryCount, c.kept) << c.count;
    for (int i = 1; i <= c.kept; ++i)
      ASSERT_EQ(core.HistoryBuffer[static_cast<size_t>(i)], Fit("ROW" + std::to_string(i + 10), 80)) << c.count << " " << i;
    EXPECT_TRUE(ts.fake.files.List("HSTS\\*.*").empty());
  }
}

}  // namespace
}  // namespace tavro
