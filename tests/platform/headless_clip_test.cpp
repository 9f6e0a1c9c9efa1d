// The headless clip's frames against the screen, with a writer that only
// notes what each frame shows.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/raster/raster.h"

namespace {

// Each frame as the colour number of its first pixel, -1 for a black frame.
class FrameNotes : public ClipWriter {
 public:
  explicit FrameNotes(std::vector<int>& notes) : notes_(notes) {}
  bool AddFrame(const ClipPicture* picture) override {
    notes_.push_back(picture ? (*picture->pixels)[0] : -1);
    return true;
  }
  bool AddSound(const std::vector<int16_t>&) override { return true; }
  bool Finish() override { return true; }
  const std::string& Error() const override { return error_; }

 private:
  std::vector<int>& notes_;
  std::string error_;
};

// A frame shows the screen as it stands when the clock passes its moment;
// the last one shows it as the run leaves it, so what is drawn in the run's
// final moments is in the clip.
TEST(HeadlessClip, FramesShowTheirMomentsAndTheLastShowsTheEnd) {
  std::vector<int> frames;
  HeadlessOptions options;
  options.video_out_path = "unused.mp4";
  options.clip_writer = [&frames](const ClipSettings&) { return std::make_unique<FrameNotes>(frames); };
  HeadlessPlatform machine(std::move(options));
  raster::Raster screen;
  screen.InitGraph(kVGA, 2);
  machine.AttachScreen(&screen);
  screen.PutPixel(0, 0, 1);
  machine.DelayMs(100);  // frames at 0, 33 and 67 ms
  screen.PutPixel(0, 0, 2);
  machine.DelayMs(10);  // the frame at 100 ms
  screen.PutPixel(0, 0, 4);
  machine.Finish();
  EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 4}));
}

}  // namespace
