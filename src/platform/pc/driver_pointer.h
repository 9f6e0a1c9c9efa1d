// The pointer the mouse driver draws over the picture, as the driver did, so
// that a pointer the program moves (arrow keys in Move mode) is seen. The
// program's own picture (screenshots, what the page compares) never holds it:
// each host lays it over what it shows.
#pragma once

#include <optional>

#include "platform/pc/picture_layout.h"

constexpr int kDriverPointerWidth = 10;
constexpr int kDriverPointerHeight = 17;

// The colour number of the pointer's pixel (dx, dy) from its tip, or nullopt
// where the picture shows through. Colour numbers, as the driver wrote them
// into the screen: the palette colours them.
std::optional<int> DriverPointerPixel(int dx, int dy);

// Picture rows [first, end) the pointer at tip covers in a picture of height rows.
struct RowSpan {
  int first = 0, end = 0;
};
RowSpan DriverPointerRows(Point tip, int height);
