// Font data built into the program. The tables are generated at build time
// (tools/fontgen) from the distribution's console font and Hershey fonts.
#pragma once

#include <cstdint>

namespace raster::fonts {

// The 8 x 8 bitmap font by code page 437 byte; in each row the high bit is
// the leftmost pixel.
extern const uint8_t kBitmapGlyphs[256][8];

// A stroked font in Hershey units: x grows to the right, y downwards, the
// capitals standing from y = -12 to the baseline at y = 9.
constexpr int kFirstStrokeChar = 32;
constexpr int kLastStrokeChar = 126;
constexpr int8_t kPenUp = -128;  // as a point's x: lift the pen before the next point

struct StrokePoint {
  int8_t x, y;
};
struct StrokeGlyph {
  int8_t left, right;     // the glyph's extent along the line; the advance is right - left
  uint16_t first, count;  // its points in StrokeFont::points
};
struct StrokeFont {
  const StrokeGlyph* glyphs;  // kFirstStrokeChar..kLastStrokeChar
  const StrokePoint* points;
};

extern const StrokeFont kSmallStrokes;    // a simplex face
extern const StrokeFont kTriplexStrokes;  // a triplex face

}  // namespace raster::fonts
