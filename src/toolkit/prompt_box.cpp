#include "toolkit/prompt_box.h"

#include "platform/machine.h"
#include "toolkit/toolkit_state.h"

void ClearArea(int left, int top, int right, int bottom) {
  raster::Raster& gfx = Gfx();
  gfx.SetFillStyle(raster::kSolidFill, Toolkit.ToolkitBackColour);
  gfx.SetColour(Toolkit.ToolkitBackColour);
  gfx.FillPoly({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
  gfx.SetColour(Toolkit.ToolkitTextColour);
}
