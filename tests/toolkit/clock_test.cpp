/*
 * Checks ClockTick's idle-second count on simulated time that starts at a chosen second of the
 * day. A call counts at most one second, a second with a key waiting is not idle, and counting
 * carries on past midnight.
 */
#include "toolkit/clock.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "toolkit/toolkit_state.h"

namespace {

HeadlessOptions At(int seconds) {
  HeadlessOptions options;
  options.start_seconds = seconds;
  return options;
}

}  // namespace

TEST(ClockTick, CountsAtMostOneSecondPerCall) {
  HeadlessMachine machine("wait:100000 x", At(1000));
  StartClock();
  ClockTick();
  EXPECT_EQ(Toolkit.IdleSeconds, 0);  // the clock has not advanced
  Pc().DelayMs(999);
  ClockTick();
  EXPECT_EQ(Toolkit.IdleSeconds, 0);
  Pc().DelayMs(1);
  ClockTick();
  ClockTick();
  EXPECT_EQ(Toolkit.IdleSeconds, 1);
  // Five seconds pass, but this call counts only one more. LastClockReading still moves to the
  // current second: 1000 + 1 + 5 = 1006.
  Pc().DelayMs(5000);
  ClockTick();
  EXPECT_EQ(Toolkit.IdleSeconds, 2);
  EXPECT_EQ(Clock.LastClockReading, 1006);
}

TEST(ClockTick, SecondWithAKeyWaitingIsNotIdle) {
  HeadlessMachine machine("x", At(1000));
  StartClock();
  Pc().DelayMs(1000);
  ClockTick();
  EXPECT_EQ(Toolkit.IdleSeconds, 0);
  EXPECT_EQ(Clock.LastClockReading, 1001);
}

TEST(ClockTick, KeepsCountingAcrossMidnight) {
  HeadlessMachine machine("wait:100000 x", At(86398));
  StartClock();
  EXPECT_EQ(SecondsOfDay(), 86398);
  for (int second = 0; second < 4; ++second) {
    Pc().DelayMs(1000);
    ClockTick();
  }
  EXPECT_EQ(SecondsOfDay(), 2);
  EXPECT_EQ(Toolkit.IdleSeconds, 4);
}
