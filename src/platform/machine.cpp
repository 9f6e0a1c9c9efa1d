#include "platform/machine.h"

#include <cassert>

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
