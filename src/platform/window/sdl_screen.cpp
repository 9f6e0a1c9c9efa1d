#include "platform/window/sdl_screen.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>

#include "platform/pc/driver_pointer.h"
#include "platform/window/x11_display.h"

namespace {

// A window taller than the frame (to repeat rows whole) must still fit the
// desktop with a window manager's title bar above it.
constexpr int kTitleBarAllowance = 40;

double DisplayRefreshMs(SDL_Window* window) {
  SDL_DisplayMode mode;
  int refresh_hz = 60;
  if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) refresh_hz = mode.refresh_rate;
  return 1000.0 / refresh_hz;
}

// The frame scale to open at: the one asked for, brought down to the largest
// that fits the desktop.
int ChosenScale(int scale, int picture_width, const SDL_Rect& desktop, bool desktop_known) {
  const int fits = desktop_known ? LargestFrameScale(desktop.w, desktop.h, picture_width) : 1;
  if (scale <= 0) return fits;
  if (desktop_known && scale > fits) {
    std::cerr << "plinkart: --scale " << scale << " does not fit the " << desktop.w << " x " << desktop.h
              << " desktop; using scale " << fits << "\n";
    return fits;
  }
  return scale;
}

}  // namespace

WindowScreen::WindowScreen(int scale, bool fullscreen, int picture_width, int picture_height)
    : picture_width_(picture_width), picture_height_(picture_height) {
  SDL_Rect desktop{0, 0, 0, 0};
  const bool desktop_known = SDL_GetDisplayUsableBounds(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0;
  scale = ChosenScale(scale, picture_width, desktop, desktop_known);
  const WindowSize size = StartWindowSize(scale, picture_width, picture_height,
                                          desktop_known ? desktop.h - kTitleBarAllowance : picture_height * scale);
  windowed_width_ = size.width;
  windowed_height_ = size.height;
  SDL_Rect display{0, 0, 0, 0};
  SDL_GetDisplayBounds(0, &display);
  windowed_x_ = display.x + (display.w - size.width) / 2;
  windowed_y_ = display.y + (display.h - size.height) / 2;
  // Fullscreen from the start: the window manager is asked before the window
  // shows; without one the window opens covering the display.
  filling_display_ = fullscreen && display.w > 0 && !WindowManagerRuns();
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (fullscreen && !filling_display_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = filling_display_ ? SDL_CreateWindow("Plinkart", display.x, display.y, display.w, display.h, flags)
                             : SDL_CreateWindow("Plinkart", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                                size.height, flags);
  if (window_ == nullptr) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window_, picture_width / 4, picture_width * 3 / 16);
  SDL_StartTextInput();
  refresh_ms_ = DisplayRefreshMs(window_);
}

WindowScreen::~WindowScreen() { SDL_DestroyWindow(window_); }

PictureArea WindowScreen::Area() const {
  int width = 0, height = 0;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  return FitPicture(width, height, picture_width_, picture_height_);
}

bool WindowScreen::Show(const Frame& frame, int first_row, int end_row, bool whole) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return false;
  picture_width_ = frame.width;
  picture_height_ = frame.height;
  const bool resized = surface->w != surface_width_ || surface->h != surface_height_;
  if (resized) {
    // A new window buffer is fresh memory: have it mapped in one go rather than
    // a page fault at a time as the first frame is drawn into it.
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(surface->pixels) & ~(page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(surface->pixels) + size_t(surface->pitch) * surface->h;
    // An address rounded down to its page: madvise takes whole pages.
    madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);  // NOLINT(performance-no-int-to-ptr)
  }
  surface_width_ = surface->w;
  surface_height_ = surface->h;
  if (whole_ || resized) {
    whole = true;
    first_row = 0;
    end_row = picture_height_;
  }
  whole_ = false;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return true;
  if (whole) {
    // Only the black bands around the picture: the picture covers the rest, and
    // at whole-number scales there are none, so no extra pass over the window.
    const PictureArea area = FitPicture(surface->w, surface->h, picture_width_, picture_height_);
    const SDL_Rect bands[] = {{0, 0, surface->w, area.y},
                              {0, area.y + area.height, surface->w, surface->h - area.y - area.height},
                              {0, area.y, area.x, area.height},
                              {area.x + area.width, area.y, surface->w - area.x - area.width, area.height}};
    SDL_FillRects(surface, bands, 4, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  Draw(frame, first_row, end_row, surface);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else {
    const PictureArea area = FitPicture(surface->w, surface->h, picture_width_, picture_height_);
    const int top = (first_row * area.height + picture_height_ - 1) / picture_height_;
    const int bottom = (end_row * area.height + picture_height_ - 1) / picture_height_;
    const SDL_Rect band{area.x, area.y + top, area.width, bottom - top};
    SDL_UpdateWindowSurfaceRects(window_, &band, 1);
  }
  return true;
}

// Draws picture rows [first_row, end_row) into the surface: every window row
// of the area whose picture row lies there.
void WindowScreen::Draw(const Frame& frame, int first_row, int end_row, SDL_Surface* surface) {
  const PictureArea area = FitPicture(surface->w, surface->h, picture_width_, picture_height_);
  if (area.width <= 0 || area.height <= 0) return;
  const int bytes_per_pixel = surface->format->BytesPerPixel;
  Uint32 colours[16];
  for (int i = 0; i < 16; ++i) {
    const std::array<uint8_t, 3> rgb = raster::EgaToRgb(frame.palette[i]);
    colours[i] = SDL_MapRGB(surface->format, rgb[0], rgb[1], rgb[2]);
  }
  source_columns_.resize(area.width);
  for (int x = 0; x < area.width; ++x)
    source_columns_[x] = static_cast<int>(static_cast<long long>(x) * picture_width_ / area.width);

  const std::vector<uint8_t>& pixels = *frame.pixels;
  const int top = (first_row * area.height + picture_height_ - 1) / picture_height_;
  const int bottom = (end_row * area.height + picture_height_ - 1) / picture_height_;
  auto* const base = static_cast<uint8_t*>(surface->pixels);
  int drawn_row = -1;  // the picture row the last window row showed
  for (int y = top; y < bottom; ++y) {
    const int row = static_cast<int>(static_cast<long long>(y) * picture_height_ / area.height);
    uint8_t* const out =
        base + static_cast<size_t>(area.y + y) * surface->pitch + static_cast<size_t>(area.x) * bytes_per_pixel;
    if (row == drawn_row) {
      // A repeated row is a copy of the one above.
      std::memcpy(out, out - surface->pitch, static_cast<size_t>(area.width) * bytes_per_pixel);
      continue;
    }
    drawn_row = row;
    const uint8_t* in = &pixels[static_cast<size_t>(row) * picture_width_];
    if (frame.pointer && row >= frame.pointer->y && row < frame.pointer->y + kDriverPointerHeight) {
      // The driver's pointer is laid over a copy of the row: the picture itself never holds it.
      pointer_row_.assign(in, in + picture_width_);
      for (int dx = 0; dx < kDriverPointerWidth && frame.pointer->x + dx < picture_width_; ++dx)
        if (const auto colour = DriverPointerPixel(dx, row - frame.pointer->y))
          pointer_row_[frame.pointer->x + dx] = static_cast<uint8_t>(*colour);
      in = pointer_row_.data();
    }
    if (bytes_per_pixel == 4) {
      auto* const out32 = reinterpret_cast<Uint32*>(out);
      for (int x = 0; x < area.width; ++x) out32[x] = colours[in[source_columns_[x]] & 15];
    } else {
      for (int x = 0; x < area.width; ++x) {
        const Uint32 colour = colours[in[source_columns_[x]] & 15];
        std::memcpy(out + static_cast<size_t>(x) * bytes_per_pixel, &colour, bytes_per_pixel);  // little-endian
      }
    }
  }
}

void WindowScreen::ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0 || filling_display_;
  if (fullscreen) {
    if (!filling_display_) SDL_SetWindowFullscreen(window_, 0);
    filling_display_ = false;
    // Not every window manager (nor the lack of one) gives the old place back by itself.
    SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
    SDL_SetWindowPosition(window_, windowed_x_, windowed_y_);
  } else {
    SDL_GetWindowSize(window_, &windowed_width_, &windowed_height_);
    SDL_GetWindowPosition(window_, &windowed_x_, &windowed_y_);
    SDL_Rect display;
    if (!WindowManagerRuns(window_) && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) == 0) {
      // Nobody to carry out a request for fullscreen: the window covers the display itself.
      filling_display_ = true;
      SDL_SetWindowPosition(window_, display.x, display.y);
      SDL_SetWindowSize(window_, display.w, display.h);
      SDL_RaiseWindow(window_);
    } else {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
  }
  Invalidate();
}

namespace {

// Window coordinates and pixels of the window's surface differ on high-density displays.
Point ScaledBetween(SDL_Window* window, Point point, bool to_pixels) {
  int window_width = 1, window_height = 1, pixel_width = 1, pixel_height = 1;
  SDL_GetWindowSize(window, &window_width, &window_height);
  SDL_GetWindowSizeInPixels(window, &pixel_width, &pixel_height);
  if (window_width <= 0 || window_height <= 0 || pixel_width <= 0 || pixel_height <= 0) return point;
  if (window_width == pixel_width && window_height == pixel_height) return point;
  if (to_pixels)
    return Point{static_cast<int>(static_cast<long long>(point.x) * pixel_width / window_width),
                 static_cast<int>(static_cast<long long>(point.y) * pixel_height / window_height)};
  return Point{static_cast<int>(static_cast<long long>(point.x) * window_width / pixel_width),
               static_cast<int>(static_cast<long long>(point.y) * window_height / pixel_height)};
}

}  // namespace

Point WindowScreen::PictureAt(Point window_point) const {
  return PicturePixelAt(Area(), picture_width_, picture_height_, ScaledBetween(window_, window_point, true));
}

bool WindowScreen::OverPicture(Point window_point) const {
  return Contains(Area(), ScaledBetween(window_, window_point, true));
}

Point WindowScreen::WindowPointOf(Point picture_pixel) const {
  return ScaledBetween(window_, WindowPixelOf(Area(), picture_width_, picture_height_, picture_pixel), false);
}
