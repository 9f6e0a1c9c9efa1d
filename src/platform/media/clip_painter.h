// The clip's picture as the encoders take it: YUV 4:2:0 planes, BT.601
// studio range (how players read H.264 and VP9 by default), the screen
// scaled as MapClipPixels places it. The desktop's writer and the page's
// paint their frames alike, so the same screen is the same frame in both.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/media/clip_writer.h"

struct ClipPlanes {
  uint8_t* y = nullptr;  // width x height
  int y_stride = 0;
  uint8_t *cb = nullptr, *cr = nullptr;  // (width / 2) x (height / 2) each
  int cb_stride = 0, cr_stride = 0;
};

class ClipPainter {
 public:
  ClipPainter(int width, int height) : size_{width, height} {}
  // Whether picture (nullptr: black) differs from the screen last kept;
  // when it does, it is kept for Paint.
  bool Changed(const ClipPicture* picture);
  // Paints the screen kept into planes of the clip's size.
  void Paint(const ClipPlanes& planes) const;

 private:
  ClipSize size_;
  bool shown_ = false;  // a picture, not black
  std::vector<uint8_t> pixels_;
  std::array<uint8_t, 16> palette_{};
  int width_ = -1, height_ = -1;
  ClipPixelMap map_;
};
