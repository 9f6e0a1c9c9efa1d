/*
 * Opens an SDL window and renderer sized to a whole multiple of 640x480 and shows each raster by
 * converting it to RGB in a streaming texture stretched over the largest centred 4:3 area. Present
 * limits itself to one look per display refresh and skips frames whose pixels and palette match
 * the copies kept from the last frame drawn. Pointer maps the mouse back through the same area
 * into raster pixels.
 */
#include "platform/sdl/sdl_screen.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Every adapter's picture is shown on a 4:3 screen of this size at scale 1.
constexpr int kShownWidth = 640;
constexpr int kShownHeight = 480;

// Uses the usable bounds of display 0; a 1920x1080 desktop gives min(3, 2) = 2. A failed query or
// a desktop smaller than 640x480 gives 1.
int LargestScaleThatFits() {
  SDL_Rect desktop;
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) return 1;
  return std::max(1, std::min(desktop.w / kShownWidth, desktop.h / kShownHeight));
}

// Falls back to 60 Hz when the mode is unknown or reports 0, so 60 Hz gives about 16.7 ms.
std::chrono::steady_clock::duration RefreshPeriod(SDL_Window* window) {
  SDL_DisplayMode mode;
  int refresh_hz = 60;
  if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) refresh_hz = mode.refresh_rate;
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::seconds(1)) / refresh_hz;
}

}  // namespace

WindowScreen::WindowScreen(int scale, bool fullscreen, bool pointer_shown) {
  // A zero or negative scale means the largest that fits.
  if (scale <= 0) scale = LargestScaleThatFits();
  Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow("Plinkart", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kShownWidth * scale,
                             kShownHeight * scale, flags);
  // An accelerated renderer is tried first and the software renderer only when that fails.
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (window_ != nullptr && renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    // The error text is read before the window is destroyed, so later SDL calls cannot replace it.
    const std::string error = SDL_GetError();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    throw std::runtime_error("cannot open the window: " + error);
  }
  // 160x120, a quarter of the shown size.
  SDL_SetWindowMinimumSize(window_, kShownWidth / 4, kShownHeight / 4);
  SDL_ShowCursor(pointer_shown ? SDL_ENABLE : SDL_DISABLE);
  // Starts SDL text input, so typed characters also arrive as text events.
  SDL_StartTextInput();
  refresh_period_ = RefreshPeriod(window_);
}

WindowScreen::~WindowScreen() {
  // The texture belongs to the renderer and goes first.
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void WindowScreen::Present(const raster::Raster& screen) {
  const auto now = std::chrono::steady_clock::now();
  // The very first frame, with nothing shown yet, is never held back.
  if (!shown_pixels_.empty() && now - last_look_ < refresh_period_) return;
  last_look_ = now;
  // An unchanged screen costs only this comparison, so an idle program stays idle.
  if (screen.Pixels() == shown_pixels_ && screen.GetPalette() == shown_palette_) return;
  shown_pixels_ = screen.Pixels();
  shown_palette_ = screen.GetPalette();

  // The texture is made again only when the raster's size changes.
  if (texture_ == nullptr || texture_width_ != screen.Width() || texture_height_ != screen.Height()) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_width_ = screen.Width();
    texture_height_ = screen.Height();
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, texture_width_,
                                 texture_height_);
  }
  if (texture_ == nullptr) return;
  const std::vector<uint8_t> rgb = screen.ToRgb();
  // The pitch is 3 bytes per pixel for RGB24.
  SDL_UpdateTexture(texture_, nullptr, rgb.data(), texture_width_ * 3);
  // The black clear fills the bars around the picture.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect area = PictureArea();
  SDL_RenderCopy(renderer_, texture_, nullptr, &area);
  SDL_RenderPresent(renderer_);
}

void WindowScreen::ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (fullscreen) {
    SDL_SetWindowFullscreen(window_, 0);
    // Not every window manager gives the old size back by itself.
    SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
  } else {
    SDL_GetWindowSize(window_, &windowed_width_, &windowed_height_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  Invalidate();
}

// The largest 4:3 area that fits the window, centred.
SDL_Rect WindowScreen::PictureArea() const {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  SDL_Rect area{0, 0, width, height};
  // Cross-multiplying compares aspect ratios without division: 1920x1080 gives 921600 > 691200, so
  // the width becomes 1440 and x becomes 240.
  if (width * kShownHeight > height * kShownWidth)
    area.w = height * kShownWidth / kShownHeight;
  else
    area.h = width * kShownHeight / kShownWidth;
  area.x = (width - area.w) / 2;
  area.y = (height - area.h) / 2;
  return area;
}

MouseState WindowScreen::Pointer(const raster::Raster& screen) const {
  int x = 0, y = 0;
  const Uint32 buttons = SDL_GetMouseState(&x, &y);
  // The renderer may count more pixels than the window's own coordinates (high-density displays).
  int window_width = 1, window_height = 1, output_width = 1, output_height = 1;
  SDL_GetWindowSize(window_, &window_width, &window_height);
  SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
  const SDL_Rect area = PictureArea();
  MouseState state;
  // Each divisor below is checked, so an empty raster or area leaves the state at its defaults.
  if (screen.Width() > 0 && screen.Height() > 0 && area.w > 0 && area.h > 0 && window_width > 0 && window_height > 0) {
    // Window coordinates are scaled to renderer pixels, so on a 2x display x = 400 becomes 800,
    // minus the area's left edge.
    const long long output_x = static_cast<long long>(x) * output_width / window_width - area.x;
    const long long output_y = static_cast<long long>(y) * output_height / window_height - area.y;
    // A pointer over the black bars is clamped to the nearest edge pixel of the picture.
    state.x = static_cast<int>(std::clamp<long long>(output_x * screen.Width() / area.w, 0, screen.Width() - 1));
    state.y = static_cast<int>(std::clamp<long long>(output_y * screen.Height() / area.h, 0, screen.Height() - 1));
  }
  // The buttons are reported even when the position could not be mapped.
  state.left = (buttons & SDL_BUTTON_LMASK) != 0;
  state.middle = (buttons & SDL_BUTTON_MMASK) != 0;
  state.right = (buttons & SDL_BUTTON_RMASK) != 0;
  return state;
}
