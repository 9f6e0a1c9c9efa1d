#include "platform/pc/click_hold.h"

#include <gtest/gtest.h>

namespace {

// Two clicks made before the program looks: each is held from the program's
// first read after it until it has waited out the hold (10), one after the
// other, none merged and none lost however long the program was busy. Time
// spent other than waiting (drawing, sounding a note) does not count.
TEST(ClickHold, HoldsEachClickUntilTheProgramHasWaitedItOut) {
  ClickHold clicks(10);
  EXPECT_FALSE(clicks.Read());
  clicks.Waited(1000);  // waits before a click is seen count for nothing
  clicks.Press(Click{0, 1, 1});
  clicks.Press(Click{2, 2, 2});
  struct Step {
    int waited;  // before the read
    bool held;
    int x = 0;
  };
  const Step steps[] = {
      {0, true, 1},              // the first click, seen long after it was made
      {0, true, 1},              // a read while busy (however long) still sees it
      {9, true, 1},              // not yet waited out
      {1, true, 2},              // waited out: the next click, from this read on
      {5, true, 2}, {5, false},  // the next read after that one's hold
  };
  for (const Step& step : steps) {
    clicks.Waited(step.waited);
    const auto click = clicks.Read();
    ASSERT_EQ(click.has_value(), step.held);
    if (click) { EXPECT_EQ(click->x, step.x); }
  }
  EXPECT_FALSE(clicks.Pending());
  EXPECT_EQ(clicks.SeenCount(), 2);
}

}  // namespace
