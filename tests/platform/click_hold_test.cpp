#include "platform/click_hold.h"

#include <gtest/gtest.h>

namespace {

// What each read of the buttons sees: the button held and where, or nothing.
struct Read {
  int64_t at;
  bool held;
  int x = 0;
};

// Two clicks made before the program looks: each is held from the program's
// first read after it for the hold (10), one after the other, none merged and
// none lost however long the program was busy.
TEST(ClickHold, HoldsEachClickFromItsFirstReadInTurn) {
  ClickHold clicks(10);
  EXPECT_FALSE(clicks.Read(0));
  clicks.Press(Click{0, 1, 1});
  clicks.Press(Click{2, 2, 2});
  const Read reads[] = {
      {100, true, 1},  // the first click, seen long after it was made
      {109, true, 1},  // still held: a later read of the same pass sees it
      {110, true, 2},  // its hold is over: the next click, from this read on
      {500, false},    // the next read after that one's hold
  };
  for (const Read& read : reads) {
    const auto click = clicks.Read(read.at);
    ASSERT_EQ(click.has_value(), read.held) << "at " << read.at;
    if (click) {
      EXPECT_EQ(click->x, read.x) << "at " << read.at;
    }
  }
  EXPECT_FALSE(clicks.Pending());
}

TEST(ClickHold, TellsWhenTheHeldClickLetsGo) {
  ClickHold clicks(10);
  clicks.Press(Click{0, 5, 5});
  EXPECT_TRUE(clicks.Pending());
  EXPECT_FALSE(clicks.ReleaseAt());  // not held before the program reads the buttons
  clicks.Read(7);
  EXPECT_EQ(clicks.ReleaseAt(), 17);
}

}  // namespace
