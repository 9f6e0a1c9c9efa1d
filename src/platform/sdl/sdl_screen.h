// The window that shows the emulated screen. The picture is drawn straight
// into the window's own pixels (no GPU renderer: nothing to start, nothing to
// recreate), placed by picture_layout.h: whole multiples centred on black.
// Only the rows that changed since the last present are drawn again.
#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/picture_layout.h"
#include "platform/raster/raster.h"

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

  // Shows the screen if it changed, at most once per display refresh.
  void Present(const raster::Raster& screen);
  // How long until a present held back by the refresh limit may happen (zero when none waits).
  std::chrono::steady_clock::duration PresentDueIn() const;
  // The window was resized, exposed or moved: draw it all again at the next present.
  void Invalidate() { whole_ = true; }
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
  void Draw(const raster::Raster& screen, int first_row, int end_row, SDL_Surface* surface);

  SDL_Window* window_ = nullptr;
  int picture_width_, picture_height_;
  int windowed_width_ = 0, windowed_height_ = 0;  // the window's size before fullscreen
  int windowed_x_ = 0, windowed_y_ = 0;
  bool filling_display_ = false;  // fullscreen without a window manager: the window covers the display
  std::chrono::steady_clock::duration refresh_period_;
  std::chrono::steady_clock::time_point last_present_;
  bool held_back_ = false;  // a present was skipped by the refresh limit
  bool whole_ = true;       // everything must be drawn again
  int surface_width_ = 0, surface_height_ = 0;  // the window's pixels when last drawn
  // What the window shows now, as colour numbers and palette.
  std::vector<uint8_t> shown_pixels_;
  std::array<uint8_t, 16> shown_palette_{};
  std::vector<int> source_columns_;  // picture column of each column of the area
};
