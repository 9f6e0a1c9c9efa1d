#include "toolkit/clock.h"

#include "platform/machine.h"
#include "toolkit/program_records.h"
#include "toolkit/toolkit_state.h"

PROGRAM_RECORD(ClockState, Clock);

int32_t SecondsOfDay() { return Pc().SecondsOfDay(); }

void StartClock() { Clock.LastClockReading = SecondsOfDay(); }

void ClockTick() {
  int32_t now = SecondsOfDay();
  // The time of day falls back to 0 at midnight; a reading far below the last
  // one belongs to the next day, so the clock keeps counting across it.
  const int32_t day_of_last = Clock.LastClockReading / kSecondsPerDay * kSecondsPerDay;
  now += day_of_last;
  if (now < Clock.LastClockReading - kSecondsPerDay / 2) now += kSecondsPerDay;
  if (now <= Clock.LastClockReading) return;
  Clock.LastClockReading = now;
  if (!Pc().KeyWaiting()) ++Toolkit.IdleSeconds;
}
