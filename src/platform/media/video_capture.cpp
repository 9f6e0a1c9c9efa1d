/*
 * Runs one capture through a writer from the given maker. Start makes the writer and feeds it the
 * lead silence, Frames adds the frames the clock owes since Start, Sound passes samples through,
 * and Stop catches up and finishes the clip. A non-null writer_ is the running state; a failed
 * step drops it, so later calls do nothing until the next Start.
 */
#include "platform/media/video_capture.h"

#include "platform/audio/speaker_sound.h"
#include "platform/text_sink.h"

namespace {

class ClipCapture : public VideoCapture {
 public:
  explicit ClipCapture(ClipWriterMaker maker) : maker_(std::move(maker)) {}
  bool Running() const override { return writer_ != nullptr; }
  void Start(const std::string& path, int picture_width, int picture_height, double lead_seconds,
             std::optional<uint32_t> seed, double now_ms) override;
  void Frames(double now_ms, const ClipPicture* picture) override;
  void Sound(const std::vector<int16_t>& pcm) override;
  std::string Stop(double now_ms, const ClipPicture* picture) override;

 private:
  bool Written(bool written);

  ClipWriterMaker maker_;
  std::unique_ptr<ClipWriter> writer_;
  std::string path_;
  double start_ms_ = 0;
  int64_t frames_ = 0;
};

void ClipCapture::Start(const std::string& path, int picture_width, int picture_height, double lead_seconds,
                        std::optional<uint32_t> seed, double now_ms) {
  ClipSettings settings;
  settings.path = path;
  const ClipSize size = ClipSizeFor(picture_width, picture_height);
  settings.width = size.width;
  settings.height = size.height;
  if (seed) settings.metadata.emplace_back("comment", "seed " + std::to_string(*seed));
  writer_ = maker_(settings);
  const auto lead = static_cast<size_t>(lead_seconds * kPcmSamplesPerSecond);
  // A failure here drops the writer before path_ and the clock are set.
  if (!Written(writer_->AddSound(std::vector<int16_t>(lead)))) return;
  path_ = path;
  start_ms_ = now_ms;
  frames_ = 0;
  Complain("capturing the screen and the sound into " + path);
}

void ClipCapture::Frames(double now_ms, const ClipPicture* picture) {
  // Frame n is due n / fps seconds after Start, frame 0 at once: at 30 a second, 100 ms in gives
  // due 3, so frames 0 to 3 go out. writer_ is tested each round because a failed frame drops it.
  const double due = (now_ms - start_ms_) * kClipFramesPerSecond / 1000;
  for (; writer_ && static_cast<double>(frames_) <= due; ++frames_) Written(writer_->AddFrame(picture));
}

void ClipCapture::Sound(const std::vector<int16_t>& pcm) {
  if (writer_) Written(writer_->AddSound(pcm));
}

std::string ClipCapture::Stop(double now_ms, const ClipPicture* picture) {
  Frames(now_ms, picture);
  // A failed Finish has already dropped the writer through Written, so "" comes back.
  if (!writer_ || !Written(writer_->Finish())) return "";
  writer_.reset();
  Complain("video capture stopped");
  return path_;
}

// A step that failed ends the capture, told in one line.
bool ClipCapture::Written(bool written) {
  if (written) return true;
  Complain(writer_->Error() + "; video capture stopped");
  writer_.reset();
  return false;
}

}  // namespace

std::unique_ptr<VideoCapture> MakeVideoCapture(ClipWriterMaker maker) {
  return std::make_unique<ClipCapture>(std::move(maker));
}
