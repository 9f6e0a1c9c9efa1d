#include "platform/page/web_platform.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/page/page_bridge.h"
#include "platform/page/web_midi_port.h"
#include "platform/pc/driver_pointer.h"
#include "platform/pc/picture_layout.h"
#include "platform/raster/raster.h"
#include "platform/realtime/real_time_platform.h"

namespace {

// The page draws at most once a display frame.
constexpr double kFrameMs = 16;
// Back-to-back key polls mean the program is idle: the page gets control
// until input comes, which ends the wait at once, or for 50 ms, so that what
// the program does by the clock (its idle prompts) still happens. Longer than
// the window's frame: a pass of the idle editor costs a WebAssembly page
// several times what it costs the window. A chord returns once 40 ms are left
// queued, and the silence after a sound is added while less than 20 ms is:
// the page hands the worklet a block at a time.
const RealTimeSettings kPageSettings{50, 0.040, 0.020};
// The program runs in the page's thread: work longer than this between two of
// its waits gives the page back its thread once (each function's first call
// is compiled then, which makes the first screens long).
constexpr double kLongestRunMs = 40;
const char* const kCapturePaths[] = {"/tmp/plinkart-capture.wav", "/tmp/plinkart-capture.mid"};

// The page's side of the real-time platform: what it queued of the user's
// input, the canvas, and the page's AudioWorklet.
class PageHost final : public RealTimeHost {
 public:
  explicit PageHost(WebMidiPort& midi) : midi_(midi) {}

  double NowMs() override { return page::NowMs(); }

  void Pump(HostInput& input) override {
    if (NowMs() - waited_ms_ > kLongestRunMs) Wait(0, input);
    for (page::KeyEvent key = page::NextKey(); key.kind != page::KeyEvent::kNone; key = page::NextKey()) {
      if (key.kind == page::KeyEvent::kAltUp) {
        input.AltReleased();
        continue;
      }
      input.KeyDown(key.name, KeyModifiers{key.shift, key.ctrl, key.alt});
      if (!key.text.empty()) input.Text(key.text);
    }
    for (auto click = page::NextClick(); click; click = page::NextClick())
      if (picture_.width > 0) input.Press(click->button, PictureAt(click->client));
  }

  bool Wait(int ms, HostInput&) override {
    midi_.Hand(ms);
    const bool woken = page::Wait(ms);
    waited_ms_ = NowMs();
    return woken;
  }
  const RealTimeSettings& Settings() const override { return kPageSettings; }
  bool HasDisplay() const override { return true; }

  // The canvas holds the picture at its own size; the page scales it.
  bool ShowRows(const Frame& frame, int first_row, int end_row, bool whole) override {
    if (whole) {
      first_row = 0;
      end_row = frame.height;
    }
    picture_ = WindowSize{frame.width, frame.height};
    page_ = page::PageSize();
    std::array<std::array<uint8_t, 3>, 16> rgb;
    for (int i = 0; i < 16; ++i) rgb[i] = raster::EgaToRgb(frame.palette[i]);
    const std::vector<uint8_t>& pixels = *frame.pixels;
    rgba_.resize(pixels.size() * 4);
    for (size_t i = static_cast<size_t>(first_row) * frame.width; i < static_cast<size_t>(end_row) * frame.width; ++i) {
      const std::array<uint8_t, 3>& colour = rgb[pixels[i] & 15];
      std::copy(colour.begin(), colour.end(), rgba_.begin() + i * 4);
      rgba_[i * 4 + 3] = 255;
    }
    page::PutRows(rgba_.data(), frame.width, frame.height, first_row, end_row, Area());
    ShowDriverPointer(frame, rgb);
    return true;
  }
  bool NeedsWhole() override {
    const WindowSize size = page::PageSize();
    return size.width != page_.width || size.height != page_.height;
  }
  double FrameMs() const override { return kFrameMs; }
  void HideScreen() override {
    page::HideScreen();
    picture_ = WindowSize{};
    console_.Clear();  // what was written before the screen opened is not on the closing page
  }
  void HideSystemPointerOverPicture() override {
    if (!system_pointer_hidden_) page::HideSystemPointer();
    system_pointer_hidden_ = true;
  }

  std::optional<HandPointer> Hand() override {
    if (picture_.width == 0) return std::nullopt;
    const page::Pointer pointer = page::ReadPointer();
    HandPointer hand;
    if (pointer.over) hand.over = PictureAt(pointer.client);
    std::copy(std::begin(pointer.held), std::end(pointer.held), hand.held);
    return hand;
  }
  // A page cannot move the hand's pointer: only the driver's goes there.

  void ToggleFullscreen() override { page::ToggleFullscreen(); }
  // The canvas makes the picture.
  void Screenshot(const raster::Raster&) override { page::DownloadScreenshot(); }
  std::string CapturePath(const std::string& extension) override { return kCapturePaths[extension == "wav" ? 0 : 1]; }
  void CaptureWritten(const std::string& path, const std::string& mime_type) override {
    page::DownloadFile(path, mime_type);
  }

  double QueuedSeconds() override { return page::SoundQueuedSeconds(); }
  void QueueSound(const std::vector<int16_t>& pcm) override { page::PlaySound(pcm); }
  void OpenSound() override { page::WakeSound(); }
  void RestSound() override { page::RestSound(); }

  TextSink& Console() override { return console_; }
  void Announce(const std::string& text, bool asking) override { page::Announce(text, asking); }
  void ShowWords(const std::vector<std::string>& lines, bool choosing) override { page::ShowWords(lines, choosing); }

  // The text left on the screen becomes the page's closing page.
  void Finish() override { page::ShowClosingPage(console_.Text()); }

 private:
  // The driver's pointer lies over the canvas on a canvas of its own, so that
  // the picture's canvas holds what the program drew and nothing more.
  void ShowDriverPointer(const Frame& frame, const std::array<std::array<uint8_t, 3>, 16>& rgb) {
    if (!frame.pointer) {
      page::PlacePointer(nullptr, 0, 0, Point{}, picture_);
      return;
    }
    const Point tip = *frame.pointer;
    // Cut at the picture's edges, as the driver's pointer was at the screen's.
    const int width = std::min(kDriverPointerWidth, frame.width - tip.x);
    const int height = std::min(kDriverPointerHeight, frame.height - tip.y);
    pointer_rgba_.assign(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4, 0);
    for (int dy = 0; dy < height; ++dy)
      for (int dx = 0; dx < width; ++dx)
        if (const auto colour = DriverPointerPixel(dx, dy)) {
          uint8_t* const out = &pointer_rgba_[(static_cast<size_t>(dy) * width + dx) * 4];
          std::copy(rgb[*colour].begin(), rgb[*colour].end(), out);
          out[3] = 255;
        }
    page::PlacePointer(pointer_rgba_.data(), width, height, tip, picture_);
  }

  PictureArea Area() const { return FillPicture(page_.width, page_.height, picture_.width, picture_.height); }
  Point PictureAt(Point client) const { return PicturePixelAt(Area(), picture_.width, picture_.height, client); }

  WindowSize picture_;  // the picture the canvas shows (none: 0 x 0)
  WindowSize page_;     // the page's size when it was last shown
  std::vector<uint8_t> rgba_;
  bool system_pointer_hidden_ = false;
  std::vector<uint8_t> pointer_rgba_;
  StringSink console_;
  WebMidiPort& midi_;
  double waited_ms_ = 0;  // when the program last gave the page its thread
};

}  // namespace

std::unique_ptr<Platform> MakeWebPlatform(const WebOptions& options) {
  // The page always has a mouse, and its screen is VGA's; its live MIDI is the browser's.
  const auto midi = std::make_shared<WebMidiPort>();
  RealTimeOptions real_time;
  real_time.seed = options.seed;
  real_time.midi = midi;
  return MakeRealTimePlatform(std::make_unique<PageHost>(*midi), real_time);
}
