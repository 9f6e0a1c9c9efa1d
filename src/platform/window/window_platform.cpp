#include "platform/window/window_platform.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/audio/speaker_sound.h"
#include "platform/files/numbered_file.h"
#include "platform/files/png_file.h"
#include "platform/raster/raster.h"
#include "platform/realtime/real_time_platform.h"
#include "platform/window/sdl_keys.h"
#include "platform/window/sdl_screen.h"
#include "platform/window/sdl_speaker.h"
#include "platform/window/x11_display.h"

namespace {

// An editor loop with nothing to do polls the keyboard back to back. Such a
// poll sleeps in the event wait for up to a display refresh: a key, the mouse
// or a close request ends the wait at once, and the program runs at most this
// often a second while nothing happens.
// A chord returns when 25 ms are left queued, and the silence after a sound
// is added while less than one device buffer is queued: a buffer taken from a
// shorter queue is padded with zeros, a gap in a tail still dying away.
const RealTimeSettings kWindowSettings{16, 0.025,
                                       static_cast<double>(SoundDevice::kBufferSamples) / kPcmSamplesPerSecond};

// SDL falls back to these when no display can be opened; they show nothing.
const char* const kInvisibleVideoDrivers[] = {"offscreen", "dummy", "evdev"};

// Window events after which the whole window is drawn again.
bool RedrawsAll(Uint8 window_event) {
  switch (window_event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: return true;
    default: return false;
  }
}

void NoDisplay(const std::string& why) {
  std::cerr << "plinkart: no display to open the window on (" << why
            << "); run 'plinkart --headless' to play without a window\n";
}

// Whether a display the user can see was opened (an invisible driver counts
// only when the user asked for it). When not, says so on standard error.
bool OpenDisplay() {
  // The picture is drawn into the window's own pixels: no OpenGL is started,
  // not even to find out whether it would be faster (that alone takes longer
  // than the whole start-up otherwise).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const bool driver_chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  const char* const x_display = std::getenv("DISPLAY");
  if (!driver_chosen && x_display == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    NoDisplay("DISPLAY is not set");
    return false;
  }
  // With an X display named, that one is opened or its failure told (SDL
  // would otherwise go on to other drivers and fail with less to say).
  if (!driver_chosen && x_display != nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  LetLateWakeUpsPass();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    NoDisplay(x_display != nullptr && !driver_chosen ? std::string("cannot open ") + x_display + ": " + SDL_GetError()
                                                     : std::string(SDL_GetError()));
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) {
    NoDisplay("no video driver");
    return false;
  }
  if (driver_chosen) return true;
  for (const char* invisible : kInvisibleVideoDrivers) {
    if (std::strcmp(driver, invisible) == 0) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      NoDisplay(std::string("only the invisible '") + driver + "' video driver");
      return false;
    }
  }
  return true;
}

// The window's side of the real-time platform: SDL's events, the window, the
// sound device.
class WindowHost final : public RealTimeHost {
 public:
  explicit WindowHost(const WindowOptions& options) : options_(options), video_(OpenDisplay()) {}

  ~WindowHost() override {
    window_.reset();
    sound_.reset();
    SDL_Quit();
  }

  double NowMs() override {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }

  void Pump(HostInput& input) override {
    if (!video_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, input);
  }

  // Sleeps in the event wait: any event ends it at once.
  bool Wait(int ms, HostInput& input) override {
    if (!video_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      return false;
    }
    if (window_ && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
      const int slept = SleepOnX11(window_->Window(), ms);
      if (slept >= 0) return slept == 1;
    }
    SDL_Event event;
    const bool woken = SDL_WaitEventTimeout(&event, ms) != 0;
    if (woken) Handle(event, input);
    return woken;
  }

  const RealTimeSettings& Settings() const override { return kWindowSettings; }
  bool HasDisplay() const override { return video_; }

  // The window opens, at its final size, when a graphics screen is first shown.
  bool ShowRows(const Frame& frame, int first_row, int end_row, bool whole) override {
    if (!window_)
      window_ = std::make_unique<WindowScreen>(options_.scale, options_.fullscreen, frame.width, frame.height);
    return window_->Show(frame, first_row, end_row, whole);
  }
  bool NeedsWhole() override { return !window_ || window_->NeedsWhole(); }
  double FrameMs() const override { return window_ ? window_->RefreshMs() : 0; }
  void HideScreen() override {
    window_.reset();
    pointer_shown_ = true;
  }

  void HideSystemPointerOverPicture() override {
    if (!window_) return;
    int window_x = 0, window_y = 0;
    SDL_GetMouseState(&window_x, &window_y);
    const bool shown = SDL_GetMouseFocus() != window_->Window() || !window_->OverPicture(Point{window_x, window_y});
    if (shown != pointer_shown_) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    pointer_shown_ = shown;
  }

  std::optional<HandPointer> Hand() override {
    if (!window_) return std::nullopt;
    HandPointer hand;
    int window_x = 0, window_y = 0;
    const Uint32 buttons = SDL_GetMouseState(&window_x, &window_y);
    if (SDL_GetMouseFocus() == window_->Window()) hand.over = window_->PictureAt(Point{window_x, window_y});
    hand.held[0] = (buttons & SDL_BUTTON_LMASK) != 0;
    hand.held[1] = (buttons & SDL_BUTTON_MMASK) != 0;
    hand.held[2] = (buttons & SDL_BUTTON_RMASK) != 0;
    return hand;
  }

  // The hand's pointer follows the driver's only while it is inside the
  // focused window (it is never pulled in from elsewhere).
  void PlacePointer(Point picture_pixel) override {
    if (!window_) return;
    SDL_Window* const window = window_->Window();
    if (SDL_GetMouseFocus() != window || SDL_GetKeyboardFocus() != window) return;
    const Point point = window_->WindowPointOf(picture_pixel);
    SDL_WarpMouseInWindow(window, point.x, point.y);
  }

  void ToggleFullscreen() override {
    if (window_) window_->ToggleFullscreen();
  }

  void Screenshot(const raster::Raster& screen) override {
    const std::string path = FreeNumberedFile("png");
    if (path.empty()) return;
    try {
      WriteScreenPng(path, screen);
      std::cerr << "plinkart: screenshot " << path << "\n";
    } catch (const std::runtime_error& error) { std::cerr << "plinkart: " << error.what() << "\n"; }
  }

  std::string CapturePath(const std::string& extension) override { return FreeNumberedFile(extension); }

  double QueuedSeconds() override { return sound_ ? sound_->QueuedSeconds() : -1; }
  void QueueSound(const std::vector<int16_t>& pcm) override { sound_->Queue(pcm); }
  void OpenSound() override {
    if (!sound_) sound_ = std::make_unique<SoundDevice>();
    sound_->Open();
  }
  void RestSound() override {
    if (sound_) sound_->Close();
  }

  TextSink& Console() override { return StandardOutput(); }

 private:
  void Handle(const SDL_Event& event, HostInput& input) {
    switch (event.type) {
      case SDL_QUIT: input.Close(); break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) input.Close();
        if (window_ && RedrawsAll(event.window.event)) window_->Invalidate();
        break;
      case SDL_KEYDOWN: input.KeyDown(KeyName(event.key.keysym), KeyModifiersOf(event.key.keysym)); break;
      case SDL_KEYUP:
        if (event.key.keysym.sym == SDLK_LALT || event.key.keysym.sym == SDLK_RALT) input.AltReleased();
        break;
      case SDL_TEXTINPUT: input.Text(event.text.text); break;
      case SDL_MOUSEBUTTONDOWN: {
        const int b = event.button.button == SDL_BUTTON_LEFT ? 0 : event.button.button == SDL_BUTTON_MIDDLE ? 1 : 2;
        if (window_ && event.button.windowID == SDL_GetWindowID(window_->Window()))
          input.Press(b, window_->PictureAt(Point{event.button.x, event.button.y}));
        break;
      }
      default: break;
    }
  }

  const WindowOptions options_;
  const bool video_;
  std::unique_ptr<WindowScreen> window_;
  std::unique_ptr<SoundDevice> sound_;
  bool pointer_shown_ = true;  // the system pointer over the window
};

}  // namespace

std::unique_ptr<Platform> MakeWindowPlatform(const WindowOptions& options) {
  return MakeRealTimePlatform(
      std::make_unique<WindowHost>(options),
      RealTimeOptions{options.adapter, options.mouse, options.seed, options.midi_out_path, options.video_capture,
                      options.midi, options.midi_settings, options.midi_output_given, options.midi_input_given,
                      options.midi_channels_given});
}
