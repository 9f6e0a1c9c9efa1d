// A clip: the run's pictures and sound as one video file, or its sound alone
// in a small file. The headless platform and the window's capture key hand
// frames and PCM to a ClipWriter; which library makes the file is the
// writer's own affair (libav_clip_writer.* on the desktop), so the page can
// bring another.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

constexpr int kClipFramesPerSecond = 30;
// The clip's picture is at least this wide.
constexpr int kClipLeastWidth = 1280;

// The screen as shown: colour numbers row by row and the palette (EGA
// colour values) that colours them.
struct ClipPicture {
  int width = 0, height = 0;
  const std::vector<uint8_t>* pixels = nullptr;
  std::array<uint8_t, 16> palette{};
};

struct ClipSettings {
  std::string path;
  bool video = true;                                          // false: the sound alone
  int width = 0, height = 0;                                  // of the clip's picture: even
  std::vector<std::pair<std::string, std::string>> metadata;  // key, value
};

// Nothing here throws, so that the page's real-time platform need not catch:
// a clip that cannot be written (from its start on, or part way) says so in
// Error(), one line, every call returns false from then on, and nothing is
// left of the file.
class ClipWriter {
 public:
  virtual ~ClipWriter() = default;
  // The next frame, shown for 1/kClipFramesPerSecond s; nullptr is a black one.
  virtual bool AddFrame(const ClipPicture* picture) = 0;
  // Mono PCM at kPcmSamplesPerSecond, following what came before.
  virtual bool AddSound(const std::vector<int16_t>& pcm) = 0;
  // Puts the file in place whole.
  virtual bool Finish() = 0;
  // Why the clip failed; empty while it has not.
  virtual const std::string& Error() const = 0;
};

using ClipWriterMaker = std::function<std::unique_ptr<ClipWriter>(const ClipSettings&)>;

// Whether path ends so, in any case (ending in lower case: ".webm").
bool HasEnding(const std::string& path, const std::string& ending);
// Whether a sound file's name asks for a clip writer's format rather than WAV.
bool IsCompressedSoundName(const std::string& path);

// The clip's size for a picture: a whole multiple of it at least
// kClipLeastWidth wide, 4:3 as the window shows it (rows of 640 x 350 and
// 640 x 200 repeated), rounded up to even sizes.
struct ClipSize {
  int width = 0, height = 0;
};
ClipSize ClipSizeFor(int picture_width, int picture_height);

// Which picture column and row each of the clip's columns and rows shows
// (nearest neighbour, as the window places the picture); -1 where it shows
// black around the picture.
struct ClipPixelMap {
  std::vector<int> column, row;
};
ClipPixelMap MapClipPixels(ClipSize clip, int picture_width, int picture_height);
