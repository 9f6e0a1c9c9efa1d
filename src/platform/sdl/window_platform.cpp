#include "platform/sdl/window_platform.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <thread>

#include "platform/mouse_driver.h"
#include "platform/png_file.h"
#include "platform/raster/raster.h"
#include "platform/sdl/numbered_file.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/sdl/sdl_speaker.h"
#include "platform/window_keys.h"

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// Longest sleep inside a wait, so that presenting and the speaker's time line keep up.
constexpr int kWaitSliceMs = 5;
// An editor loop with nothing to do polls the keyboard back to back. Each idle
// poll waits this long for an event (a key or the mouse ends the wait at once);
// after a stretch of idle polls it waits a whole wait slice.
constexpr int kIdlePollMs = 1;
constexpr int kIdlePollsBeforeLongerWaits = 100;
// Shorter than the editor's wait after a click, so one click is one command.
constexpr int kClickSeenMs = 150;

// SDL falls back to these when no display can be opened; they show nothing.
const char* const kInvisibleVideoDrivers[] = {"offscreen", "dummy", "evdev"};

// Whether a display the user can see was opened (an invisible driver counts
// only when the user asked for it).
bool OpenDisplay() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return true;
  for (const char* invisible : kInvisibleVideoDrivers) {
    if (std::strcmp(driver, invisible) == 0) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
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
    Pump();
    ThrowIfClosed();
    if (keyboard_.KeyWaiting()) return true;
    Present();
    // Back-to-back polls mean the program is idle: give the processor back.
    idle_polls_ = waited_since_poll_ ? 0 : idle_polls_ + 1;
    if (idle_polls_ > 0)
      SleepOrEvent(Seconds((idle_polls_ < kIdlePollsBeforeLongerWaits ? kIdlePollMs : kWaitSliceMs) / 1000.0));
    waited_since_poll_ = false;
    Pump();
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
      SleepOrEvent(Seconds(kWaitSliceMs / 1000.0));
    }
  }

  int SecondsOfDay() override {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  }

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

  MouseState Mouse() override {
    Pump();
    if (window_ && screen_ != nullptr) {
      const MouseState pointer = window_->Pointer(*screen_);
      // The driver keeps the place the program set until the hand moves the pointer.
      if (pointer.x != last_pointer_.x || pointer.y != last_pointer_.y) mouse_.SetPosition(pointer.x, pointer.y);
      // The program reads the buttons between notes, and a cell it draws reads
      // them too: a quick click is reported as held from its first read until
      // kClickSeenMs later, so the editor's own read still sees it.
      bool held[3] = {pointer.left, pointer.middle, pointer.right};
      const Clock::time_point now = Clock::now();
      for (int b = 0; b < 3; ++b) {
        if (!pressed_[b]) continue;
        if (!first_seen_[b]) first_seen_[b] = now;
        if (now - *first_seen_[b] < std::chrono::milliseconds(kClickSeenMs)) held[b] = true;
        else pressed_[b] = false, first_seen_[b].reset();
      }
      mouse_.SetButtons(held[0], held[1], held[2]);
      last_pointer_ = pointer;
    }
    return mouse_.Status();
  }

  void MouseReset() override {
    const bool graphics = screen_ != nullptr && screen_->Active();
    mouse_.Reset(graphics ? screen_->Width() - 1 : 639, graphics ? screen_->Height() - 1 : 479);
  }
  void MouseShow() override { mouse_.Show(); }
  void MouseHide() override { mouse_.Hide(); }
  void MouseSetPosition(int x, int y) override { mouse_.SetPosition(x, y); }
  void MouseSetXRange(int low, int high) override { mouse_.SetXRange(low, high); }
  void MouseSetYRange(int low, int high) override { mouse_.SetYRange(low, high); }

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
      SleepOrEvent(Seconds(std::min(left, kWaitSliceMs / 1000.0)));
    }
  }

  void SleepOrEvent(Seconds duration) {
    const int whole_ms = static_cast<int>(duration.count() * 1000);
    SDL_Event event;
    if (video_ && whole_ms >= 1) {
      if (SDL_WaitEventTimeout(&event, whole_ms)) Handle(event);
    } else {
      std::this_thread::sleep_for(duration);
    }
  }

  void Pump() {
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
        if (window_) window_->Invalidate();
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
        pressed_[b] = true;
        first_seen_[b].reset();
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

  // Shows the screen in the window, which opens when graphics mode is first
  // shown and closes when the program has left it.
  void Present() {
    if (!video_ || screen_ == nullptr) return;
    if (!screen_->Active()) {
      window_.reset();
      return;
    }
    if (!window_) window_ = std::make_unique<WindowScreen>(options_.scale, options_.fullscreen, options_.mouse);
    window_->Present(*screen_);
  }

  const WindowOptions options_;
  const bool video_;
  const raster::Raster* screen_ = nullptr;
  std::unique_ptr<WindowScreen> window_;
  std::unique_ptr<WindowSpeaker> speaker_;
  WindowKeyboard keyboard_;
  MouseDriver mouse_;
  MouseState last_pointer_;
  std::array<bool, 3> pressed_{};  // left, middle, right pressed and not yet seen long enough
  std::array<std::optional<Clock::time_point>, 3> first_seen_;
  bool close_requested_ = false;
  bool waited_since_poll_ = true;
  int idle_polls_ = 0;  // key polls in a row with no wait between them
  int tone_hz_ = 0;
  std::vector<int> sounding_notes_;  // of the next SpeakerLevels
};

}  // namespace

std::unique_ptr<Platform> MakeWindowPlatform(const WindowOptions& options) {
  return std::make_unique<WindowPlatform>(options);
}
