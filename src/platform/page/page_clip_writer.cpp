#include "platform/page/page_clip_writer.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/speaker_sound.h"
#include "platform/media/clip_painter.h"

// Each function below runs in the clip's worker; PlinkartClip is its object
// (clip_worker.js). Each gives whether it could, and keeps why not there.
// clang-format off
EM_ASYNC_JS(int, js_clip_open, (const char* path, int width, int height, const char* title, const char* comment), {
  return await PlinkartClip.open(UTF8ToString(path), width, height, UTF8ToString(title), UTF8ToString(comment));
});
EM_ASYNC_JS(int, js_clip_frame, (const uint8_t* i420, int width, int height, int frame), {
  return await PlinkartClip.frame(HEAPU8.subarray(i420, i420 + width * height * 3 / 2), width, height, frame);
});
EM_ASYNC_JS(int, js_clip_sound, (const int16_t* pcm, int count, double first_sample), {
  return await PlinkartClip.sound(HEAP16.subarray(pcm >> 1, (pcm >> 1) + count), first_sample);
});
EM_ASYNC_JS(int, js_clip_finish, (), { return await PlinkartClip.finish(); });
// clang-format on

namespace {

class PageClipWriter : public ClipWriter {
 public:
  PageClipWriter(const ClipSettings& settings, int seconds)
      : video_(settings.video),
        frames_wanted_(int64_t{seconds} * kClipFramesPerSecond),
        samples_wanted_(int64_t{seconds} * kPcmSamplesPerSecond),
        width_(settings.width),
        height_(settings.height) {
    std::string title, comment;
    for (const auto& [key, value] : settings.metadata) (key == "title" ? title : comment) = value;
    Check(js_clip_open(settings.path.c_str(), settings.video ? width_ : 0, height_, title.c_str(), comment.c_str()));
  }

  // A screen that stands still is one frame held until it changes (a
  // second at most), as the desktop's clip holds it.
  bool AddFrame(const ClipPicture* picture) override {
    if (!error_.empty()) return false;
    if (!video_ || frame_ >= frames_wanted_) return true;
    if (Paint(picture) || frame_ - sent_frame_ >= kClipFramesPerSecond) SendFrame();
    ++frame_;
    return error_.empty();
  }

  bool AddSound(const std::vector<int16_t>& pcm) override {
    if (!error_.empty()) return false;
    const int64_t count = std::min<int64_t>(static_cast<int64_t>(pcm.size()), samples_wanted_ - samples_);
    if (count <= 0) return true;
    Check(js_clip_sound(pcm.data(), static_cast<int>(count), static_cast<double>(samples_)));
    samples_ += count;
    return error_.empty();
  }

  // The last frame stands to the clip's end.
  bool Finish() override {
    if (!error_.empty()) return false;
    if (video_ && sent_frame_ < frame_ - 1) {
      --frame_;
      SendFrame();
      ++frame_;
    }
    Check(js_clip_finish());
    return error_.empty();
  }

  const std::string& Error() const override { return error_; }

 private:
  void Check(int done) {
    if (!done && error_.empty()) error_ = "the browser could not encode the clip";
  }

  void SendFrame() {
    Check(js_clip_frame(planes_.data(), width_, height_, static_cast<int>(frame_)));
    sent_frame_ = frame_;
  }

  // Paints the clip's picture, unless the screen is as the last frame
  // showed it; whether it painted.
  bool Paint(const ClipPicture* picture) {
    if (!painter_.Changed(picture)) return false;
    const int area = width_ * height_;
    planes_.resize(static_cast<size_t>(area) * 3 / 2);
    uint8_t* y = planes_.data();
    painter_.Paint(ClipPlanes{y, width_, y + area, y + area * 5 / 4, width_ / 2, width_ / 2});
    return true;
  }

  bool video_;
  int64_t frames_wanted_, samples_wanted_;
  int width_, height_;
  std::string error_;
  int64_t frame_ = 0, sent_frame_ = -kClipFramesPerSecond, samples_ = 0;
  ClipPainter painter_{width_, height_};
  std::vector<uint8_t> planes_;  // the clip's picture: Y, Cb, Cr, one after another
};

}  // namespace

std::unique_ptr<ClipWriter> OpenPageClip(const ClipSettings& settings, int seconds) {
  return std::make_unique<PageClipWriter>(settings, seconds);
}
