/*
 * Defines the shared display record and the program's standard text style.
 */
#include "toolkit/display.h"

#include "platform/machine.h"
#include "toolkit/program_records.h"

PROGRAM_RECORD(DisplayState, Display);

void SelectProgramTextStyle() { Gfx().SetTextStyle(raster::kDefaultFont, raster::kHorizontal, 1); }
