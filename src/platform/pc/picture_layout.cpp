/*
 * Works out where, and how large, the emulated picture is drawn in a window, and maps pixels both
 * ways between window and picture. FitPicture takes the largest whole scale of the picture's 4:3
 * frame that fits the window, then asks WholeRowRepeat whether a whole number of window rows per
 * picture row stays close to that frame's height. FillPicture uses LargestFrame's fractional fit
 * when the whole-scale result covers too little of the page. PicturePixelAt, WindowPixelOf and
 * Contains all work from the PictureArea these return.
 */
#include "platform/pc/picture_layout.h"

#include <algorithm>
#include <cmath>

namespace {

// Floor division, so that points left of or above the picture stay outside it.
int FloorDiv(long long a, long long b) { return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b)); }

// Integer arithmetic: a width of 640 gives 480, and a width not divisible by 4 is rounded down.
int FrameHeight(int picture_width) { return picture_width * 3 / 4; }

// Each picture row is shown this many window rows, or 0 when no whole number
// keeps the 4:3 shape at this scale within max_height.
int WholeRowRepeat(int scale, int picture_width, int picture_height, int max_height) {
  // The number of window rows per picture row that would fill the frame exactly: 640 x 350 at
  // scale 2 wants 960 / 350 ≈ 2.74.
  const double wanted = static_cast<double>(FrameHeight(picture_width) * scale) / picture_height;
  int best = 0;
  // Only the two whole numbers around wanted are tried. For 2.74 that is 2 and 3: 3 / 2.74 - 1 ≈
  // 0.094 is within the tolerance, while 2 / 2.74 - 1 ≈ -0.27 is not, so 3 is chosen if 1050 rows
  // fit.
  for (const int repeat : {static_cast<int>(std::floor(wanted)), static_cast<int>(std::ceil(wanted))}) {
    if (repeat < 1 || picture_height * repeat > max_height) continue;
    if (std::abs(repeat / wanted - 1) > kRowShapeTolerance) continue;
    // When both candidates pass, the one nearer to wanted wins; on a tie the floor, which is tried
    // first, stays.
    if (best == 0 || std::abs(repeat - wanted) < std::abs(best - wanted)) best = repeat;
  }
  return best;
}

// The largest 4:3 area that fits the window, centred.
PictureArea LargestFrame(int window_width, int window_height, int picture_width) {
  const int frame_height = FrameHeight(picture_width);
  PictureArea area;
  area.width = window_width;
  // The window's width is tried as the limit first; if the height that follows overflows the
  // window, the height becomes the limit instead. A 1000 x 600 window with a 640-wide picture:
  // 1000 * 480 / 640 = 750 > 600, so the area is 600 high, 600 * 640 / 480 = 800 wide, at x = 100.
  area.height = window_width * frame_height / picture_width;
  if (area.height > window_height) {
    area.height = window_height;
    area.width = window_height * picture_width / frame_height;
  }
  area.x = (window_width - area.width) / 2;
  area.y = (window_height - area.height) / 2;
  return area;
}

}  // namespace

int LargestFrameScale(int area_width, int area_height, int picture_width) {
  // A non-positive width would divide by zero below; the scale returned is never less than 1.
  if (picture_width <= 0) return 1;
  return std::max(1, std::min(area_width / picture_width, area_height / FrameHeight(picture_width)));
}

PictureArea FitPicture(int window_width, int window_height, int picture_width, int picture_height) {
  PictureArea area;
  // Any non-positive size gives the all-zero area, which FillPicture passes back unchanged and
  // PicturePixelAt maps to (0, 0).
  if (window_width <= 0 || window_height <= 0 || picture_width <= 0 || picture_height <= 0) return area;
  const int frame_height = FrameHeight(picture_width);
  // A 1920 x 1080 window with a 640-wide picture gives min(3, 2) = 2, so the frame is 1280 x 960.
  const int scale = std::min(window_width / picture_width, window_height / frame_height);
  // Smaller than the frame: the largest 4:3 area that fits.
  if (scale < 1) return LargestFrame(window_width, window_height, picture_width);
  area.width = picture_width * scale;
  const int repeat = WholeRowRepeat(scale, picture_width, picture_height, window_height);
  // With no whole repeat, the frame's height is used and picture rows get uneven heights when
  // mapped.
  area.height = repeat > 0 ? picture_height * repeat : frame_height * scale;
  area.x = (window_width - area.width) / 2;
  area.y = (window_height - area.height) / 2;
  return area;
}

PictureArea FillPicture(int window_width, int window_height, int picture_width, int picture_height) {
  const PictureArea whole = FitPicture(window_width, window_height, picture_width, picture_height);
  // The whole-scale placement is kept when it is empty or reaches kPageFill of either side. In a
  // 1000 x 700 page, a 640 x 480 fit is under 800 and under 560, so LargestFrame's fractional fit
  // is used instead.
  if (whole.width == 0 || whole.width >= kPageFill * window_width || whole.height >= kPageFill * window_height)
    return whole;
  return LargestFrame(window_width, window_height, picture_width);
}

WindowSize StartWindowSize(int scale, int picture_width, int picture_height, int max_height) {
  WindowSize size{picture_width * scale, FrameHeight(picture_width) * scale};
  // max_height is raised to at least the frame's height, so a repeat that fits within the frame is
  // never refused for lack of room.
  const int repeat = WholeRowRepeat(scale, picture_width, picture_height, std::max(max_height, size.height));
  // The window never gets shorter than the frame, even when the repeated rows are fewer than the
  // frame's height.
  if (repeat > 0) size.height = std::max(size.height, picture_height * repeat);
  return size;
}

Point PicturePixelAt(const PictureArea& area, int picture_width, int picture_height, Point window_pixel) {
  if (area.width <= 0 || area.height <= 0) return Point{};
  // Floor division of the scaled offset: with area.x 100, width 1280 and a picture 640 wide,
  // window x 99 gives floor(-640 / 1280) = -1, which is then clamped to 0, and window x 103 gives
  // 1920 / 1280 = 1.
  const int x = FloorDiv(static_cast<long long>(window_pixel.x - area.x) * picture_width, area.width);
  const int y = FloorDiv(static_cast<long long>(window_pixel.y - area.y) * picture_height, area.height);
  // Points in the black border are held to the nearest edge pixel, so the result is always a pixel
  // of the picture.
  return Point{std::clamp(x, 0, picture_width - 1), std::clamp(y, 0, picture_height - 1)};
}

Point WindowPixelOf(const PictureArea& area, int picture_width, int picture_height, Point picture_pixel) {
  if (picture_width <= 0 || picture_height <= 0) return Point{area.x, area.y};
  // The centre of the pixel's span of window pixels.
  const auto centre = [](int index, int span, int picture_span) {
    // first is the smallest window offset that maps back to index, and end is the same offset for
    // index + 1; both are ceilings of index * span / picture_span.
    const long long first = (static_cast<long long>(index) * span + picture_span - 1) / picture_span;
    const long long end = (static_cast<long long>(index + 1) * span + picture_span - 1) / picture_span;
    // The middle of first..end-1, guarded for an empty run and kept below span: with 350 rows
    // shown in 1050, row 10 covers 30..32 and gives 31.
    return static_cast<int>(std::min<long long>((first + std::max(first, end - 1)) / 2, span - 1));
  };
  return Point{area.x + centre(picture_pixel.x, area.width, picture_width),
               area.y + centre(picture_pixel.y, area.height, picture_height)};
}

bool Contains(const PictureArea& area, Point window_pixel) {
  // The right and bottom edges are open: x == area.x + area.width counts as outside.
  return window_pixel.x >= area.x && window_pixel.x < area.x + area.width && window_pixel.y >= area.y &&
         window_pixel.y < area.y + area.height;
}
