#include "platform/sdl/window_platform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/click_hold.h"
#include "platform/mouse_driver.h"
#include "platform/png_file.h"
#include "platform/raster/raster.h"
#include "platform/numbered_file.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/sdl/sdl_speaker.h"
#include "platform/sdl/x11_display.h"
#include "platform/window_keys.h"

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// Longest sleep inside a wait, so that presenting and the speaker's time line keep up.
constexpr int kWaitSliceMs = 5;
// An editor loop with nothing to do polls the keyboard back to back. Such a
// poll sleeps in the event wait for up to a display refresh: a key, the mouse
// or a close request ends the wait at once, and the program runs at most this
// often a second while nothing happens.
constexpr int kIdleWaitMs = 16;
// Shorter than the editor's wait after a click, so one click is one command.
constexpr int64_t kClickHoldUs = 150000;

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
    case SDL_WINDOWEVENT_RESTORED:
      return true;
    default:
      return false;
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

class WindowPlatform final : public Platform {
 public:
  explicit WindowPlatform(const WindowOptions& options) : options_(options), video_(OpenDisplay()) {
    if (!options_.midi_out_path.empty()) Speaker().StartMidiOut(options_.midi_out_path);
  }

  ~WindowPlatform() override {
    window_.reset();
    speaker_.reset();
    SDL_Quit();
  }

  AdapterAnswer DetectAdapter() override {
    if (!video_) return AdapterAnswer{kNoAdapter, false};
    return options_.adapter;
  }

  void AttachScreen(const raster::Raster* screen) override { screen_ = screen; }

  // The text screen comes back: the graphics window goes.
  void LeavingGraphics() override { window_.reset(); }

  bool KeyWaiting() override {
    // Back-to-back polls mean the program is idle: give the processor back
    // until something happens (the event wait takes in what has come first).
    // The first poll after a wait (a chord, a delay) returns at once, so that
    // the next chord follows without a gap.
    const bool idle = !waited_since_poll_;
    waited_since_poll_ = false;
    if (!idle) Pump();
    ThrowIfClosed();
    if (keyboard_.KeyWaiting()) return true;
    Present();
    if (idle && IdleWait()) Pump();
    ThrowIfClosed();
    return keyboard_.KeyWaiting();
  }

  uint8_t ReadKeyByte() override {
    for (;;) {
      Pump();
      ThrowIfClosed();
      if (keyboard_.KeyWaiting()) return keyboard_.ReadKeyByte();
      // Without a display no key can ever come.
      if (!video_) throw CloseRequested{};
      Present();
      waited_since_poll_ = true;
      IdleWait();
    }
  }

  int SecondsOfDay() override { return LocalSecondsOfDay(); }

  void DelayMs(int ms) override {
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(std::max(ms, 0));
    if (tone_hz_ > 0 && ms > 0) {
      // The tone is heard after what is queued before it, and whole.
      const Seconds ahead(Speaker().QueuedSeconds());
      Speaker().Tone(tone_hz_, ms);
      end += std::chrono::duration_cast<Clock::duration>(ahead);
    }
    WaitUntil([&] { return Seconds(end - Clock::now()).count(); });
  }

  void SpeakerLevels(const std::vector<uint8_t>& levels) override {
    tone_hz_ = 0;  // the synthesiser's port writes close the timer's gate
    if (levels.empty()) return;
    const double ahead = Speaker().QueuedSeconds();
    Speaker().Levels(levels, sounding_notes_);
    sounding_notes_.clear();
    // Wait for the queue to drain to the margin; never much longer than the
    // sound takes at its nominal rate, should the device stall or run slow.
    const double chord_seconds = static_cast<double>(levels.size()) / kSpeakerLevelsPerSecond;
    const Clock::time_point give_up =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(Seconds(ahead + chord_seconds + 0.1));
    WaitUntil([&] {
      const double drain_seconds = Speaker().QueuedSeconds() - WindowSpeaker::kChordMarginSeconds;
      return std::min(drain_seconds, Seconds(give_up - Clock::now()).count());
    });
  }

  void SoundingNotes(const std::vector<int>& midi_notes) override { sounding_notes_ = midi_notes; }

  void SpeakerTone(int frequency_hz) override { tone_hz_ = std::max(frequency_hz, 0); }

  // What is queued was reported as sounded and is heard to its end; the silence
  // after it lets the filters ring out, so stopping fades and never clicks.
  void SpeakerOff() override { tone_hz_ = 0; }

  bool MousePresent() override { return options_.mouse; }

  // Cheap: the program reads the mouse on every pass and around every cell it
  // draws. Events are pumped at most once a millisecond here, and nothing waits.
  MouseState Mouse() override {
    if (Clock::now() - last_pump_ >= std::chrono::milliseconds(1)) {
      Pump();
      ThrowIfClosed();
    }
    ReadPointer();
    return mouse_.Status();
  }

  void MouseReset() override {
    const bool graphics = screen_ != nullptr && screen_->Active();
    mouse_.Reset(graphics ? screen_->Width() - 1 : 639, graphics ? screen_->Height() - 1 : 479);
    // The hand's pointer counts from here on, not from before the reset.
    pointer_known_ = false;
  }
  void MouseShow() override { mouse_.Show(); }
  void MouseHide() override { mouse_.Hide(); }
  void MouseSetXRange(int low, int high) override { mouse_.SetXRange(low, high); }
  void MouseSetYRange(int low, int high) override { mouse_.SetYRange(low, high); }

  // The driver's pointer goes there; the hand's pointer follows only while it
  // is inside the focused window (it is never pulled in from elsewhere).
  void MouseSetPosition(int x, int y) override {
    mouse_.SetPosition(x, y);
    if (!window_ || !PointerInFocusedWindow()) return;
    const MouseState placed = mouse_.Status();
    const Point point = window_->WindowPointOf(Point{placed.x, placed.y});
    SDL_WarpMouseInWindow(window_->Window(), point.x, point.y);
  }

  uint32_t RandomSeed() override {
    if (options_.seed) return *options_.seed;
    return static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
  }

  std::ostream& Console() override { return std::cout; }

  void Finish() override {
    if (speaker_) speaker_->FinishMidiOut();
  }

 private:
  WindowSpeaker& Speaker() {
    if (!speaker_) speaker_ = std::make_unique<WindowSpeaker>();
    return *speaker_;
  }

  void ThrowIfClosed() const {
    if (close_requested_) throw CloseRequested{};
  }

  // Waits while seconds_left() is above zero, pumping events and presenting.
  template <typename SecondsLeft>
  void WaitUntil(SecondsLeft seconds_left) {
    waited_since_poll_ = true;
    for (;;) {
      Pump();
      ThrowIfClosed();
      Present();
      const double left = seconds_left();
      if (left <= 0) return;
      WaitForEvent(std::min(std::chrono::milliseconds(kWaitSliceMs),
                            std::chrono::duration_cast<std::chrono::milliseconds>(Seconds(left))));
    }
  }

  // Nothing to do until an event comes, a held-back present is due, or the
  // speaker's time line needs feeding; one display refresh at most. Whether
  // an event came.
  bool IdleWait() {
    auto wait = std::chrono::milliseconds(kIdleWaitMs);
    if (window_ && window_->PresentDueIn() > Clock::duration::zero())
      wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(window_->PresentDueIn()));
    if (speaker_) wait = std::min(wait, speaker_->NextTimeLineWork());
    // Made once, the first time the program waits, so that the first note is
    // not late by the few milliseconds they take.
    SpeakerSound::MakeTables();
    const bool woken = WaitForEvent(std::max(wait, std::chrono::milliseconds(1)));
    // An event is pumped by the caller, which feeds the time line too.
    if (!woken && speaker_) speaker_->KeepTimeLine();
    return woken;
  }

  // Sleeps in the event wait: any event ends it at once. Whether one came.
  bool WaitForEvent(std::chrono::milliseconds duration) {
    if (duration.count() <= 0) return false;
    if (!video_) {
      std::this_thread::sleep_for(duration);
      return false;
    }
    if (window_ && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
      const int slept = SleepOnX11(window_->Window(), static_cast<int>(duration.count()));
      if (slept == 0) {
        last_pump_ = Clock::now();  // nothing came
        return false;
      }
      if (slept == 1) {
        Pump();
        return true;
      }
    }
    SDL_Event event;
    const bool woken = SDL_WaitEventTimeout(&event, static_cast<int>(duration.count())) != 0;
    last_pump_ = Clock::now();  // the wait took in what had come
    if (woken) Handle(event);
    return woken;
  }

  void Pump() {
    last_pump_ = Clock::now();
    if (video_) {
      SDL_Event event;
      while (SDL_PollEvent(&event)) Handle(event);
    }
    if (speaker_) speaker_->KeepTimeLine();
  }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        close_requested_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) close_requested_ = true;
        if (window_ && RedrawsAll(event.window.event)) window_->Invalidate();
        break;
      case SDL_KEYDOWN:
        Do(keyboard_.KeyDown(KeyName(event.key.keysym), KeyModifiersOf(event.key.keysym)));
        break;
      case SDL_KEYUP:
        if (event.key.keysym.sym == SDLK_LALT || event.key.keysym.sym == SDLK_RALT) keyboard_.AltReleased();
        break;
      case SDL_TEXTINPUT:
        keyboard_.Text(event.text.text);
        break;
      case SDL_MOUSEBUTTONDOWN: {
        const int b = event.button.button == SDL_BUTTON_LEFT ? 0 : event.button.button == SDL_BUTTON_MIDDLE ? 1 : 2;
        if (window_ && event.button.windowID == SDL_GetWindowID(window_->Window()))
        {
          const Point at = window_->PictureAt(Point{event.button.x, event.button.y});
          clicks_.Press(Click{b, at.x, at.y});
        }
        break;
      }
      default:
        break;
    }
  }

  void Do(WindowCommand command) {
    switch (command) {
      case WindowCommand::kToggleFullscreen:
        if (window_) window_->ToggleFullscreen();
        break;
      case WindowCommand::kScreenshot:
        Screenshot();
        break;
      case WindowCommand::kToggleSoundCapture:
        Speaker().ToggleCapture();
        break;
      case WindowCommand::kToggleMidiCapture:
        Speaker().ToggleMidiCapture();
        break;
      case WindowCommand::kNone:
        break;
    }
  }

  void Screenshot() {
    if (screen_ == nullptr || !screen_->Active()) return;
    const std::string path = FreeNumberedFile("png");
    if (path.empty()) return;
    try {
      WriteScreenPng(path, *screen_);
      std::cerr << "plinkart: screenshot " << path << "\n";
    } catch (const std::runtime_error& error) {
      std::cerr << "plinkart: " << error.what() << "\n";
    }
  }

  bool PointerInFocusedWindow() const {
    SDL_Window* const window = window_->Window();
    return SDL_GetMouseFocus() == window && SDL_GetKeyboardFocus() == window;
  }

  // The hand's pointer, in pixels of the picture: the driver takes it when it
  // has moved (the program's own place stands until then), and the buttons.
  void ReadPointer() {
    if (!window_ || screen_ == nullptr || !screen_->Active()) return;
    const std::optional<Click> click =
        clicks_.Read(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count());
    // A held click stays where it was made, wherever the program has put the pointer since.
    if (click) mouse_.SetPosition(click->x, click->y);
    int window_x = 0, window_y = 0;
    const Uint32 buttons = SDL_GetMouseState(&window_x, &window_y);
    if (SDL_GetMouseFocus() == window_->Window()) {
      const Point pointer = window_->PictureAt(Point{window_x, window_y});
      const bool moved = !pointer_known_ || pointer.x != pointer_.x || pointer.y != pointer_.y;
      if (moved && !click) mouse_.SetPosition(pointer.x, pointer.y);
      pointer_ = pointer;
      pointer_known_ = true;
    }
    bool held[3] = {(buttons & SDL_BUTTON_LMASK) != 0, (buttons & SDL_BUTTON_MMASK) != 0,
                    (buttons & SDL_BUTTON_RMASK) != 0};
    if (click) held[click->button] = true;
    mouse_.SetButtons(held[0], held[1], held[2]);
  }

  // The system pointer shows over the picture only while the driver's pointer
  // is visible (never without a driver), and always over the black around it.
  // Set here, when the screen is shown, so that the hide and show around a
  // drawing inside one pass never make it flicker.
  void ShowPointer() {
    int window_x = 0, window_y = 0;
    SDL_GetMouseState(&window_x, &window_y);
    const bool over_picture =
        SDL_GetMouseFocus() == window_->Window() && window_->OverPicture(Point{window_x, window_y});
    const bool shown = !over_picture || (options_.mouse && mouse_.Visible());
    if (shown != pointer_shown_) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    pointer_shown_ = shown;
  }

  // Shows the screen in the window, which opens when graphics mode is first
  // shown and closes when the program has left it.
  void Present() {
    if (!video_ || screen_ == nullptr) return;
    if (!screen_->Active()) {
      window_.reset();
      return;
    }
    if (!window_) {
      window_ = std::make_unique<WindowScreen>(options_.scale, options_.fullscreen, screen_->Width(),
                                               screen_->Height());
      pointer_shown_ = true;
    }
    window_->Present(*screen_);
    ShowPointer();
  }

  const WindowOptions options_;
  const bool video_;
  const raster::Raster* screen_ = nullptr;
  std::unique_ptr<WindowScreen> window_;
  std::unique_ptr<WindowSpeaker> speaker_;
  WindowKeyboard keyboard_;
  MouseDriver mouse_;
  Point pointer_;  // the hand's pointer when last read, in picture pixels
  bool pointer_known_ = false;
  bool pointer_shown_ = true;  // the system pointer over the window
  ClickHold clicks_{kClickHoldUs};
  bool close_requested_ = false;
  bool waited_since_poll_ = true;
  Clock::time_point last_pump_;  // events were last taken in then
  int tone_hz_ = 0;
  std::vector<int> sounding_notes_;  // of the next SpeakerLevels
};

}  // namespace

std::unique_ptr<Platform> MakeWindowPlatform(const WindowOptions& options) {
  return std::make_unique<WindowPlatform>(options);
}
