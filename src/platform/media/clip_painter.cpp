/*
 * ClipPainter keeps a copy of the last screen it was given and paints it into YUV 4:2:0 planes.
 * Changed compares a new picture with that copy and rebuilds the pixel map only when the size
 * changes; Paint then looks up each clip pixel's palette entry, black outside the picture, and
 * averages the chroma over 2 x 2 blocks.
 */
#include "platform/media/clip_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/raster/raster.h"

namespace {

struct Yuv {
  uint8_t y, u, v;
};
Yuv ToYuv(uint8_t ega) {
  const auto rgb = raster::EgaToRgb(ega);
  const double r = rgb[0], g = rgb[1], b = rgb[2];
  // Rounds, then clamps to 0–255: RGB 0,0,0 gives Y 16, Cb 128, Cr 128.
  const auto byte = [](double value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); };
  return Yuv{byte(16 + 0.2568 * r + 0.5041 * g + 0.0979 * b), byte(128 - 0.1482 * r - 0.2910 * g + 0.4392 * b),
             byte(128 + 0.4392 * r - 0.3678 * g - 0.0714 * b)};
}

}  // namespace

bool ClipPainter::Changed(const ClipPicture* picture) {
  // No picture counts as size 0 x 0, so black after black is unchanged and black after a picture
  // differs.
  const int width = picture ? picture->width : 0, height = picture ? picture->height : 0;
  const bool same_size = width == width_ && height == height_;
  if (same_size && (!picture || (*picture->pixels == pixels_ && picture->palette == palette_))) return false;
  if (!same_size) map_ = MapClipPixels(size_, width, height);
  width_ = width, height_ = height;
  shown_ = picture != nullptr;
  if (picture) {
    pixels_ = *picture->pixels;
    palette_ = picture->palette;
  }
  return true;
}

void ClipPainter::Paint(const ClipPlanes& planes) const {
  // Entry 16 lies past the palette, so black borders never take a palette colour.
  std::array<Yuv, 17> colours;  // the palette's, then black around the picture
  colours[16] = ToYuv(0);
  if (shown_)
    for (int i = 0; i < 16; ++i) colours[i] = ToYuv(palette_[i]);
  // Colour numbers of two clip rows, then their planes: Y for each pixel,
  // Cb and Cr the mean of each 2 x 2 block.
  std::vector<uint8_t> rows[2];
  // Two clip rows a pass, as each chroma row covers two luma rows; an even clip size keeps y +
  // half and x + dx in range.
  for (int y = 0; y < size_.height; y += 2) {
    for (int half = 0; half < 2; ++half) {
      std::vector<uint8_t>& row = rows[half];
      row.assign(size_.width, 16);
      // With no picture shown every row stays at entry 16, black.
      const int source_row = shown_ ? map_.row[y + half] : -1;
      if (source_row >= 0) {
        const uint8_t* source = pixels_.data() + static_cast<size_t>(source_row) * width_;
        for (int x = 0; x < size_.width; ++x)
          if (map_.column[x] >= 0) row[x] = source[map_.column[x]];
      }
      uint8_t* luma = planes.y + static_cast<ptrdiff_t>(y + half) * planes.y_stride;
      for (int x = 0; x < size_.width; ++x) luma[x] = colours[row[x]].y;
    }
    uint8_t* cb = planes.cb + static_cast<ptrdiff_t>(y / 2) * planes.cb_stride;
    uint8_t* cr = planes.cr + static_cast<ptrdiff_t>(y / 2) * planes.cr_stride;
    for (int x = 0; x < size_.width; x += 2) {
      // Starting at 2 rounds the mean of four: 128+128+129+129 = 514, plus 2 is 516, and 516 / 4 =
      // 129.
      int u = 2, v = 2;  // rounding
      for (const std::vector<uint8_t>& row : rows)
        for (int dx = 0; dx < 2; ++dx) u += colours[row[x + dx]].u, v += colours[row[x + dx]].v;
      cb[x / 2] = static_cast<uint8_t>(u / 4);
      cr[x / 2] = static_cast<uint8_t>(v / 4);
    }
  }
}
