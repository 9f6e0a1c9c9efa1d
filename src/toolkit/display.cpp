#include "toolkit/display.h"

#include "platform/machine.h"

DisplayState Display;

void SelectProgramTextStyle() { Gfx().SetTextStyle(raster::kDefaultFont, raster::kHorizontal, 1); }
