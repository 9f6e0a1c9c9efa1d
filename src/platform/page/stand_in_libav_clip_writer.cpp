// The page's builds have no libav (web.cmake leaves libav_clip_writer.cpp
// out): the program built for node refuses --video-out and the compressed
// --audio-out in one line, as a file it cannot write.
#include "platform/media/libav_clip_writer.h"

namespace {

class NoClip : public ClipWriter {
 public:
  explicit NoClip(const std::string& path)
      : error_("cannot write " + path + ": this build makes no video or compressed sound") {}
  bool AddFrame(const ClipPicture*) override { return false; }
  bool AddSound(const std::vector<int16_t>&) override { return false; }
  bool Finish() override { return false; }
  const std::string& Error() const override { return error_; }

 private:
  std::string error_;
};

}  // namespace

std::unique_ptr<ClipWriter> OpenLibavClip(const ClipSettings& settings) {
  return std::make_unique<NoClip>(settings.path);
}
