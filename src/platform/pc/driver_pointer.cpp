/*
 * Looks up the driver pointer's pixels in a fixed character shape, mapping each to an outline or
 * inside colour number, and gives the picture rows its tip covers.
 */
#include "platform/pc/driver_pointer.h"

#include <algorithm>

namespace {

// '#' the outline, 'o' the inside, '.' the picture.
constexpr const char* kShape[kDriverPointerHeight] = {
    "#.........", "##........", "#o#.......", "#oo#......", "#ooo#.....", "#oooo#....",
    "#ooooo#...", "#oooooo#..", "#ooooooo#.", "#oooooooo#", "#ooooo####", "#oo#oo#...",
    "#o#.#oo#..", "##..#oo#..", "#....#oo#.", ".....#oo#.", "......##..",
};

constexpr int kOutline = 0;  // black
constexpr int kInside = 15;  // white

}  // namespace

std::optional<int> DriverPointerPixel(int dx, int dy) {
  if (dx < 0 || dy < 0 || dx >= kDriverPointerWidth || dy >= kDriverPointerHeight) return std::nullopt;
  switch (kShape[dy][dx]) {
    case '#': return kOutline;
    case 'o': return kInside;
    default: return std::nullopt;
  }
}

// Both ends are clamped to [0, height]: a tip at y=470 in 480 rows gives rows 470 to 480, not 487.
RowSpan DriverPointerRows(Point tip, int height) {
  return RowSpan{std::clamp(tip.y, 0, height), std::clamp(tip.y + kDriverPointerHeight, 0, height)};
}
