#include "app/deadline_host.h"

#include <gtest/gtest.h>

#include "console/prompts.h"
#include "core/text.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

// The pictures of a --run-for run are taken when the time is seen to be
// over: a menu still waiting for its key is on them.
TEST(DeadlineHost, TheEndOfTheRunIsSeenOnceWhileAMenuStillShows) {
  test::TestStation t;
  Station& st = t.st;
  st.platform.screen->SetTextRows(43);
  st.core.TextRows = 43;
  DeadlineHost host(t.fake.host, t.fake.clock, 5);
  st.platform.host = &host;
  int calls = 0;
  std::string bottom_row;
  host.OnDeadline([&] {
    ++calls;
    bottom_row = st.platform.screen->TextRow(43);
  });
  EXPECT_FALSE(host.QuitRequested());
  EXPECT_EQ(AskMenu(st, "OPERATIONS:  Find"), "");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(RTrim(bottom_row), " OPERATIONS:  Find ? _");
  EXPECT_EQ(RTrim(st.platform.screen->TextRow(43)), "");  // the menu cleared its row after
  EXPECT_TRUE(host.QuitRequested());
  EXPECT_EQ(calls, 1);
  EXPECT_DOUBLE_EQ(t.fake.clock.Monotonic(), 5);
}

TEST(DeadlineHost, AQuitOfTheInnerHostIsNoDeadline) {
  test::FakeClock clock;
  test::FakeHost inner(clock);
  DeadlineHost host(inner, clock, 5);
  bool seen = false;
  host.OnDeadline([&] { seen = true; });
  inner.quit = true;
  EXPECT_TRUE(host.QuitRequested());
  EXPECT_FALSE(seen);
  host.Wait(100);
  EXPECT_DOUBLE_EQ(clock.Monotonic(), 5);  // waits end at the deadline
  EXPECT_TRUE(host.QuitRequested());
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace tavro
