// The window that shows the emulated screen. The picture is drawn straight
// into the window's own pixels (no GPU renderer: nothing to start, nothing to
// recreate), placed by picture_layout.h: whole multiples centred on black.
// The rows that changed are drawn again, as the real-time platform asks.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/pc/picture_layout.h"
#include "platform/raster/raster.h"
#include "platform/realtime/real_time_platform.h"

class WindowScreen {
 public:
  // Opens the window for a picture of picture_width x picture_height at a
  // frame scale (0: the largest that fits the desktop; a scale too large for
  // the desktop is brought down, with a line on standard error). Throws
  // std::runtime_error when the window cannot be opened.
  WindowScreen(int scale, bool fullscreen, int picture_width, int picture_height);
  ~WindowScreen();
  WindowScreen(const WindowScreen&) = delete;
  WindowScreen& operator=(const WindowScreen&) = delete;

  // Shows rows [first_row, end_row) of the frame (whole: all of it, and the
  // black around it). False when the window has no pixels to draw on (minimised).
  bool Show(const Frame& frame, int first_row, int end_row, bool whole);
  // The window was resized, exposed or moved: draw it all again at the next present.
  void Invalidate() { whole_ = true; }
  bool NeedsWhole() const { return whole_; }
  double RefreshMs() const { return refresh_ms_; }
  void ToggleFullscreen();

  // The picture pixel under a point of the window (in window coordinates),
  // held inside the picture; whether the point is over the picture; and the
  // window point that leads back to a picture pixel.
  Point PictureAt(Point window_point) const;
  bool OverPicture(Point window_point) const;
  Point WindowPointOf(Point picture_pixel) const;
  SDL_Window* Window() const { return window_; }

 private:
  PictureArea Area() const;
  void Draw(const Frame& frame, int first_row, int end_row, SDL_Surface* surface);

  SDL_Window* window_ = nullptr;
  int picture_width_, picture_height_;
  int windowed_width_ = 0, windowed_height_ = 0;  // the window's size before fullscreen
  int windowed_x_ = 0, windowed_y_ = 0;
  bool filling_display_ = false;  // fullscreen without a window manager: the window covers the display
  double refresh_ms_ = 1000.0 / 60;
  bool whole_ = true;                           // everything must be drawn again
  int surface_width_ = 0, surface_height_ = 0;  // the window's pixels when last drawn
  std::vector<int> source_columns_;             // picture column of each column of the area
  std::vector<uint8_t> pointer_row_;            // a picture row with the driver's pointer over it
};
