// The machine and graphics library the running program uses. Set once by the
// start of a run; every subsystem reaches the PC through these.
#pragma once

#include "platform/platform.h"
#include "platform/raster/raster.h"

Platform& Pc();
void UsePlatform(Platform* platform);
raster::Raster& Gfx();
