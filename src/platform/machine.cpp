/*
 * Holds the platform Pc hands out, set by UsePlatform, the single graphics raster, and the local
 * time of day.
 */
#include "platform/machine.h"

#include <cassert>
#include <ctime>

namespace {
Platform* current_platform = nullptr;
raster::Raster graphics;
}  // namespace

Platform& Pc() {
  assert(current_platform != nullptr);
  return *current_platform;
}

void UsePlatform(Platform* platform) { current_platform = platform; }

raster::Raster& Gfx() { return graphics; }

int LocalSecondsOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills local, not shared storage.
  localtime_r(&now, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}
