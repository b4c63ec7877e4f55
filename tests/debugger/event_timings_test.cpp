// The per-event timing table: sums by object and event within a clock
// second, the second before shown once one is complete.
#include <gtest/gtest.h>

#include "debugger/event_timings.h"

namespace ludora {
namespace {

constexpr int64_t kMs = 1000000;

TEST(EventTimings, TheLastCompleteSecondMostExpensiveFirst) {
  EventTimings t;
  t.Add(1, 3, 0, 5 * kMs, 0);
  t.Add(2, 3, 0, 1 * kMs, 100 * kMs);
  t.Add(1, 3, 0, 2 * kMs, 200 * kMs);
  // No second is complete yet: the running one.
  std::vector<EventTime> table = t.Table();
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].object, 1);
  EXPECT_EQ(table[0].nanos, 7 * kMs);
  EXPECT_EQ(table[0].runs, 2);
  // A new second: the one before is the table while this one fills.
  t.Add(2, 8, 64, 50 * kMs, 1100 * kMs);
  table = t.Table();
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[1].object, 2);
  EXPECT_EQ(table[1].nanos, 1 * kMs);
  // After a second with no event the old times are not shown as recent.
  t.Add(3, 0, 0, 1 * kMs, 3500 * kMs);
  table = t.Table();
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].object, 3);
}

}  // namespace
}  // namespace ludora
