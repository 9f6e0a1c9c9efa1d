// Where the emulated screen goes in a window of any size. Every adapter's
// picture fills a 4:3 frame (640 x 480 at scale 1), as it filled a 4:3 monitor.
// The frame is scaled by the largest whole multiple that fits the window and
// centred on black; a picture with fewer rows (640 x 350, 640 x 200) has each
// row repeated a whole number of times when that keeps the monitor's shape
// within kRowShapeTolerance and the window has the room, and otherwise fills
// the frame's height with rows of uneven height. Only a window smaller than
// the frame at scale 1 gets a fractional fit. No SDL here: the window platform
// uses it and tests check it.
#pragma once

struct PictureArea {
  int x = 0, y = 0, width = 0, height = 0;
};

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point& other) const { return x == other.x && y == other.y; }
  bool operator!=(const Point& other) const { return !(*this == other); }
};

struct WindowSize {
  int width = 0, height = 0;
};

// How far whole repeated rows may stretch or squash the 4:3 shape.
constexpr double kRowShapeTolerance = 0.10;

// The picture's place in a window of window_width x window_height pixels.
PictureArea FitPicture(int window_width, int window_height, int picture_width, int picture_height);

// The page's fit: at least kPageFill of the page's width or height, at a
// whole multiple (as FitPicture places it) where that reaches it, otherwise
// the largest 4:3 area that fits, centred, each picture pixel then one of two
// sizes a device pixel apart.
constexpr double kPageFill = 0.8;
PictureArea FillPicture(int window_width, int window_height, int picture_width, int picture_height);

// The largest whole multiple of the picture's 4:3 frame that fits the area (at least 1).
int LargestFrameScale(int area_width, int area_height, int picture_width);

// The window a picture opens in at a frame scale: the frame, and taller when
// the picture's rows can be repeated whole within max_height.
WindowSize StartWindowSize(int scale, int picture_width, int picture_height, int max_height);

// The picture pixel under a window pixel, held inside the picture.
Point PicturePixelAt(const PictureArea& area, int picture_width, int picture_height, Point window_pixel);
// The window pixel at the centre of a picture pixel: the one that leads back to it.
Point WindowPixelOf(const PictureArea& area, int picture_width, int picture_height, Point picture_pixel);
bool Contains(const PictureArea& area, Point window_pixel);
