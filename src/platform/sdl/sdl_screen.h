// The window that shows the emulated screen: 4:3, scaled, black bars when its
// shape differs, fullscreen on request.
#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "platform/raster/raster.h"

class WindowScreen {
 public:
  // Opens the window; throws std::runtime_error when it cannot.
  WindowScreen(int scale, bool fullscreen, bool pointer_shown);
  ~WindowScreen();
  WindowScreen(const WindowScreen&) = delete;
  WindowScreen& operator=(const WindowScreen&) = delete;

  // Shows the screen if it changed, at most once per display refresh.
  void Present(const raster::Raster& screen);
  // The window was resized or uncovered: show the screen again at the next chance.
  void Invalidate() { shown_pixels_.clear(); }
  void ToggleFullscreen();
  // The pointer in screen pixels, and the buttons held.
  MouseState Pointer(const raster::Raster& screen) const;

 private:
  SDL_Rect PictureArea() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_width_ = 0, texture_height_ = 0;
  int windowed_width_ = 0, windowed_height_ = 0;  // the window's size before fullscreen
  std::chrono::steady_clock::duration refresh_period_;
  std::chrono::steady_clock::time_point last_look_;  // the last time the screen was compared
  // What the window shows now, as colour numbers and palette.
  std::vector<uint8_t> shown_pixels_;
  std::array<uint8_t, 16> shown_palette_{};
};
