#include "platform/web/web_platform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "platform/click_hold.h"
#include "platform/cp437.h"
#include "platform/mouse_driver.h"
#include "platform/picture_layout.h"
#include "platform/raster/raster.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_speaker.h"
#include "platform/window_keys.h"

namespace {

// The page draws at most once a display frame; a present asked for sooner is
// held back until then.
constexpr double kFrameMs = 16;
// Longest hand-back inside a wait, so that presenting and the speaker's time
// line keep up.
constexpr int kWaitSliceMs = 5;
// Back-to-back key polls mean the program is idle: the page gets control
// until input comes, which ends the wait at once, or for this long, so that
// what the program does by the clock (its idle prompts) still happens. Longer
// than the window's frame: a pass of the idle editor costs a WebAssembly page
// several times what it costs the window.
constexpr int kIdleWaitMs = 50;
// Shorter than the editor's wait after a click, so one click is one command.
constexpr int64_t kClickHoldUs = 150000;

class WebPlatform final : public Platform {
 public:
  explicit WebPlatform(const WebOptions& options) : options_(options) {}

  AdapterAnswer DetectAdapter() override { return AdapterAnswer{}; }
  void AttachScreen(const raster::Raster* screen) override { screen_ = screen; }
  void LeavingGraphics() override {
    page::HideScreen();
    shown_pixels_.clear();
    console_.str("");  // what was written before the screen opened is not on the closing page
  }

  bool KeyWaiting() override {
    // The first poll after a wait returns at once, so that the next chord
    // follows without a gap; a poll right after a poll is idle.
    const bool idle = !waited_since_poll_;
    waited_since_poll_ = false;
    // Only an idle program feeds the sound's tail: a page held up between a
    // chord and the next must not put silence between them.
    Pump(idle);
    if (keyboard_.KeyWaiting()) return true;
    Present();
    if (idle) {
      IdleWait();
      Pump();
    }
    return keyboard_.KeyWaiting();
  }

  uint8_t ReadKeyByte() override {
    for (;;) {
      Pump();
      if (keyboard_.KeyWaiting()) return keyboard_.ReadKeyByte();
      Present();
      waited_since_poll_ = true;
      IdleWait();
    }
  }

  int SecondsOfDay() override { return LocalSecondsOfDay(); }

  void DelayMs(int ms) override {
    double end = page::NowMs() + std::max(ms, 0);
    if (tone_hz_ > 0 && ms > 0) {
      // The tone is heard after what is queued before it, and whole.
      end += 1000 * speaker_.QueuedSeconds();
      speaker_.Tone(tone_hz_, ms);
    }
    WaitUntil([&] { return (end - page::NowMs()) / 1000; });
  }

  void SpeakerLevels(const std::vector<uint8_t>& levels) override {
    tone_hz_ = 0;  // the synthesiser's port writes close the timer's gate
    if (levels.empty()) return;
    const double ahead = speaker_.QueuedSeconds();
    speaker_.Levels(levels, sounding_notes_);
    sounding_notes_.clear();
    // Wait for the queue to drain to the margin; never much longer than the
    // sound takes at its nominal rate, should the page's sound stall.
    const double chord_seconds = static_cast<double>(levels.size()) / kSpeakerLevelsPerSecond;
    const double give_up_ms = page::NowMs() + 1000 * (ahead + chord_seconds + 0.1);
    // No silence is fed while the chord drains: a late timer must not put
    // a gap between this chord and the next.
    WaitUntil(
        [&] {
          return std::min(speaker_.QueuedSeconds() - WebSpeaker::kChordMarginSeconds,
                          (give_up_ms - page::NowMs()) / 1000);
        },
        false);
  }

  void SoundingNotes(const std::vector<int>& midi_notes) override { sounding_notes_ = midi_notes; }
  void SpeakerTone(int frequency_hz) override { tone_hz_ = std::max(frequency_hz, 0); }
  // What is queued is heard to its end; the tail after it lets the filters ring out.
  void SpeakerOff() override { tone_hz_ = 0; }

  bool MousePresent() override { return true; }

  // Cheap: the program reads the mouse on every pass and around every cell it draws.
  MouseState Mouse() override {
    ReadPointer();
    return mouse_.Status();
  }

  void MouseReset() override {
    const bool graphics = screen_ != nullptr && screen_->Active();
    mouse_.Reset(graphics ? screen_->Width() - 1 : 639, graphics ? screen_->Height() - 1 : 479);
    pointer_known_ = false;  // the hand's pointer counts from here on
  }
  void MouseShow() override { mouse_.Show(); }
  void MouseHide() override { mouse_.Hide(); }
  void MouseSetXRange(int low, int high) override { mouse_.SetXRange(low, high); }
  void MouseSetYRange(int low, int high) override { mouse_.SetYRange(low, high); }
  // A page cannot move the hand's pointer: only the driver's goes there.
  void MouseSetPosition(int x, int y) override { mouse_.SetPosition(x, y); }

  uint32_t RandomSeed() override {
    if (options_.seed) return *options_.seed;
    return static_cast<uint32_t>(std::time(nullptr) ^ static_cast<uint32_t>(page::NowMs() * 1000));
  }

  std::ostream& Console() override { return console_; }
  void Announce(const std::string& text, bool asking) override { page::Announce(text, asking); }

  // The text left on the screen becomes the page's closing page.
  void Finish() override {
    std::vector<uint32_t> code_points;
    // Line ends and the rest of ASCII stand as they are, as on a terminal.
    for (char c : console_.str()) {
      const auto byte = static_cast<uint8_t>(c);
      code_points.push_back(byte < 128 ? byte : Cp437ToUnicode(byte));
    }
    page::ShowClosingPage(code_points);
  }

 private:
  // Waits while seconds_left() is above zero, taking input and presenting.
  template <typename SecondsLeft>
  void WaitUntil(SecondsLeft seconds_left, bool feed_sound = true) {
    waited_since_poll_ = true;
    for (;;) {
      Pump(feed_sound);
      Present();
      const double left = seconds_left();
      if (left <= 0) return;
      page::Wait(std::max(1, std::min(kWaitSliceMs, static_cast<int>(std::ceil(left * 1000)))));
    }
  }

  // Nothing to do until input comes, a held-back present is due, or the
  // speaker's time line needs feeding; one frame at most.
  void IdleWait() {
    int wait_ms = std::min(kIdleWaitMs, speaker_.NextTimeLineWorkMs());
    if (held_back_) wait_ms = std::min(wait_ms, static_cast<int>(std::ceil(last_present_ms_ + kFrameMs - page::NowMs())));
    // Made the first time the program waits, so that the first note is not late.
    SpeakerSound::MakeTables();
    page::Wait(std::max(wait_ms, 1));
  }

  void Pump(bool feed_sound = true) {
    for (page::KeyEvent key = page::NextKey(); key.kind != page::KeyEvent::kNone; key = page::NextKey()) {
      if (key.kind == page::KeyEvent::kAltUp) {
        keyboard_.AltReleased();
        continue;
      }
      Do(keyboard_.KeyDown(key.name, KeyModifiers{key.shift, key.ctrl, key.alt}));
      if (!key.text.empty()) keyboard_.Text(key.text);
    }
    if (feed_sound) speaker_.KeepTimeLine();
  }

  void Do(WindowCommand command) {
    switch (command) {
      case WindowCommand::kToggleFullscreen:
        page::ToggleFullscreen();
        break;
      case WindowCommand::kScreenshot:
        if (screen_ != nullptr && screen_->Active()) {
          Present(true);
          page::DownloadScreenshot();
        }
        break;
      case WindowCommand::kToggleSoundCapture:
        speaker_.ToggleCapture();
        break;
      case WindowCommand::kToggleMidiCapture:
        speaker_.ToggleMidiCapture();
        break;
      case WindowCommand::kNone:
        break;
    }
  }

  PictureArea Area() const {
    return FillPicture(page_.width, page_.height, screen_->Width(), screen_->Height());
  }

  // The hand's pointer, in pixels of the picture: the driver takes it when it
  // has moved (the program's own place stands until then), and the buttons.
  void ReadPointer() {
    if (screen_ == nullptr || !screen_->Active() || shown_pixels_.empty()) return;
    for (auto press = page::NextClick(); press; press = page::NextClick()) {
      const Point at = PicturePixelAt(Area(), screen_->Width(), screen_->Height(), press->client);
      clicks_.Press(Click{press->button, at.x, at.y});
    }
    const std::optional<Click> click = clicks_.Read(static_cast<int64_t>(page::NowMs() * 1000));
    // A held click stays where it was made, wherever the program has put the pointer since.
    if (click) mouse_.SetPosition(click->x, click->y);
    const page::Pointer pointer = page::ReadPointer();
    if (pointer.over) {
      const Point at = PicturePixelAt(Area(), screen_->Width(), screen_->Height(), pointer.client);
      const bool moved = !pointer_known_ || at.x != pointer_.x || at.y != pointer_.y;
      if (moved && !click) mouse_.SetPosition(at.x, at.y);
      pointer_ = at;
      pointer_known_ = true;
    }
    bool held[3] = {pointer.held[0], pointer.held[1], pointer.held[2]};
    if (click) held[click->button] = true;
    mouse_.SetButtons(held[0], held[1], held[2]);
  }

  // Puts the rows that changed on the canvas, at most once a frame (force:
  // now, whatever the frame), and places it as the page's size asks.
  void Present(bool force = false) {
    if (screen_ == nullptr || !screen_->Active()) return;
    ShowPointer();
    const std::vector<uint8_t>& pixels = screen_->Pixels();
    const std::array<uint8_t, 16> palette = screen_->GetPalette();
    const WindowSize page_size = page::PageSize();
    const bool same_place = page_size.width == page_.width && page_size.height == page_.height;
    const bool whole = !same_place || palette != shown_palette_ || shown_pixels_.size() != pixels.size();
    if (!whole && pixels == shown_pixels_) {
      held_back_ = false;
      return;  // an unchanged screen costs only this comparison, so an idle program stays idle
    }
    const double now = page::NowMs();
    if (!force && now - last_present_ms_ < kFrameMs) {
      held_back_ = true;
      return;
    }
    held_back_ = false;
    last_present_ms_ = now;
    const int width = screen_->Width(), height = screen_->Height();
    int first = 0, end = height;
    if (!whole) {
      // Only the band of rows that changed.
      const auto row_differs = [&](int row) {
        const size_t at = static_cast<size_t>(row) * width;
        return std::memcmp(&pixels[at], &shown_pixels_[at], width) != 0;
      };
      while (!row_differs(first)) ++first;
      while (!row_differs(end - 1)) --end;
    }
    page_ = page_size;
    shown_pixels_ = pixels;
    shown_palette_ = palette;
    std::array<std::array<uint8_t, 3>, 16> rgb;
    for (int i = 0; i < 16; ++i) rgb[i] = raster::EgaToRgb(palette[i]);
    rgba_.resize(pixels.size() * 4);
    for (size_t i = static_cast<size_t>(first) * width; i < static_cast<size_t>(end) * width; ++i) {
      const std::array<uint8_t, 3>& colour = rgb[pixels[i] & 15];
      std::copy(colour.begin(), colour.end(), rgba_.begin() + i * 4);
      rgba_[i * 4 + 3] = 255;
    }
    page::PutRows(rgba_.data(), width, height, first, end, Area());
  }

  // The system pointer shows over the picture only while the driver's pointer is visible.
  void ShowPointer() {
    const bool shown = mouse_.Visible();
    if (shown != pointer_shown_) page::ShowPointer(shown);
    pointer_shown_ = shown;
  }

  const WebOptions options_;
  const raster::Raster* screen_ = nullptr;
  WebSpeaker speaker_;
  WindowKeyboard keyboard_;
  MouseDriver mouse_;
  Point pointer_;  // the hand's pointer when last read, in picture pixels
  bool pointer_known_ = false;
  bool pointer_shown_ = true;
  ClickHold clicks_{kClickHoldUs};
  bool waited_since_poll_ = true;
  int tone_hz_ = 0;
  std::vector<int> sounding_notes_;  // of the next SpeakerLevels
  std::ostringstream console_;
  // What the canvas shows, as colour numbers and palette, and where it stands.
  std::vector<uint8_t> shown_pixels_;
  std::array<uint8_t, 16> shown_palette_{};
  WindowSize page_;
  std::vector<uint8_t> rgba_;
  double last_present_ms_ = -1e9;
  bool held_back_ = false;
};

}  // namespace

std::unique_ptr<Platform> MakeWebPlatform(const WebOptions& options) {
  return std::make_unique<WebPlatform>(options);
}
