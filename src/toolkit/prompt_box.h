// The prompt strip near the bottom of the screen, where every question is asked.
#pragma once

// Fills the rectangle (outline included) with the toolkit's background colour
// and leaves the drawing colour at the toolkit's text colour.
void ClearArea(int left, int top, int right, int bottom);
