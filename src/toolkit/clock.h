// A clock of whole seconds that counts the seconds in which the user pressed no key.
#pragma once

#include <cstdint>

struct ClockState {
  int32_t LastClockReading = 0;  // seconds since midnight, counted on across midnight
};

extern ClockState Clock;

constexpr int32_t kSecondsPerDay = 86400;

int32_t SecondsOfDay();
void StartClock();
void ClockTick();
